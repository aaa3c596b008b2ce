/*
 * Paints a small picture of each terrain in plain code, pixel by pixel, and turns it into a
 * texture. A Canvas collects the colours while the painters run in a fixed order, each drawing
 * over the last: sky and ground, sun or moon, skyline, road, then landmarks. They share one
 * horizon and one vanishing point, which keeps ground, road and roadside in the same perspective.
 * Scatter comes from remainders of loop counters and positions, not random numbers, so a terrain
 * looks the same whenever it is painted. SceneryPostcard paints on first request and keeps the
 * result.
 */
#include "game/content/scenery_postcards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace Korvane {
namespace {

using Engine::Color;

constexpr int W = kPostcardWidth, H = kPostcardHeight;
// Rows count upwards from the bottom edge, so the ground lies below this value and the sky above
// it.
constexpr float kHorizon = 0.56f * H;
constexpr float kVanishX = 0.5f * W;

// Unpacks 0xRRGGBB: 0xE8C547 gives 232, 197 and 71, each divided by 255, at full alpha.
Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Clamps `t`, so callers may pass a weight outside 0 to 1. The result is opaque whatever the alpha
// of the inputs.
Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

struct Palette {
    // PaletteOf fills these by position, so a change of order here must be made in each of its
    // lists too.
    Color skyTop, skyHorizon, ground, groundAlt, road, marking, centre, accent, accentAlt;
    // Switches more than colours: the painters also choose moon and stars, lit windows, the glow
    // on the road and the double centre line by it.
    bool night = false;
};

Palette PaletteOf(TerrainType terrain) {
    switch (terrain) {
        case TerrainType::desert:
            return {Hex(0x2F5FA8), Hex(0xF2D7A6), Hex(0xD9B27A), Hex(0xC99A5E), Hex(0x3A3A3F), Hex(0xF2F0E8), Hex(0xE8C547),
                    Hex(0xA0553A), Hex(0x4E8A3E)};
        case TerrainType::farm:
            return {Hex(0x4F86C6), Hex(0xD8E4E0), Hex(0x7FA650), Hex(0xC9B24F), Hex(0x404045), Hex(0xF2F0E8), Hex(0xF2F0E8),
                    Hex(0x9E3B32), Hex(0x3E7D3A)};
        case TerrainType::cityDay:
            return {Hex(0x5C8FD6), Hex(0xE6EEF5), Hex(0x9A9A96), Hex(0x8A8A86), Hex(0x45454A), Hex(0xF2F0E8), Hex(0xF2F0E8),
                    Hex(0x8A5A44), Hex(0x5D7FA3)};
        case TerrainType::cityNight:
            return {Hex(0x0B1630), Hex(0x1E2B4F), Hex(0x1A1E28), Hex(0x14171F), Hex(0x202228), Hex(0xC8CCD8), Hex(0xE8C547),
                    Hex(0xFF3D8B), Hex(0x3DE0FF), true};
    }
    // Reached only by a value outside the four cases. Desert has a case of its own, so the call
    // goes no deeper.
    return PaletteOf(TerrainType::desert);
}

class Canvas {
public:
    Canvas() : pixels(static_cast<size_t>(W * H)) {}

    // Drops pixels outside the canvas, so shapes may run over its edges.
    void Set(int x, int y, Color c) {
        if (x >= 0 && x < W && y >= 0 && y < H) pixels[static_cast<size_t>(y * W + x)] = c;
    }
    // Does not check its range, so x and y must lie on the canvas.
    Color Get(int x, int y) const { return pixels[static_cast<size_t>(y * W + x)]; }
    void Blend(int x, int y, Color c, float a) {
        // The range test is needed here although Set has one, because Get reads the pixel first.
        if (x >= 0 && x < W && y >= 0 && y < H) Set(x, y, Mix(Get(x, y), c, a));
    }
    // Fills every pixel the rectangle touches: x from 10.3 to 12.1 covers columns 10, 11 and 12.
    // Thin shapes far away therefore keep at least one pixel. The first corner must be the lower
    // left one.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(H, static_cast<int>(std::ceil(y1))); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(W, static_cast<int>(std::ceil(x1))); ++x) Set(x, y, c);
    }
    // The rim fades over one pixel. With a radius of 12, a pixel centre 11.5 away gets full cover,
    // 12 away half and 12.5 away none, which is why the loops reach one pixel past the radius.
    void Disc(float cx, float cy, float r, Color c, float alpha = 1.0f) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                Blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    // A shape given by whether a pixel centre lies inside, over the rows and columns given.
    void Shape(int x0, int y0, int x1, int y1, Color c, const std::function<bool(float, float)>& inside) {
        for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(W, x1); ++x)
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) Set(x, y, c);
    }

    // Stored row by row, with (x, y) at y * W + x.
    std::vector<Color> pixels;
};

