// The garage's coin balance label, shared by its screens: the balance with the coin sprite, counted from
// the last balance when it changes, and a red pulse when the coins do not suffice.
#pragma once

#include "engine/core/object.h"

namespace Engine {
class Text;
}

namespace Korvane::FundsLabel {

inline const char* const kCoinSuffix = " <sprite=0>";

void Update(Engine::Text* label, bool withoutAnimation);
void Warning(Engine::Text* label);

}  // namespace Korvane::FundsLabel
