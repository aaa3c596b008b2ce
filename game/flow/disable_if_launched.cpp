/*
 * Relies on a StaticData flag that outlives the scene: the first Start sets it, later ones hide
 * their object.
 */
#include "game/flow/disable_if_launched.h"

#include "engine/core/game_object.h"
#include "game/shared/static_data.h"

namespace Korvane {

void DisableIfLaunched::Start() {
    if (StaticData::IsLaunched) {
        gameObject()->SetActive(false);
        return;
    }
    StaticData::IsLaunched = true;
}

}  // namespace Korvane