// How far down the road a row of the ground lies: 0 at the bottom edge, growing to the horizon.
float Depth(float y) { return 1.0f / std::max(0.02f, (kHorizon - y) / kHorizon) - 1.0f; }

// Half the road's width at row y; the road fills 70 % of the bottom edge.
float RoadHalfWidth(float y) { return 0.35f * W * std::max(0.0f, (kHorizon - y) / kHorizon); }

// Writes every pixel of the canvas, so it has to run before the other painters.
void PaintSkyAndGround(Canvas& c, const Palette& p, TerrainType terrain) {
    for (int y = 0; y < H; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < W; ++x) {
            if (fy >= kHorizon) {
                // The weight runs from 0 at the horizon to 1 at the top. The power brings the
                // upper colour in sooner: halfway up it is about 0.57, not 0.5.
                c.Set(x, y, Mix(p.skyHorizon, p.skyTop, std::pow((fy - kHorizon) / (H - kHorizon), 0.8f)));
                continue;
            }
            // Halfway to the horizon the depth is 1, three quarters of the way it is 3, and it
            // stops at 49. Patterns evenly spaced in depth thus crowd together in the distance.
            const float depth = Depth(fy);
            Color ground = p.ground;
            if (terrain == TerrainType::farm) {
                // Fields in rows across the view, with furrows running to the horizon.
                const bool alt = static_cast<int>(std::floor(depth * 1.6f)) % 2 == 0;
                ground = alt ? p.ground : p.groundAlt;
                // Sideways distance over distance below the horizon is constant along any line
                // through the vanishing point: 60 pixels across at 60 below and 30 at 30 below
                // both give 1. Stripes cut from it converge there. The lower bound of 1 keeps the
                // last row from dividing by almost nothing.
                const float dx = (static_cast<float>(x) - kVanishX) / std::max(1.0f, kHorizon - fy);
                if (std::fmod(std::abs(dx) * 6.0f, 1.0f) < 0.18f) ground = Mix(ground, Hex(0x000000), 0.12f);
            } else if (terrain == TerrainType::desert) {
                // The sine is moved into 0 to 1 to serve as a weight; adding depth to its phase
                // makes the bands slant and bend.
                ground = Mix(p.ground, p.groundAlt, 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.045f + depth * 2.2f));
            } else if (terrain == TerrainType::cityDay) {
                // A thin line across the view every 0.5 of depth. The night city keeps its plain
                // ground colour.
                ground = std::fmod(depth * 2.0f, 1.0f) < 0.08f ? p.groundAlt : p.ground;
            }
            // Haze towards the horizon.
            c.Set(x, y, Mix(ground, p.skyHorizon, std::clamp(depth / 14.0f, 0.0f, 0.65f)));
        }
    }
}

void PaintSun(Canvas& c, const Palette& p) {
    if (p.night) {
        c.Disc(0.80f * W, 0.86f * H, 9.0f, Hex(0xE6EEF5));
        // The multipliers spread the stars out without a random source. The sky must be at least
        // 21 rows tall, or the remainder for the height would divide by 0.
        for (int i = 0; i < 40; ++i)
            c.Disc(static_cast<float>((i * 97) % W), kHorizon + 20.0f + static_cast<float>((i * 53) % static_cast<int>(H - kHorizon - 20)),
                   0.7f, Hex(0xFFFFFF), 0.7f);
        return;
    }
    // Seventeen faint discs, from radius 46 down to 14, lie on top of each other. The outer rim
    // gets one layer of 0.06, while the middle adds up to about 0.65, which makes a soft halo.
    for (float r = 46.0f; r > 12.0f; r -= 2.0f) c.Disc(0.74f * W, kHorizon + 22.0f, r, Hex(0xFFF4D8), 0.06f);
    c.Disc(0.74f * W, kHorizon + 22.0f, 12.0f, Hex(0xFFF8E6));
}

