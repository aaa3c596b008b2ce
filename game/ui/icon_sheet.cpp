/*
 * Draws the icon sheet in code from signed distance functions. The shape builders return closures
 * that give a point's distance to an outline, Union, Minus and Rotated combine them, and Paint
 * describes an icon as a stack of coloured layers. BuildIconSheet takes its size from
 * IconSheetLayout, finds each icon's place with CellOf and samples the layers at the centre of
 * every pixel. CellOf reads the sheet's height, so the layout has to be set before it is called.
 */
#include "game/ui/icon_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/math/vector.h"

namespace Korvane {
namespace {

using Engine::Vector2;
constexpr float kPi = 3.14159265358979f;
constexpr int kColumns = 6;
constexpr float kStroke = 4.0f;  // half of the 8 px stroke: round ends and corners come with it

// Signed distances in cell pixels (y up, origin at the cell's lower-left corner): negative inside.
using Shape = std::function<float(Vector2)>;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// The arguments are captured by value because the returned closure outlives this call.
Shape Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length(p - c) - r; };
}
// Covers halfWidth to either side of r: a radius of 44 with a half width of 4 fills from 40 to 48.
Shape Ring(Vector2 c, float r, float halfWidth) {
    return [=](Vector2 p) { return std::abs(Length(p - c) - r) - halfWidth; };
}
// A round-ended stroke from a to b.
Shape Line(Vector2 a, Vector2 b, float halfWidth = kStroke) {
    return [=](Vector2 p) {
        const Vector2 pa = p - a, ba = b - a;
        // The nearest point on the segment, as a fraction of its length. Clamping it to the ends
        // is what rounds them. The ends must differ, or this divides zero by zero.
        const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Length(pa - ba * h) - halfWidth;
    };
}
// The rounding is taken out of the box, so half stays the full half size. With half {12, 5} and
// radius 4, a point 12 to the right of the centre gives d = {4, -1} and a distance of 4 - 4 = 0,
// right on the edge.
Shape Box(Vector2 c, Vector2 half, float radius = 0.0f) {
    return [=](Vector2 p) {
        const Vector2 d{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
        const Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        // The middle term gives the depth inside. Without it the inside of a square-cornered box
        // would read 0, which paints at half coverage.
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}
// Any simple polygon, corners in order.
Shape Polygon(std::vector<Vector2> v, float rounding = 0.0f) {
    // Needs at least one corner, and neighbouring corners must differ because the edge length is
    // divided by. The rounding grows the outline outwards, unlike in Box, so corners are placed
    // that much further in.
    return [v = std::move(v), rounding](Vector2 p) {
        // Kept squared through the loop; the root is taken once at the end.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vector2 e = v[j] - v[i], w = p - v[i];
            const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            const Vector2 b = w - e * h;
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // The sign flips for each edge that a horizontal ray from p crosses, so an odd number
            // means inside. The corners may run in either direction.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - rounding;
    };
}
// The part of a ring between two angles (degrees, counter-clockwise from +x).
Shape Arc(Vector2 c, float r, float fromDeg, float toDeg, float halfWidth = kStroke) {
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        // atan2 gives -180 to 180 and the angle is only ever raised, so fromDeg should not lie
        // below -180. For an arc from 100 to 390, a point at 20 degrees becomes 380 and is on it,
        // while one at 50 becomes 410 and is off.
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        while (a < fromDeg) a += 360.0f;
        if (a <= toDeg) return std::abs(Length(d) - r) - halfWidth;
        auto end = [&](float deg) {
            const Vector2 q = c + Vector2{std::cos(deg * kPi / 180.0f), std::sin(deg * kPi / 180.0f)} * r;
            return Length(p - q) - halfWidth;
        };
        // Beside the arc the nearest part is one of its ends, which closes the stroke with a round
        // cap.
        return std::min(end(fromDeg), end(toDeg));
    };
}
Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vector2 p) {
        // An empty list leaves this far distance, so it covers nothing.
        float d = 1e9f;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}
