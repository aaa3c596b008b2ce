/*
 * Writes one position twice, in units and in pixels, so x = 7.5 also becomes 240 on objects with a
 * RectTransform.
 */
#include "game/prizewheel/strip_units.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Spinvale {

void PlaceInStrip(Engine::GameObject* go, Engine::Vector2 units) {
    go->transform()->SetLocalPosition({units.x, units.y, 0});
    if (auto* rt = go->GetComponent<Engine::RectTransform>()) rt->anchoredPosition = units * kPixelsPerUnit;
}

}  // namespace Spinvale