void PaintHorizon(Canvas& c, const Palette& p, TerrainType terrain) {
    const int base = static_cast<int>(kHorizon);
    switch (terrain) {
        case TerrainType::desert: {
            // Mesas: flat tops with steep sides, hazy with distance.
            const Color rock = Mix(p.accent, p.skyHorizon, 0.35f);
            // Left and right edge as fractions of the width, then height in pixels. Heights must
            // stay under the 30 rows that the Shape call below scans.
            const std::array<std::array<float, 3>, 3> mesas{{{0.04f, 0.30f, 22.0f}, {0.62f, 0.82f, 14.0f}, {0.86f, 0.98f, 26.0f}}};
            for (const auto& m : mesas)
                c.Shape(0, base - 1, W, base + 30, rock, [&](float x, float y) {
                    const float l = m[0] * W, r = m[1] * W, h = m[2];
                    const float slope = 10.0f;
                    const float top = kHorizon + h;
                    if (x < l || x > r || y > top) return false;
                    // The top drops in a straight line over the outer 10 pixels on each side. For
                    // a height of 22, a point 5 pixels in from the edge is 11 high, and the edge
                    // itself is 0.
                    return y <= top - std::max(0.0f, std::max(l + slope - x, x - (r - slope))) * (h / slope);
                });
            break;
        }
        case TerrainType::farm:
            for (int i = 0; i < 26; ++i) {
                const float x = static_cast<float>(i) * W / 25.0f + static_cast<float>((i * 37) % 9);
                // Leaves a gap in the tree line where the road meets the horizon.
                if (std::abs(x - kVanishX) < 20.0f) continue;
                c.Disc(x, kHorizon + 5.0f + static_cast<float>((i * 13) % 5), 7.0f + static_cast<float>((i * 7) % 4),
                       Mix(p.accentAlt, p.skyHorizon, 0.25f));
            }
            break;
        case TerrainType::cityDay:
        case TerrainType::cityNight:
            for (int i = 0; i < 30; ++i) {
                const float x0 = static_cast<float>(i) * W / 30.0f;
                // The remainder climbs by 3 from block to block and then wraps: block 12 is 52
                // pixels tall and block 13 only 17, which gives a ragged skyline.
                const float h = 16.0f + static_cast<float>((i * 41) % 38);
                const Color block = p.night ? Mix(Hex(0x0B1630), p.skyHorizon, 0.35f)
                                            : Mix(i % 3 == 0 ? p.accentAlt : Mix(p.accent, p.ground, 0.5f), p.skyHorizon, 0.45f);
                c.Rect(x0, kHorizon - 1, x0 + W / 30.0f - 1.0f, kHorizon + h, block);
                // Only lit windows are drawn. A remainder of the window's position picks them, so
                // the pattern looks irregular but stays the same.
                if (p.night)
                    for (float wy = kHorizon + 4.0f; wy < kHorizon + h - 3.0f; wy += 5.0f)
                        for (float wx = x0 + 2.0f; wx < x0 + W / 30.0f - 3.0f; wx += 4.0f)
                            if ((static_cast<int>(wx * 7 + wy * 3) % 5) < 2) c.Rect(wx, wy, wx + 1.5f, wy + 2.0f, Hex(0xFFD27A));
            }
            break;
    }
}

void PaintRoad(Canvas& c, const Palette& p, TerrainType terrain) {
    for (int y = 0; y < static_cast<int>(kHorizon); ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const float half = RoadHalfWidth(fy);
        const float depth = Depth(fy);
        // The same formula as the ground's haze, so road and ground fade together. It reaches its
        // limit of 0.65 at a depth of 9.1.
        const float haze = std::clamp(depth / 14.0f, 0.0f, 0.65f);
        // Unit for all the markings, so they narrow with the road. The lower bound keeps them from
        // vanishing near the horizon.
        const float line = std::max(0.6f, half * 0.025f);
        for (int x = static_cast<int>(kVanishX - half - 2); x <= static_cast<int>(kVanishX + half + 2); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kVanishX;
            if (std::abs(dx) > half) continue;
            Color col = p.road;
            // A pale glow along the middle, half strength at the centre line and gone halfway to
            // the road's edge.
            if (p.night && std::abs(dx) < half * 0.5f) col = Mix(col, Hex(0x3A4060), 0.5f * (1.0f - std::abs(dx) / (half * 0.5f)));
            const float edge = half - std::abs(dx);
            // The edge line sits a little way in, leaving a narrow strip of bare road outside it.
            if (edge < line * 2.0f && edge > line * 0.6f) col = p.marking;
            // Dash and gap each take a sixth of a unit of depth, so both shorten towards the
            // horizon.
            const bool dash = std::fmod(depth * 3.0f, 1.0f) < 0.5f;
            // Each stripe covers 0.7 to 2.1 line widths from the middle, which leaves a gap of 1.4
            // between the two.
            if (terrain == TerrainType::desert || p.night) {
                // A solid double line in the middle.
                if (std::abs(std::abs(dx) - line * 1.4f) < line * 0.7f) col = p.centre;
            } else if (dash && std::abs(dx) < line) {
                col = p.centre;
            }
            // Lane dashes between the centre and the edges.
            if (dash && std::abs(std::abs(dx) - half * 0.5f) < line * 0.8f) col = p.marking;
            // Haze goes on last so that the markings fade along with the surface.
            c.Set(x, y, Mix(col, p.skyHorizon, haze));
        }
    }
}

