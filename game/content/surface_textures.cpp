/*
 * Paints the small repeating surface textures, mostly as shades near white. Each public function
 * passes a painter to OncePerMode; the painter gives Make a brightness formula, which Make
 * evaluates for each texel. The formulas mix per-texel grain from Hash with broad variation from
 * TiledNoise, and regular patterns use whole cycles across the texture so that repeats join.
 */
#include "game/content/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/math/noise.h"
#include "game/shared/paint_mode.h"

namespace Korvane::SurfaceTextures {
namespace {

// The seam spacing in MakeFacade relies on this size being a multiple of 64.
constexpr int kSize = 128;

// A fixed hash per texel: the same grain on every start and in every test.
float Hash(int x, int y, uint32_t salt) {
    // Unsigned arithmetic wraps by definition, so large products are fine. Each use below has its
    // own salt, which keeps the grains from lining up with one another.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits are scaled to 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Perlin noise that tiles over the texture: periodic in both axes by blending four shifted lookups.
float TiledNoise(float x, float y, float cells) {
    const float u = x / kSize, v = y / kSize;
    const float px = u * cells, py = v * cells;
    // With 4 cells, x = 0 reads a at 0, while towards x = 128 the weight moves to b, whose shifted
    // position also reaches 0. Opposite edges therefore meet.
    const float a = Engine::PerlinNoise(px, py), b = Engine::PerlinNoise(px - cells, py);
    const float c = Engine::PerlinNoise(px, py - cells), d = Engine::PerlinNoise(px - cells, py - cells);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Without a warm function the result is pure grey; a positive warm value raises red and lowers
// blue by the same amount.
std::shared_ptr<Engine::Texture> Make(const char* name, const std::function<float(int, int)>& grey,
                                      const std::function<float(int, int)>& warm = nullptr) {
    auto texture = PaintTarget(kSize, kSize);
    texture->name = name;
    // A blank target is returned named but unpainted, skipping the per-texel work.
    if (texture->isBlank()) return texture;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float g = std::clamp(grey(x, y), 0.0f, 1.0f);
            const float w = warm ? warm(x, y) : 0.0f;
            // Clamped again because the tint can push a channel out of range: 0.99 + 0.025 would
            // round to 259 and wrap to 3 in a byte.
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            texture->SetPixel(x, y, {byte(g + w), byte(g), byte(g - w), 255});
        }
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Texture> MakeAsphalt() {
    return Make("Asphalt Grain", [](int x, int y) {
        const float speckle = (Hash(x, y, 1) - 0.5f) * 0.16f;
        // About 3.5% of texels become bright stones; 0.9 + 0.12 already exceeds 1, and Make clamps
        // it.
        const float stone = Hash(x, y, 2) > 0.965f ? 0.12f : 0.0f;
        const float blotch = (TiledNoise(static_cast<float>(x), static_cast<float>(y), 4.0f) - 0.5f) * 0.10f;
        return 0.9f + speckle + stone + blotch;
    });
}

std::shared_ptr<Engine::Texture> MakeAsphaltPatch() {
    return Make("Asphalt Patch Grain", [](int x, int y) {
        // Distance to the nearest side: the outer three texels form a dark rim. Halving the
        // coordinates further down gives coarser grains of two by two texels.
        const int edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
        if (edge < 3) return 0.55f + Hash(x, y, 3) * 0.08f;
        const float speckle = (Hash(x / 2, y / 2, 4) - 0.5f) * 0.22f;
        const float blotch = (TiledNoise(static_cast<float>(x), static_cast<float>(y), 3.0f) - 0.5f) * 0.14f;
        return 0.95f + speckle + blotch;
    });
}

std::shared_ptr<Engine::Texture> MakeSand() {
    return Make(
        "Sand Ripples",
        [](int x, int y) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The bend shifts the ripples by whole and part cycles, and it tiles, so they still
            // meet at the edges. Adding 16 below leaves the fraction alone but keeps fmod from
            // returning a negative phase if the noise dips under zero.
            const float bend = TiledNoise(fx, fy, 2.0f) * 6.0f;
            // Eight ripples a repeat, with a steep lee side as wind leaves them.
            const float phase = std::fmod((fx / kSize * 8.0f + bend) + 16.0f, 1.0f);
            // Climbs over 70% of the cycle and falls over 30%: phases 0.35 and 0.85 both give 0.5,
            // with the peak at 0.7.
            const float ripple = phase < 0.7f ? phase / 0.7f : (1.0f - phase) / 0.3f;
            const float speckle = (Hash(x, y, 5) - 0.5f) * 0.06f;
            return 0.86f + ripple * 0.1f + speckle;
        },
        [](int x, int y) { return (TiledNoise(static_cast<float>(x), static_cast<float>(y), 3.0f) - 0.5f) * 0.05f; });
}

std::shared_ptr<Engine::Texture> MakeField() {
    return Make("Field Rows", [](int x, int y) {
        // Eight rows, 16 texels each: brightest at x = 0, darkest at x = 8.
        const float row = 0.5f + 0.5f * std::cos(static_cast<float>(x) / kSize * 2.0f * 3.14159265f * 8.0f);
        const float clod = (Hash(x / 2, y / 2, 6) - 0.5f) * 0.14f;
        const float patchiness = (TiledNoise(static_cast<float>(x), static_cast<float>(y), 4.0f) - 0.5f) * 0.12f;
        return 0.8f + row * 0.14f + clod + patchiness;
    });
}

std::shared_ptr<Engine::Texture> MakeFacade() {
    return Make("Facade Panels", [](int x, int y) {
        // A floor slab band at the bottom of each repeat and two panel seams across it.
        if (y < 10) return 0.78f + Hash(x, y, 7) * 0.04f;
        // Seams fall at columns 0, 1, 64 and 65. The slab test comes first, so the band runs
        // unbroken.
        if (x % 64 < 2) return 0.8f;
        const float grain = (Hash(x, y, 8) - 0.5f) * 0.06f;
        const float weathering = (TiledNoise(static_cast<float>(x), static_cast<float>(y), 2.0f) - 0.5f) * 0.1f;
        // The last term darkens towards low y: about 0.037 at y = 10, almost nothing at y = 127.
        return 0.92f + grain + weathering - 0.04f * static_cast<float>(kSize - y) / kSize;
    });
}

// Six whole crests fit the height, so scrolling along y shows no jump at the repeat.
std::shared_ptr<Engine::Texture> MakeWater() {
    return Make("Water Ripples", [](int x, int y) {
        // Soft crests across the flow that the scroller carries downstream, broken up by noise.
        const float crest = 0.5f + 0.5f * std::cos(static_cast<float>(y) / kSize * 2.0f * 3.14159265f * 6.0f +
                                                   TiledNoise(static_cast<float>(x), static_cast<float>(y), 3.0f) * 4.0f);
        return 0.84f + crest * 0.12f + (Hash(x, y, 9) - 0.5f) * 0.03f;
    });
}

}  // namespace

// The painter is handed over, not run here, so OncePerMode decides when to paint; the five
// functions below work alike.
std::shared_ptr<Engine::Texture> Water() {
    return OncePerMode([] { return MakeWater(); });
}

std::shared_ptr<Engine::Texture> Asphalt() {
    return OncePerMode([] { return MakeAsphalt(); });
}

std::shared_ptr<Engine::Texture> AsphaltPatch() {
    return OncePerMode([] { return MakeAsphaltPatch(); });
}

std::shared_ptr<Engine::Texture> Sand() {
    return OncePerMode([] { return MakeSand(); });
}

std::shared_ptr<Engine::Texture> Field() {
    return OncePerMode([] { return MakeField(); });
}

std::shared_ptr<Engine::Texture> Facade() {
    return OncePerMode([] { return MakeFacade(); });
}

}  // namespace Korvane::SurfaceTextures
