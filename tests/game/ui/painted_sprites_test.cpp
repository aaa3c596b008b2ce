// What is painted only for the screen: headless it keeps its layout and stores no pixels, and a window in
// the same process still gets the painted pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "game/content/surface_textures.h"
#include "game/ui/dial_sprites.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// Holds the getter and not a sprite, so each call asks again under whichever headless setting is
// then in force.
struct Named {
    const char* name;
    std::function<std::shared_ptr<Engine::Sprite>()> get;
};

// The list is built once and shared by both loops of the layout test. Building it paints nothing,
// since it only stores functions; the icon getters are wrapped because they need an argument.
const std::vector<Named>& Sprites() {
    static const std::vector<Named> sprites{
        {"rounded", UiTheme::RoundedRect},
        {"disc", UiTheme::Disc},
        {"ring", UiTheme::Ring},
        {"gradient", UiTheme::Gradient},
        {"coin icon", [] { return UiTheme::IconSprite(Icon::Coin); }},
        {"trophy icon", [] { return UiTheme::IconSprite(Icon::Trophy); }},
        {"dial arc", DialSprites::ArcRing},
        {"dial ticks", DialSprites::Ticks},
        {"dial needle", DialSprites::Needle},
    };
    return sprites;
}

// True as soon as one pixel differs from opaque white, so a transparent pixel counts as ink too. A
// texture that stores no pixels gives false, and so does one filled with plain white.
bool HasInk(const Engine::Texture& t) {
    for (const Engine::Color32& c : t.pixels())
        if (c.a < 255 || c.r < 255 || c.g < 255 || c.b < 255) return true;
    return false;
}

class PaintedSpritesTest : public ::testing::Test {
protected:
    // The headless flag is global to the process and the tests leave it off, so it is put back
    // here, which also happens when an assertion ends a test early.
    void TearDown() override { Engine::Application::SetHeadless(true); }
};

TEST_F(PaintedSpritesTest, HeadlessSpritesKeepTheWindowsLayoutWithoutPixels) {
    // Headless first, so the window's sprites are made after the blank ones exist.
    for (bool headless : {true, false, true}) {
        // The third pass goes back to headless once painted sprites exist: a getter that handed
        // out whatever it made last, whatever the mode, would fail there or on the second pass.
        Engine::Application::SetHeadless(headless);
        for (const Named& n : Sprites()) {
            const auto sprite = n.get();
            ASSERT_TRUE(sprite && sprite->texture) << n.name;
            EXPECT_EQ(sprite->texture->isBlank(), headless) << n.name;
            if (!headless) {
                EXPECT_TRUE(HasInk(*sprite->texture)) << n.name;
            }
        }
    }
    // Fetches both versions of each sprite and holds them together, so every field that affects
    // layout or sampling can be compared directly. The flag has to be set before each call, as it
    // decides which version comes back.
    for (const Named& n : Sprites()) {
        Engine::Application::SetHeadless(true);
        const auto blank = n.get();
        Engine::Application::SetHeadless(false);
        const auto painted = n.get();
        EXPECT_EQ(blank->name, painted->name) << n.name;
        EXPECT_EQ(blank->rect.x, painted->rect.x) << n.name;
        EXPECT_EQ(blank->rect.y, painted->rect.y) << n.name;
        EXPECT_EQ(blank->rect.width, painted->rect.width) << n.name;
        EXPECT_EQ(blank->rect.height, painted->rect.height) << n.name;
        EXPECT_EQ(blank->border, painted->border) << n.name;
        // Plain references are enough here, because `blank` and `painted` keep their textures
        // alive to the end of the pass.
        const Engine::Texture &b = *blank->texture, &p = *painted->texture;
        EXPECT_EQ(b.name, p.name) << n.name;
        EXPECT_EQ(b.width(), p.width()) << n.name;
        EXPECT_EQ(b.height(), p.height()) << n.name;
        EXPECT_EQ(b.wrapMode, p.wrapMode) << n.name;
        EXPECT_EQ(b.filterMode, p.filterMode) << n.name;
        EXPECT_EQ(b.mipmaps, p.mipmaps) << n.name;
    }
}

// The same contract for bare textures: blank when headless, painted for a window, with equal name
// and size in both.
TEST_F(PaintedSpritesTest, SurfaceGrainIsPaintedOnlyForAWindow) {
    const std::function<std::shared_ptr<Engine::Texture>()> textures[] = {
        SurfaceTextures::Asphalt, SurfaceTextures::AsphaltPatch, SurfaceTextures::Sand,
        SurfaceTextures::Field,   SurfaceTextures::Facade,       SurfaceTextures::Water,
    };
    for (const auto& get : textures) {
        Engine::Application::SetHeadless(true);
        const auto blank = get();
        Engine::Application::SetHeadless(false);
        const auto painted = get();
        EXPECT_TRUE(blank->isBlank()) << painted->name;
        EXPECT_TRUE(HasInk(*painted)) << painted->name;
        EXPECT_EQ(blank->name, painted->name);
        EXPECT_EQ(blank->width(), painted->width()) << painted->name;
        EXPECT_EQ(blank->height(), painted->height()) << painted->name;
    }
}

}  // namespace
}  // namespace Korvane
