/*
 * Writes the configured order to the sprite renderer on the same object, and does nothing if there
 * is none.
 */
#include "game/world/change_sorting_order.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace Korvane {

void ChangeSortingOrder::Apply() {
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = sortingOrder;
}

}  // namespace Korvane
