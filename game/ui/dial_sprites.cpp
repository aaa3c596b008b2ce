#include "game/ui/dial_sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "game/shared/paint_mode.h"
#include "game/ui/ui_theme.h"

namespace Korvane::DialSprites {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRingSize = 512;
constexpr float kStroke = kRingSize * 0.045f;  // half the stroke

}  // namespace

std::shared_ptr<Engine::Sprite> ArcRing() {
    return OncePerMode([] {
        return UiTheme::ShapeSprite("Dial Arc", kRingSize, kRingSize, [](float x, float y) {
            const float c = kRingSize * 0.5f;
            return std::abs(std::hypot(x - c, y - c) - (c - kStroke - 1.0f)) - kStroke;
        });
    });
}

std::shared_ptr<Engine::Sprite> Ticks() {
    return OncePerMode([] {
        return UiTheme::ShapeSprite("Dial Ticks", kRingSize, kRingSize, [](float x, float y) {
            const float c = kRingSize * 0.5f;
            const float dx = x - c, dy = y - c;
            const float radius = std::hypot(dx, dy);
            // Value along the sweep of this pixel's angle; outside the sweep it is off the ticks.
            float degrees = std::atan2(dy, dx) * 180.0f / kPi;
            float along = kStartDegrees - degrees;
            while (along < 0.0f) along += 360.0f;
            while (along >= 360.0f) along -= 360.0f;
            // The open quarter under the sweep stays clear.
            if (along > kSweepDegrees + 2.0f && along < 358.0f) return 8.0f;
            if (along >= 358.0f) along -= 360.0f;
            const float steps = along / kSweepDegrees * 20.0f;  // a tick every half tenth
            const float nearest = std::clamp(std::round(steps), 0.0f, 20.0f);
            const bool major = static_cast<int>(nearest) % 2 == 0;
            const float tickDegrees = kStartDegrees - nearest / 20.0f * kSweepDegrees;
            const float across = std::abs(std::remainder(degrees - tickDegrees, 360.0f)) * kPi / 180.0f * radius;
            const float outer = c - 2.0f * kStroke - 8.0f, length = major ? kRingSize * 0.07f : kRingSize * 0.035f;
            const float halfWidth = major ? 5.0f : 3.0f;
            const float alongRadius = std::abs(radius - (outer - length * 0.5f)) - length * 0.5f;
            return std::max(across - halfWidth, alongRadius);
        });
    });
}

std::shared_ptr<Engine::Sprite> Needle() {
    return OncePerMode([] {
        return UiTheme::ShapeSprite("Dial Needle", 32, 256, [](float x, float y) {
            // Tapers from 13 px half width at the base to 3 at the tip, with round ends.
            const float t = std::clamp((y - 16.0f) / 224.0f, 0.0f, 1.0f);
            const float half = 13.0f - 10.0f * t;
            const float cy = std::clamp(y, 16.0f, 240.0f);
            return std::hypot(x - 16.0f, y - cy) - half;
        });
    });
}

}  // namespace Korvane::DialSprites
