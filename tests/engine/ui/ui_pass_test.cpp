// The screen UI drawn through a real GL context (SDL's offscreen driver on Mesa), read back as a PNG.
// Skips where the machine cannot create a context.
#include "engine/ui/ui_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_render_fixture.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using EngineTest::Rgb;

class UiPassTest : public EngineTest::UiRenderFixture<480, 270> {  // a quarter of the reference layout
public:
    Engine::Image* Panel(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
        Engine::RectTransform* rt = Element(parent, "Panel", anchor, position, size);
        auto* image = rt->gameObject()->AddComponent<Engine::Image>();
        image->color = color;
        return image;
    }

};

TEST_F(UiPassTest, ImagesFillAndFadeWhereTheirRectanglesLie) {
    GameObject* canvas = MakeCanvas();
    Panel(canvas, {0, 0}, {0, 0}, {960, 1080}, Color::red());                 // the left half
    Engine::Image* dial = Panel(canvas, {1, 1}, {-40, -40}, {400, 400}, Color::green());
    dial->type = Engine::ImageType::Filled;
    dial->fillMethod = Engine::FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top, clockwise: a quarter reaches the right
    dial->fillAmount = 0.25f;
    GameObject* hidden = Panel(canvas, {1, 0}, {-40, 40}, {300, 300}, Color::blue())->gameObject();
    hidden->AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;

    const EngineTest::Image image = Shoot("images");
    EXPECT_GT(image.CountNear(Rgb{255, 0, 0}, 8, 0, 0, kWidth / 2, kHeight), kWidth / 2 * kHeight * 95 / 100);
    // The dial's box is 100 px wide at this size, its top-right corner 10 px in from the window's.
    const int left = kWidth - 110, top = 10;
    EXPECT_GT(image.CountNear(Rgb{0, 255, 0}, 8, left + 55, top, left + 100, top + 45), 40 * 40);   // upper right quarter
    EXPECT_EQ(image.CountNear(Rgb{0, 255, 0}, 8, left, top + 55, left + 45, top + 100), 0);          // lower left
    EXPECT_EQ(image.CountNear(Rgb{0, 0, 255}, 60, kWidth / 2, kHeight / 2, kWidth, kHeight), 0);
}

TEST_F(UiPassTest, ASlicedImageKeepsItsBorderAtItsOwnSize) {
    // A 16-pixel sprite: a 4-pixel red frame round a green middle, drawn over the whole window.
    auto texture = std::make_shared<Engine::Texture>(16, 16);
    texture->filterMode = Engine::FilterMode::Point;
    texture->mipmaps = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
            texture->SetPixel(x, y, frame ? Engine::Color32{255, 0, 0, 255} : Engine::Color32{0, 255, 0, 255});
        }
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 16, 16};
    sprite->border = {4, 4, 4, 4};
    GameObject* canvas = MakeCanvas();
    Engine::Image* panel = Panel(canvas, {0, 0}, {0, 0}, {1920, 1080}, Color::white());
    panel->sprite = sprite;
    panel->type = Engine::ImageType::Sliced;
    panel->borderScale = 10.0f;  // 40 canvas units of frame: a few window pixels at this size

    const EngineTest::Image image = Shoot("sliced");
    const int frame = static_cast<int>(40.0f * kWidth / 1920.0f);
    EXPECT_GT(image.CountNear(Rgb{0, 255, 0}, 8, frame + 2, frame + 2, kWidth - frame - 2, kHeight - frame - 2),
              (kWidth - 2 * frame - 4) * (kHeight - 2 * frame - 4) * 95 / 100)
        << "the middle stretches";
    EXPECT_GT(image.CountNear(Rgb{255, 0, 0}, 8, 0, 0, frame - 1, kHeight), (frame - 1) * kHeight * 95 / 100) << "the left edge stays thin";
    EXPECT_EQ(image.CountNear(Rgb{255, 0, 0}, 8, frame + 2, frame + 2, kWidth - frame - 2, kHeight - frame - 2), 0);
}

