/*
 * OnAnimEnd deactivates the whole game object, not just this component.
 */
#include "game/ui/anim_exit.h"

#include "engine/core/game_object.h"

namespace Korvane {

void AnimExit::OnAnimEnd() { gameObject()->SetActive(false); }

}  // namespace Korvane
