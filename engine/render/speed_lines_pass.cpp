// Draws the streaks of the camera's SpeedLines over the post-processed frame, in window pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/renderer_state.h"
#include "engine/render/screen_painter.h"
#include "engine/render/speed_lines.h"

namespace Engine {
namespace {

// A fixed scatter per streak, so each keeps its angle and its place in the cycle from frame to frame.
float Hash(uint32_t i, uint32_t salt) {
    uint32_t h = i * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

class SpeedLinesPass final : public RenderPass {
public:
    const char* Name() const override { return "Speed lines"; }

    void Execute(FrameContext& frame) override {
        if (!frame.camera) return;
        auto* lines = frame.camera->gameObject()->GetComponent<SpeedLines>();
        if (!lines) return;
        const float amount = std::clamp(lines->amount, 0.0f, 1.0f);
        if (amount <= 0.0f || lines->count <= 0 || frame.screenWidth <= 0 || frame.screenHeight <= 0) {
            lines->phase = 0.0f;
            return;
        }
        lines->phase += frame.deltaTime / std::max(lines->travelTime, 0.05f);
        lines->phase -= std::floor(lines->phase);

        ScreenPainter painter(frame);
        if (!painter.Ready()) return;
        const Vector2 middle{frame.screenWidth * 0.5f, frame.screenHeight * 0.5f};
        const float corner = std::sqrt(middle.x * middle.x + middle.y * middle.y);
        const float start = corner * std::clamp(lines->clearMiddle, 0.0f, 0.95f);
        // More of the streaks show, and each runs longer and thicker, as the speed grows.
        const int shown = std::max(1, static_cast<int>(std::lround(lines->count * (0.4f + 0.6f * amount))));
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < shown; ++i) {
            const auto n = static_cast<uint32_t>(i);
            const float angle = (static_cast<float>(i) + Hash(n, 1) * 0.8f) / static_cast<float>(shown) * 2.0f * Mathf::PI;
            const float t = lines->phase + Hash(n, 2);
            const float life = t - std::floor(t);
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            const float length = (corner - start) * (0.25f + 0.45f * amount) * (0.6f + 0.4f * Hash(n, 3));
            const float head = start + (corner - start) * life + length * 0.5f;
            const float tail = head - length;
            // Thicker on bigger windows, so the streaks read the same at every resolution.
            const float width = frame.screenHeight / 720.0f * (2.0f + 4.0f * amount) * (0.5f + Hash(n, 4));
            const Vector2 side{-dir.y * width * 0.5f, dir.x * width * 0.5f};
            const Vector2 a = middle + dir * tail, b = middle + dir * head;
            Color c = lines->color;
            // Fades in as a streak leaves the clear middle and out as it reaches the edge.
            c.a *= (0.4f + 0.6f * amount) * std::sin(life * Mathf::PI);
            const Vector2 corners[4] = {a - side, b - side, b + side, a + side};
            painter.Quad(corners, uvs, c, nullptr);
        }
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeSpeedLinesPass() { return std::make_shared<SpeedLinesPass>(); }

}  // namespace Engine