TEST_F(UiPassTest, TextIsDrawnInItsColourWithItsInlineIcon) {
    auto sheet = std::make_shared<Engine::Texture>(8, 8);  // white: the icon shows as a white square
    auto icon = std::make_shared<Engine::Sprite>();
    icon->texture = sheet;
    icon->rect = {0, 0, 8, 8};
    Engine::InlineSprites::Set({icon});
    GameObject* canvas = MakeCanvas();
    Engine::RectTransform* rt = Element(canvas, "Score", {0.5f, 1}, {0, -40}, {1200, 200});
    auto* text = rt->gameObject()->AddComponent<Engine::Text>();
    text->text = "<color=#FFC83D>12 500</color> <sprite=0>";
    text->fontSize = 160;
    text->bold = true;
    text->alignment = Engine::TextAnchor::UpperCenter;

    const EngineTest::Image image = Shoot("text");
    const int gold = image.CountNear(Rgb{0xFF, 0xC8, 0x3D}, 40, 0, 0, kWidth, kHeight / 2);
    const int white = image.CountNear(Rgb{255, 255, 255}, 20, 0, 0, kWidth, kHeight / 2);
    EXPECT_GT(gold, 200) << "the digits";
    EXPECT_GT(white, 100) << "the icon";
    EXPECT_EQ(image.CountNear(Rgb{0xFF, 0xC8, 0x3D}, 40, 0, kHeight / 2, kWidth, kHeight), 0) << "nothing below the line";
    Engine::InlineSprites::Set({});
}

// A canvas standing in the world is drawn where the camera sees it, shrinking with distance; one behind
// the lens is not drawn at all (projected, it would fold over the screen).
TEST_F(UiPassTest, AWorldCanvasIsDrawnWhereTheCameraSeesIt) {
    auto worldPanel = [&](Engine::Vector3 position, Color color) {
        GameObject* go = MakeCanvas("World");
        auto* canvas = go->GetComponent<Engine::Canvas>();
        canvas->renderMode = Engine::RenderMode::WorldSpace;
        canvas->worldSize = {200, 100};  // 2 m by 1 m
        go->transform()->SetPosition(position);
        Element(go, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100})->gameObject()->AddComponent<Engine::Image>()->color = color;
    };
    worldPanel({0, 0, 10}, Color::red());
    worldPanel({2, 0, 10}, Color::green());
    worldPanel({0, 0, -10}, Color::blue());

    const EngineTest::Image image = Shoot("world");
    // At 10 m a 60-degree lens sees 11.5 m top to bottom: a metre is 23 window pixels.
    const float metre = kHeight / (2.0f * 10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    const int cx = kWidth / 2, cy = kHeight / 2, halfW = static_cast<int>(metre) - 2, halfH = static_cast<int>(metre * 0.5f) - 2;
    EXPECT_GT(image.CountNear(Rgb{255, 0, 0}, 8, cx - halfW, cy - halfH, cx + halfW / 2, cy + halfH), halfW * 3 * halfH * 90 / 100);
    EXPECT_EQ(image.CountNear(Rgb{255, 0, 0}, 8, 0, 0, kWidth, cy - halfH - 4), 0) << "nothing above the panel";
    const int gx = cx + static_cast<int>(2.0f * metre);
    EXPECT_GT(image.CountNear(Rgb{0, 255, 0}, 8, gx - halfW / 2, cy - halfH, gx + halfW, cy + halfH), halfW * 3 * halfH * 90 / 100);
    EXPECT_EQ(image.CountNear(Rgb{0, 0, 255}, 60, 0, 0, kWidth, kHeight), 0) << "the one behind the camera";
}

// A button popping in scales its label with it: at scale 0 nothing of the text is drawn, at half scale
// about a quarter of its ink.
TEST_F(UiPassTest, TextFollowsItsElementsScale) {
    GameObject* canvas = MakeCanvas();
    Engine::RectTransform* rt = Element(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {1200, 300});
    auto* text = rt->gameObject()->AddComponent<Engine::Text>();
    text->text = "<color=#FFC83D>88 888</color>";
    text->fontSize = 200;
    text->bold = true;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    const auto gold = [&] { return Shoot("scaled_text").CountNear(Rgb{0xFF, 0xC8, 0x3D}, 40, 0, 0, kWidth, kHeight); };
    const int full = gold();
    ASSERT_GT(full, 400);
    rt->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    const int half = gold();
    EXPECT_GT(half, full / 8);
    EXPECT_LT(half, full / 2);
    rt->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(gold(), 0);
}

}  // namespace
