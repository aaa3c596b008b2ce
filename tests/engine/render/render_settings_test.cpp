/*
 * Checks RenderSettings alone, with no window or frame drawn. The settings are static and outlive
 * a test, so the fixture resets them after each one and no test sees another's fog or colours. One
 * table drives the fog arithmetic through the setters, and a second test dirties a few settings
 * and reads back what a reset leaves.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/render_settings.h"

namespace Engine {
namespace {

class RenderSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { RenderSettings::ResetForTests(); }
};

TEST_F(RenderSettingsTest, FogVisibility) {
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        float start, end, density, distance, expected;
    };
    // Halfway is (110 - 60) / (110 - 10) = 0.5. Both exponential rows give exp(-1), as 0.02 * 50
    // is 1 and so is its square. Equal start and end would make that linear divisor zero, hence
    // the two wall rows.
    const Case cases[] = {
        {"no fog shows everything", false, FogMode::Linear, 10, 100, 0.1f, 500, 1.0f},
        {"linear: clear before the start", true, FogMode::Linear, 10, 100, 0, 5, 1.0f},
        {"linear: halfway", true, FogMode::Linear, 10, 110, 0, 60, 0.5f},
        {"linear: gone past the end", true, FogMode::Linear, 10, 100, 0, 150, 0.0f},
        {"linear: an empty range is a wall, before it", true, FogMode::Linear, 50, 50, 0, 49, 1.0f},
        {"linear: an empty range is a wall, at it", true, FogMode::Linear, 50, 50, 0, 50, 0.0f},
        {"exponential", true, FogMode::Exponential, 0, 0, 0.02f, 50, std::exp(-1.0f)},
        {"exponential squared", true, FogMode::ExponentialSquared, 0, 0, 0.02f, 50, std::exp(-1.0f)},
        {"a negative distance counts as 0", true, FogMode::Exponential, 0, 0, 0.5f, -3, 1.0f},
    };
    // Each case writes all five settings, so nothing carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::SetFog(c.fog);
        RenderSettings::SetFogMode(c.mode);
        RenderSettings::SetFogStartDistance(c.start);
        RenderSettings::SetFogEndDistance(c.end);
        RenderSettings::SetFogDensity(c.density);
        EXPECT_NEAR(RenderSettings::FogVisibility(c.distance), c.expected, 1e-5f);
    }
}

TEST_F(RenderSettingsTest, ResetGivesTheStartUpLook) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::red());
    RenderSettings::SetAmbientLight(Color::white());
    RenderSettings::ResetForTests();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_NE(RenderSettings::ambientLight(), Color::white());
}

}  // namespace
}  // namespace Engine
