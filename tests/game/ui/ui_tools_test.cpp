/*
 * Checks that placing a UI element by a named anchor point collapses both of its anchors onto that
 * point and writes the given pivot and position as they are. One element serves for all the
 * placements, so each pass overwrites what the one before it left, and the closing check depends
 * on that leftover state.
 */
#include "game/ui/ui_tools.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/game_test.h"

namespace Korvane {
namespace {

using Engine::Vector2;
using UITools::UIAnchorPosition;

class UIToolsTest : public Testing::GameTest {};

TEST_F(UIToolsTest, EachAnchorPositionPinsBothAnchorsToItsPoint) {
    struct Case {
        UIAnchorPosition anchor;
        Vector2 point;
    };
    const Case cases[] = {
        {UIAnchorPosition::TopLeft, {0, 1}},      {UIAnchorPosition::TopCenter, {0.5f, 1}},    {UIAnchorPosition::TopRight, {1, 1}},
        {UIAnchorPosition::MiddleLeft, {0, 0.5f}}, {UIAnchorPosition::MiddleCenter, {0.5f, 0.5f}}, {UIAnchorPosition::MiddleRight, {1, 0.5f}},
        {UIAnchorPosition::BottomLeft, {0, 0}},   {UIAnchorPosition::BottomCenter, {0.5f, 0}}, {UIAnchorPosition::BottomRight, {1, 0}},
    };
    auto* rt = Engine::GameObject::Create("Element")->AddComponent<Engine::RectTransform>();
    for (const Case& c : cases) {
        UITools::SetUIElementPosition(rt, {12, -34}, c.anchor, {0.5f, 0});
        EXPECT_EQ(rt->anchorMin, c.point) << static_cast<int>(c.anchor);
        EXPECT_EQ(rt->anchorMax, c.point) << static_cast<int>(c.anchor);
        EXPECT_EQ(rt->pivot, (Vector2{0.5f, 0}));
        EXPECT_EQ(rt->anchoredPosition, (Vector2{12, -34}));
    }
    // Outside the nine: the anchors stay, the pivot and the position are set.
    UITools::SetUIElementPosition(rt, {5, 6}, static_cast<UIAnchorPosition>(9), {1, 1});
    // The last table entry, BottomRight, left the anchors at (1, 0). Finding them there shows that
    // the unknown value 9 did not touch them.
    EXPECT_EQ(rt->anchorMin, (Vector2{1, 0}));
    EXPECT_EQ(rt->pivot, (Vector2{1, 1}));
    EXPECT_EQ(rt->anchoredPosition, (Vector2{5, 6}));
}

}  // namespace
}  // namespace Korvane
