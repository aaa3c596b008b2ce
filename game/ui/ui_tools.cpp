/*
 * Turns a numbered anchor into one parent point by row and column and writes it to both anchors; a
 * null target is ignored.
 */
#include "game/ui/ui_tools.h"

#include "engine/ui/rect_transform.h"

namespace Korvane::UITools {

void SetUIElementPosition(Engine::RectTransform* target, Engine::Vector2 position, UIAnchorPosition anchor, Engine::Vector2 pivot) {
    if (!target) return;
    target->pivot = pivot;
    const int a = static_cast<int>(anchor);
    if (a >= 0 && a <= 8) {
        static constexpr float kColumn[] = {0.0f, 0.5f, 1.0f};
        static constexpr float kRow[] = {1.0f, 0.5f, 0.0f};
        // BottomCenter is 7, so column 1 and row 2 give (0.5, 0).
        const Engine::Vector2 point{kColumn[a % 3], kRow[a / 3]};
        target->anchorMin = point;
        target->anchorMax = point;
    }
    target->anchoredPosition = position;
}

}  // namespace Korvane::UITools