Shape Minus(Shape a, Shape b) {
    // Inside the result means inside a and outside b, hence the negated distance.
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Shape Rotated(Shape s, Vector2 c, float deg) {
    // The sample point is turned back by deg, which makes the shape appear turned
    // counter-clockwise. A box centred at {64, 104} turned 90 degrees about {64, 64} shows up at
    // {24, 64}.
    const float r = -deg * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        return s(c + Vector2{cs * d.x - sn * d.y, sn * d.x + cs * d.y});
    };
}
Shape Star(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and alternates outer and inner corners; five points give ten corners,
        // 36 degrees apart.
        const float a = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return Polygon(std::move(v), 3.0f);
}

struct Layer {
    Shape shape;
    Engine::Color32 color;
};

const Engine::Color32 kWhite{255, 255, 255, 255};
const Engine::Color32 kGold{0xFF, 0xC8, 0x3D, 255};
const Engine::Color32 kGoldDark{0xC8, 0x8E, 0x1A, 255};

// Layers are listed bottom first. Coordinates are cell pixels with y up, as for the shapes.
std::vector<Layer> Paint(Icon icon) {
    const Vector2 c{64, 64};
    switch (icon) {
        case Icon::Coin:
            return {{Circle(c, 56), kGold},
                    {Ring(c, 44, 4), kGoldDark},
                    {Polygon({{64, 86}, {80, 64}, {64, 42}, {48, 64}}, 2), kGoldDark}};
        case Icon::Score:
            return {{Star(c, 58, 24, 5), kWhite}};
        case Icon::Clock:
            return {{Union({Ring(c, 48, kStroke + 2), Line(c, {64, 94}), Line(c, {86, 56}), Box({64, 118}, {12, 5}, 4)}), kWhite}};
        case Icon::Distance:
            return {{Union({Line({34, 14}, {34, 114}, 5),
                            Polygon({{38, 112}, {104, 100}, {90, 86}, {104, 72}, {38, 62}}, 2)}), kWhite}};
        case Icon::Lock:
            // The shackle's ends at y 72 sink into the body, whose top is at 74, so no gap shows.
            // The keyhole is cut from the body only.
            return {{Union({Arc({64, 72}, 26, 0, 180, 7), Minus(Box({64, 44}, {40, 30}, 8), Union({Circle({64, 50}, 8), Box({64, 36}, {3.5f, 12})}))}), kWhite}};
        case Icon::ArrowLeft:
            return {{Union({Line({80, 104}, {40, 64}, 8), Line({40, 64}, {80, 24}, 8)}), kWhite}};
        case Icon::ArrowRight:
            return {{Union({Line({48, 104}, {88, 64}, 8), Line({88, 64}, {48, 24}, 8)}), kWhite}};
        case Icon::Gas:
            return {{Minus(Box(c, {26, 56}, 10), Union({Box({64, 96}, {16, 3}), Box({64, 78}, {16, 3}), Box({64, 60}, {16, 3}),
                                                         Box({64, 42}, {16, 3}), Box({64, 24}, {16, 3})})), kWhite}};
        case Icon::Brake:
            return {{Minus(Box(c, {54, 36}, 12), Union({Box({64, 82}, {40, 3}), Box({64, 64}, {40, 3}), Box({64, 46}, {40, 3})})), kWhite}};
        case Icon::GearUp:
            return {{Union({Polygon({{64, 112}, {106, 64}, {22, 64}}, 4), Box({64, 36}, {16, 26}, 4)}), kWhite}};
        case Icon::GearDown:
            return {{Union({Polygon({{64, 16}, {22, 64}, {106, 64}}, 4), Box({64, 92}, {16, 26}, 4)}), kWhite}};
        case Icon::SteeringWheel:
            return {{Union({Ring(c, 50, 7), Circle(c, 13), Line(c, {16, 70}, 6), Line(c, {112, 70}, 6), Line(c, {64, 16}, 6)}), kWhite}};
        case Icon::Settings: {
            std::vector<Shape> teeth{Circle(c, 40)};
            // The teeth begin at 92 and the disc reaches 104, so they overlap it and merge into
            // one outline before the hole is cut.
            for (int i = 0; i < 8; ++i) teeth.push_back(Rotated(Box({64, 104}, {10, 12}, 3), c, static_cast<float>(i) * 45.0f));
            return {{Minus(Union(std::move(teeth)), Circle(c, 17)), kWhite}};
        }
        case Icon::Play:
            return {{Polygon({{40, 112}, {108, 64}, {40, 16}}, 6), kWhite}};
        case Icon::Pause:
            return {{Union({Box({42, 64}, {14, 46}, 6), Box({86, 64}, {14, 46}, 6)}), kWhite}};
        case Icon::Replay:
            return {{Union({Arc(c, 42, 100, 390, 8), Polygon({{28, 108}, {52, 80}, {60, 112}}, 2)}), kWhite}};
        case Icon::Trophy:
            return {{Union({Polygon({{30, 112}, {98, 112}, {92, 74}, {64, 56}, {36, 74}}, 6), Arc({30, 88}, 16, 90, 270, 5),
                            Arc({98, 88}, 16, -90, 90, 5), Box({64, 44}, {7, 14}), Box({64, 22}, {28, 8}, 4)}), kWhite}};
        case Icon::Video:
            return {{Union({Box({52, 64}, {38, 30}, 10), Polygon({{94, 64}, {120, 92}, {120, 36}}, 3)}), kWhite}};
        case Icon::Count:
            break;
    }
    return {};
}

}  // namespace

