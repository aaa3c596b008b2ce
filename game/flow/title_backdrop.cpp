/*
 * Paints a dusk road picture in code and builds the title backdrop around it. DuskRoadTexture
 * calls Paint once per pixel, and Paint works out each colour from the position alone, laying sky,
 * sun and hills above the horizon and road or lamp-lit ground below it. Layers are blended in
 * order, so a later one covers those before it. The texture is kept after its first use, and
 * BuildTitleBackdrop shows it behind a shade, the title and an accent bar.
 */
#include "game/flow/title_backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/shared/cached_texture.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

using Engine::Color;

// Clamping t lets callers pass weights beyond 0..1, as the hill shading does. The result is fully
// opaque whatever the inputs' alpha.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Splits 0xRRGGBB into channels: 0xFF8A4C gives 255, 138 and 76, or about 1.0, 0.54 and 0.30.
Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Eases from 0 at edge0 to 1 at edge1 with flat ends: a quarter of the way gives 0.156, halfway
// 0.5. The edges must differ, or the division is by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// u right, v up, both 0..1; aspect is width over height.
Color Paint(float u, float v, float aspect) {
    constexpr float kHorizon = 0.42f;
    // Scaling by the aspect puts x in the same units as v, which keeps the sun and the lamps
    // round.
    const float x = (u - 0.5f) * aspect;
    if (v >= kHorizon) {
        // Height above the horizon, 0 to 1. Each band ends on the colour the next begins with, so
        // no seam shows at 0.25 or 0.6.
        const float h = (v - kHorizon) / (1.0f - kHorizon);
        Color sky = h < 0.25f ? Mix(Hex(0xFF8A4C), Hex(0xC2527A), h / 0.25f)
                  : h < 0.6f  ? Mix(Hex(0xC2527A), Hex(0x1E2B4F), (h - 0.25f) / 0.35f)
                              : Mix(Hex(0x1E2B4F), Hex(0x0B1630), (h - 0.6f) / 0.4f);
        const float sunDistance = std::hypot(x, v - (kHorizon + 0.05f));
        sky = Mix(sky, Hex(0xFFB36B), 0.55f * std::exp(-sunDistance * 9.0f));
        // A full disc within 0.085 of the centre, fading out by 0.092 for a soft rim. The centre
        // lies 0.05 above the horizon, so the horizon cuts the disc's lower edge.
        sky = Mix(sky, Hex(0xFFE2A0), 1.0f - Smooth(0.085f, 0.092f, sunDistance));
        // Far hills, a flat violet silhouette against the glow.
        const float ridge = kHorizon + 0.035f + 0.025f * std::sin(x * 5.1f + 1.3f) + 0.012f * std::sin(x * 13.7f);
        // Painted after the sun, so the hills hide its lower part: at x = 0 the ridge stands near
        // 0.479, just above the sun's centre at 0.47.
        sky = Mix(sky, Mix(Hex(0x3A2745), Hex(0x4A3050), (v - kHorizon) / 0.06f), 1.0f - Smooth(ridge - 0.002f, ridge + 0.002f, v));
        return sky;
    }
    const float t = (kHorizon - v) / kHorizon;  // 0 at the horizon, 1 at the bottom
    Color ground = Mix(Hex(0x5A3A3C), Hex(0x24161F), std::pow(t, 0.6f));
    // The road widens evenly towards the viewer: half-width 0.015 at the horizon, 0.325 at t = 0.5
    // and 0.635 at the bottom.
    const float halfWidth = 0.015f + 0.62f * t;
    const float ax = std::fabs(x);
    if (ax < halfWidth) {
        Color road = Mix(Hex(0x4A3D48), Hex(0x26232B), std::pow(t, 0.5f));
        // The sun's sheen down the middle of the asphalt.
        road = Mix(road, Hex(0xFF9A5C), 0.35f * std::exp(-ax / (0.05f + 0.3f * t)) * (1.0f - t));
        const float edge = halfWidth * 0.93f, line = std::max(0.0015f, 0.012f * t);
        if (ax > edge - line && ax < edge) road = Mix(road, Hex(0xF2F0E8), 0.85f);
        // The reciprocal of t acts as distance, so evenly spaced dashes shrink towards the
        // horizon: the nearest runs from t = 0.9 to about 0.62, the next from 0.45 to about 0.37.
        // The floor of 0.01 avoids dividing by zero at the horizon.
        const float depth = 1.0f / std::max(t, 0.01f);
        if (ax < line * 0.7f && std::fmod(depth * 0.9f, 1.0f) < 0.45f) road = Mix(road, Hex(0xE8C547), 0.9f);
        return road;
    }
    // Street lamps along both verges, warm dots getting closer together into the distance.
    for (int i = 1; i <= 7; ++i) {
        // Scale of each lamp by distance, from about 0.53 for the first to 0.14 for the seventh.
        // It sets the lamp's offset, height and glow together, so they shrink in step.
        const float lt = 1.0f / (1.0f + static_cast<float>(i) * 0.9f);
        const float lampX = (0.015f + 0.62f * lt) * 1.15f;
        const float lampV = kHorizon - lt * kHorizon + lt * 0.3f;
        // Measuring from ax, the distance to the centre line, mirrors each lamp onto both sides.
        const float d = std::hypot(ax - lampX, v - lampV);
        ground = Mix(ground, Hex(0xFFD27A), std::exp(-d / (0.004f + 0.01f * lt)));
    }
    return ground;
}

}  // namespace

