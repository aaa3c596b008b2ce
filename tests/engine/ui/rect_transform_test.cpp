/*
 * Checks where rectangles land on the canvas, from anchors and stretching through to scale,
 * rotation and window size. Expected values are canvas units with the origin at the lower left and
 * y running up, on the 1920x1080 layout that UiFixture sets. Rectangles are read straight after a
 * change, with no frame run in between.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

class RectTransformTest : public EngineTest::UiFixture {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceAnElementInItsParent) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        Vector2 anchor, position, size;
        Rect expected;
    };
    // AnchorAt lines up the same point of the element as of the parent. In the second row the
    // right edge lies at 1920 - 20 = 1900, so x is 1900 - 220 = 1680.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},    // centred
        {{1, 0}, {-20, 20}, {220, 220}, {1680, 20, 220, 220}},        // gas pedal at the lower right
        {{0, 1}, {30, -30}, {120, 120}, {30, 930, 120, 120}},         // pause at the upper left
        {{0.5f, 1}, {0, -40}, {600, 80}, {660, 960, 600, 80}},        // score at the top centre
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(canvas, "E", c.anchor, c.position, c.size);
        ExpectRect(rt->CanvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentAndItsScale) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = Element(canvas, "Panel", {0, 0}, {0, 0}, {800, 400});
    GameObject* inner = GameObject::Create("Inner");
    inner->transform()->SetParent(panel->transform(), false);
    auto* stretched = inner->AddComponent<RectTransform>();
    // The insets go left, bottom, right, top: the width is 800 - 10 - 30 = 760 and the height 400
    // - 20 - 40 = 340.
    stretched->Stretch(10, 20, 30, 40);
    ExpectRect(stretched->CanvasRect(), 10, 20, 760, 340);

    // The panel's pivot is its lower-left corner at the canvas origin, so halving the scale halves
    // the child's offsets as well as its size.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(stretched->CanvasRect(), 5, 10, 380, 170);
}

TEST_F(RectTransformTest, ARotatedNeedleContainsPointsAlongItsLengthOnly) {
    GameObject* canvas = MakeCanvas();
    RectTransform* needle = Element(canvas, "Needle", {0.5f, 0.5f}, {0, 0}, {20, 200});
    // With the pivot at its base the needle reaches 200 units from the centre. Pivoted in the
    // middle it would reach only 100, and the point at 150 would miss.
    needle->pivot = {0.5f, 0};
    needle->transform()->SetLocalRotation(Quaternion::Euler(0, 0, -90));  // from pointing up to pointing right
    const Vector2 centre{960, 540};
    EXPECT_TRUE(needle->ContainsCanvasPoint(centre + Vector2{150, 0}));
    EXPECT_FALSE(needle->ContainsCanvasPoint(centre + Vector2{0, 150}));
}

TEST_F(RectTransformTest, TheCanvasScalesTheReferenceLayoutToTheWindow) {
    Canvas* canvas = MakeCanvas()->GetComponent<Canvas>();
    struct Case {
        int width, height;
        float scale;
    };
    // The last window has another aspect ratio: 1024/1920 = 0.533 and 768/1080 = 0.711, and their
    // geometric mean is 0.6158.
    const Case cases[] = {{1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {3840, 2160, 2.0f}, {1024, 768, 0.6158f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(Screen::size()), c.scale, 1e-3f) << c.width << "x" << c.height;
        const Vector2 size = canvas->CanvasSize();
        EXPECT_NEAR(size.x * canvas->ScaleFactor(Screen::size()), static_cast<float>(c.width), 0.5f);
        const Vector2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas({100, 50}));
        EXPECT_NEAR(back.x, 100.0f, 1e-3f);
        EXPECT_NEAR(back.y, 50.0f, 1e-3f);
    }
}
