// The application-wide players and services that the start scene makes once and that survive every scene
// load: the scene loader with its cover, sound effects, music, toasts and the game service.
#pragma once

#include <string>

namespace Korvane {

// Makes each one that does not exist yet, on one object kept across scene loads, and starts the sign-in.
void CreatePersistentServices();

// The sign-in answer of this run, over the designer data's: a status name or "NeverAnswers"; empty for none.
void SetSignInOverride(std::string status);

}  // namespace Korvane