// A thing standing beside the road at `depth` on `side` (-1 left, +1 right), `offset` road half-widths out.
struct Placement {
    // The foot of the thing on the canvas, and the factor for its sizes: 1 at the bottom edge,
    // shrinking towards 0 at the horizon.
    float x, y, scale;
};
// Turns a depth back into a row, the reverse of Depth. Depth 1 lands halfway to the horizon at
// scale 0.5, and depth 3 three quarters up at 0.25. An `offset` above 1 is clear of the road.
Placement Beside(float depth, float side, float offset) {
    const float y = kHorizon * (1.0f - 1.0f / (depth + 1.0f));
    const float half = RoadHalfWidth(y);
    return {kVanishX + side * half * offset, y, half / (0.35f * W)};
}

void PaintLandmarks(Canvas& c, const Palette& p, TerrainType terrain) {
    switch (terrain) {
        case TerrainType::desert:
            for (auto [depth, side] : std::array<std::pair<float, float>, 4>{{{0.6f, -1}, {1.8f, 1}, {3.5f, -1}, {6.0f, 1}}}) {
                const Placement at = Beside(depth, side, 1.35f);
                // Sizes are given as they would be at the bottom edge. At depth 0.6 the scale is
                // 0.625, so the cactus is about 56 pixels tall and its stem 9 wide.
                const float s = 90.0f * at.scale, w = std::max(1.5f, s * 0.16f);
                const Color green = Mix(p.accentAlt, p.skyHorizon, std::clamp(depth / 14.0f, 0.0f, 0.6f));
                c.Rect(at.x - w / 2, at.y, at.x + w / 2, at.y + s, green);
                // Each arm is a level bar out from the stem and an upright at its end; the right
                // arm starts lower than the left.
                c.Rect(at.x - w * 2.2f, at.y + s * 0.45f, at.x - w / 2, at.y + s * 0.45f + w, green);
                c.Rect(at.x - w * 2.2f, at.y + s * 0.45f, at.x - w * 1.2f, at.y + s * 0.75f, green);
                c.Rect(at.x + w / 2, at.y + s * 0.3f, at.x + w * 2.0f, at.y + s * 0.3f + w, green);
                c.Rect(at.x + w * 1.0f, at.y + s * 0.3f, at.x + w * 2.0f, at.y + s * 0.6f, green);
            }
            break;
        case TerrainType::farm: {
            const Placement barn = Beside(2.2f, 1, 2.2f);
            const float s = 120.0f * barn.scale;
            c.Rect(barn.x - s * 0.6f, barn.y, barn.x + s * 0.6f, barn.y + s * 0.6f, p.accent);
            // Scans the whole canvas, as the test alone bounds the roof. The slope meets the top
            // of the wall about 0.636 s from the middle, just beyond the wall's 0.6 s, which gives
            // small eaves.
            c.Shape(0, 0, W, H, p.accent, [&](float x, float y) {
                return y >= barn.y + s * 0.6f && y <= barn.y + s * 0.95f - std::abs(x - barn.x) * 0.55f && std::abs(x - barn.x) <= s * 0.66f;
            });
            c.Rect(barn.x - s * 0.15f, barn.y, barn.x + s * 0.15f, barn.y + s * 0.35f, Hex(0xF2F0E8));
            for (auto [depth, side] : std::array<std::pair<float, float>, 4>{{{0.7f, -1}, {1.6f, -1}, {3.4f, -1}, {5.0f, 1}}}) {
                const Placement at = Beside(depth, side, 1.5f);
                // The crown's centre is 1.4 r up with a radius of 0.8 r, so it starts at 0.6 r and
                // hides the top of the trunk, which ends at r.
                const float r = 40.0f * at.scale;
                c.Rect(at.x - r * 0.12f, at.y, at.x + r * 0.12f, at.y + r, Hex(0x5A3F2A));
                c.Disc(at.x, at.y + r * 1.4f, r * 0.8f, Mix(p.accentAlt, p.skyHorizon, std::clamp(depth / 14.0f, 0.0f, 0.5f)));
            }
            break;
        }
        case TerrainType::cityDay:
        case TerrainType::cityNight:
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 6; ++i) {
                    const float depth = 0.3f + static_cast<float>(i) * 1.2f;
                    // A building spans 0.9 of depth and the next starts 1.2 further on. Its inner
                    // edge comes from the far end, which lies closer to the vanishing point.
                    const Placement near = Beside(depth, side, 1.25f), far = Beside(depth + 0.9f, side, 1.25f);
                    const float h = (140.0f + static_cast<float>((i * 53) % 60)) * near.scale;
                    const float outer = side < 0 ? std::min(near.x, far.x) - 160.0f * near.scale : std::max(near.x, far.x) + 160.0f * near.scale;
                    // Sorts the edges, because Rect needs the smaller x first and the outer edge
                    // is on the left on one side of the road and on the right on the other.
                    const float x0 = std::min(outer, std::min(near.x, far.x)), x1 = std::max(outer, std::max(near.x, far.x));
                    const float haze = std::clamp(depth / 10.0f, 0.0f, 0.6f);
                    const Color wall = p.night ? Mix(Hex(0x151A2A), p.skyHorizon, haze)
                                               : Mix(i % 2 ? p.accent : p.accentAlt, p.skyHorizon, haze);
                    c.Rect(x0, near.y, x1, near.y + h, wall);
                    // Window spacing shrinks with distance, but never below 3 pixels, so panes and
                    // gaps stay apart and the loops keep moving on.
                    const float step = std::max(3.0f, 22.0f * near.scale);
                    for (float wy = near.y + step; wy < near.y + h - step * 0.5f; wy += step)
                        for (float wx = x0 + step * 0.5f; wx < x1 - step * 0.5f; wx += step) {
                            // By day every pane is drawn; at night about four in seven are, picked
                            // by position.
                            const bool lit = !p.night || (static_cast<int>(wx * 3 + wy * 5) % 7) < 4;
                            if (lit)
                                c.Rect(wx, wy, wx + step * 0.5f, wy + step * 0.6f,
                                       p.night ? Hex(0xFFD27A) : Mix(Hex(0xDCE8F2), p.skyHorizon, haze));
                        }
                    // At night, buildings 0, 2 and 4 get a bright band across the front. It is
                    // drawn after the windows so that it covers them.
                    if (p.night && i % 2 == 0) c.Rect(x0, near.y + h * 0.3f, x1, near.y + h * 0.3f + std::max(1.0f, step * 0.3f), i % 4 ? p.accent : p.accentAlt);
                }
            break;
    }
}