// Icons fill the sheet row by row: with six columns, index 7 lands in column 1 of row 1. The y
// returned is the cell's lower edge, counted up from the bottom of the sheet.
Engine::Rect IconSheet::CellOf(Icon icon) const {
    const int index = static_cast<int>(icon);
    const int column = index % kColumns, row = index / kColumns;
    // Row 0 of the icons is the top row of the sheet.
    return {static_cast<float>(column * kCell), static_cast<float>(height - (row + 1) * kCell), static_cast<float>(kCell),
            static_cast<float>(kCell)};
}

// Sets the size only and leaves the pixels alone, so cells can be located without painting.
IconSheet IconSheetLayout() {
    IconSheet sheet;
    // Rounds up so that a partly filled last row gets its space: 13 icons need (13 + 5) / 6 = 3
    // rows.
    const int rows = (static_cast<int>(Icon::Count) + kColumns - 1) / kColumns;
    sheet.width = kColumns * IconSheet::kCell;
    sheet.height = rows * IconSheet::kCell;
    return sheet;
}

IconSheet BuildIconSheet() {
    IconSheet sheet = IconSheetLayout();
    const int count = static_cast<int>(Icon::Count);
    // Starts fully transparent, so the first layer on a pixel keeps its own colour.
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), Engine::Color32{255, 255, 255, 0});
    for (int i = 0; i < count; ++i) {
        const Engine::Rect cell = sheet.CellOf(static_cast<Icon>(i));
        const std::vector<Layer> layers = Paint(static_cast<Icon>(i));
        for (int y = 0; y < IconSheet::kCell; ++y) {
            for (int x = 0; x < IconSheet::kCell; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                Engine::Color32& out = sheet.pixels[static_cast<size_t>(static_cast<int>(cell.y) + y) * static_cast<size_t>(sheet.width) +
                                                    static_cast<size_t>(static_cast<int>(cell.x) + x)];
                // Layers paint over each other; a pixel's coverage is its distance across the edge.
                for (const Layer& layer : layers) {
                    // The edge is blended over one pixel: a distance of -0.25 gives 0.75, the
                    // outline itself 0.5, and half a pixel outside gives 0.
                    const float coverage = std::clamp(0.5f - layer.shape(p), 0.0f, 1.0f);
                    if (coverage <= 0.0f) continue;
                    // What still shows of the pixel below. Half coverage over an opaque pixel
                    // leaves 0.5 and an alpha of 1; over an empty one it leaves 0 and an alpha of
                    // 0.5.
                    const float a = coverage, under = static_cast<float>(out.a) / 255.0f * (1.0f - a);
                    const float alpha = a + under;
                    auto mix = [&](std::uint8_t top, std::uint8_t bottom) {
                        // Dividing by the combined alpha keeps the colours unmultiplied, so a
                        // half-covered edge is not darkened.
                        return static_cast<std::uint8_t>(std::lround((top * a + bottom * under) / std::max(alpha, 1e-6f)));
                    };
                    // The braces are evaluated in full before the assignment, so every channel
                    // still reads the old pixel.
                    out = {mix(layer.color.r, out.r), mix(layer.color.g, out.g), mix(layer.color.b, out.b),
                           static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
                }
            }
        }
    }
    return sheet;
}

}  // namespace Korvane
