// The application-wide players and services that the start scene makes once and that survive every scene
// load: sound effects, music, toasts and the game service.
#pragma once

namespace Korvane {

// Makes each one that does not exist yet, on one object kept across scene loads, and starts the sign-in.
void CreatePersistentServices();

}  // namespace Korvane