std::shared_ptr<Engine::Texture> DuskRoadTexture() {
    // The static is filled on the first call; later calls share the same texture.
    static const std::shared_ptr<Engine::Texture> texture = CachedTexture("Dusk Road", "960x540", [] {
        constexpr int kWidth = 960, kHeight = 540;
        auto t = std::make_shared<Engine::Texture>(kWidth, kHeight);
        t->name = "Dusk Road";
        t->wrapMode = Engine::TextureWrapMode::Clamp;
        t->filterMode = Engine::FilterMode::Bilinear;
        t->mipmaps = false;
        const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Samples pixel centres: column 0 is at 0.5/960. Row 0 has the smallest v, so it
                // is the bottom of the picture.
                const Color c = Paint((static_cast<float>(x) + 0.5f) / kWidth, (static_cast<float>(y) + 0.5f) / kHeight, aspect);
                t->SetPixel(x, y, Engine::Color32(c));
            }
        return t;
    });
    return texture;
}

Engine::RawImage* BuildTitleBackdrop(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* backdrop = UiTheme::UiObject(scene, "Backdrop", parent);
    backdrop->GetComponent<Engine::RectTransform>()->Stretch();
    auto* painting = backdrop->AddComponent<Engine::RawImage>();
    // Half a million painted pixels nobody sees without a window: every headless run would pay for them.
    if (!Engine::Application::isHeadless()) painting->texture = DuskRoadTexture();
    painting->raycastTarget = false;

    // Darkens the foot of the picture, where the status and the spinner sit.
    Engine::GameObject* shade = UiTheme::UiObject(scene, "Shade", parent);
    shade->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 0.0f}, {0.0f, 0.0f}, {1920.0f, 420.0f});
    // Replaces the fixed 1920 width: the anchors span the parent from side to side, so a width
    // delta of 0 fits any canvas width while the height stays 420.
    shade->GetComponent<Engine::RectTransform>()->anchorMin = {0.0f, 0.0f};
    shade->GetComponent<Engine::RectTransform>()->anchorMax = {1.0f, 0.0f};
    shade->GetComponent<Engine::RectTransform>()->sizeDelta = {0.0f, 420.0f};
    auto* shadeImage = shade->AddComponent<Engine::Image>();
    shadeImage->sprite = UiTheme::Gradient();
    shadeImage->color = Engine::Color{0.04f, 0.02f, 0.05f, 0.8f};
    shadeImage->raycastTarget = false;

    Engine::GameObject* title = UiTheme::UiObject(scene, "Title", parent);
    title->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 1.0f}, {0.0f, -190.0f}, {1600.0f, 160.0f});
    UiTheme::AddLabel(title, "Korvane Drive", 132.0f, true)->raycastTarget = false;
    Engine::GameObject* accent = UiTheme::UiObject(scene, "Accent", parent);
    accent->GetComponent<Engine::RectTransform>()->AnchorAt({0.5f, 1.0f}, {0.0f, -365.0f}, {220.0f, 8.0f});
    auto* bar = UiTheme::AddPanel(accent, UiTheme::kAccent, 0.15f);
    bar->raycastTarget = false;
    return painting;
}

}  // namespace Korvane