std::shared_ptr<Engine::Texture> Paint(TerrainType terrain) {
    const Palette p = PaletteOf(terrain);
    Canvas c;
    PaintSkyAndGround(c, p, terrain);
    PaintSun(c, p);
    PaintHorizon(c, p, terrain);
    PaintRoad(c, p, terrain);
    PaintLandmarks(c, p, terrain);
    auto texture = std::make_shared<Engine::Texture>(W, H);
    texture->name = "Postcard " + std::to_string(static_cast<int>(terrain));
    // Clamping stops the bilinear filter from mixing in pixels of the opposite edge at the border.
    texture->wrapMode = Engine::TextureWrapMode::Clamp;
    texture->filterMode = Engine::FilterMode::Bilinear;
    texture->mipmaps = false;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) texture->SetPixel(x, y, Engine::Color32(c.Get(x, y)));
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Engine::Texture> SceneryPostcard(TerrainType terrain) {
    // One slot per terrain, kept for the whole run, so callers asking for the same terrain share
    // one texture.
    static std::array<std::shared_ptr<Engine::Texture>, 4> made;
    const size_t index = static_cast<size_t>(terrain);
    // A new terrain needs a larger array, or it ends here with null. A negative value turns into a
    // huge index and is caught as well.
    if (index >= made.size()) return nullptr;
    if (!made[index]) made[index] = Paint(terrain);
    return made[index];
}

}  // namespace Korvane
