/*
 * Turns a Shape into the named, positioned meshes that make up a car body. Profile works out the
 * cross-section of the lower body and of the cabin at a fraction t along the car; the Add
 * functions sample it at a run of stations and loft the sections into skins, or ask it where a box
 * should sit. Sizes are in metres. The pieces gather in one parts vector, and the code that
 * assembles the car tells them apart by name, finish and role, so the name strings matter outside
 * this code. Check vets a shape, and Build relies on that having been done.
 */
#include "game/content/car_body.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/content/car_meshes.h"
#include "game/content/mesh_shapes.h"

namespace Korvane::CarBody {

namespace {

using Engine::Vector3;
using MeshShapes::Section;

// The lower body leans in from its widest point to the belt line, so the car reads wider at the wheels.
constexpr float kShoulder = 0.09f;
// The ends are rounded over this length, so they catch the light like a bevel.
constexpr float kEndRound = 0.11f;
// Air between tyre and arch: the arch radius is the wheel radius plus this, 0.33 + 0.06 = 0.39 for
// the default wheel.
constexpr float kArchGap = 0.06f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Smoothstep: the slope is zero at both ends, so surfaces blended with it meet without a crease.
// Ease(0.25) = 0.0625 * 2.5 = 0.156.
float Ease(float u) {
    u = Clamp01(u);
    return u * u * (3.0f - 2.0f * u);
}

// Eases between the (t, value) keys, which run in rising t.
float Through(const std::vector<std::pair<float, float>>& keys, float t) {
    // The key list must not be empty. Outside its range the end values hold, so nothing is
    // extrapolated.
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto [t0, v0] = keys[i - 1];
            const auto [t1, v1] = keys[i];
            // The curve levels out at each key. Halfway from 0.9 to 0.75 it gives 0.825. The t1 >
            // t0 test keeps two keys at the same t from dividing by zero.
            return v0 + (v1 - v0) * Ease(t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
        }
    return keys.back().second;
}

// The half-width of a section's outline at height y (0 above or below it).
float OutlineHalfWidth(const Section& s, float y, float squareness) {
    // A section without height has no outline; leaving here also keeps the next line from dividing
    // by zero.
    if (s.top <= s.bottom) return 0.0f;
    const float f = (y - s.bottom) / (s.top - s.bottom);
    const float py = std::abs(2.0f * f - 1.0f);
    if (py >= 1.0f) return 0.0f;
    // The outline is a superellipse: px^n + py^n = 1, with py 0 at mid-height and 1 at the top and
    // bottom edge. With n = 4 and y three quarters of the way up, py = 0.5 and px = 0.9375^0.25 =
    // 0.984, which then scales the width interpolated between foot and top.
    const float px = std::pow(1.0f - std::pow(py, squareness), 1.0f / squareness);
    return px * (s.bottomHalfWidth + (s.topHalfWidth - s.bottomHalfWidth) * f);
}

class Profile {
public:
    // Keeps a reference, not a copy, so the shape has to outlive the profile.
    explicit Profile(const Shape& shape) : s(shape) {}

    float Z(float t) const { return -s.length * 0.5f + t * s.length; }
    // The inverse of Z, for callers that start from a position in car space. With a length of 4.2,
    // z = -2.1 gives 0 and z = 2.1 gives 1.
    float T(float z) const { return (z + s.length * 0.5f) / s.length; }
    float ArchRadius() const { return s.wheelRadius + kArchGap; }
    // The cabin is a little rounder than the body. The clamp holds the exponent between 2.5 and 5
    // whatever the shape asks for; the default 4 gives 3.2.
    float CabinSquareness() const { return std::clamp(s.squareness * 0.8f, 2.5f, 5.0f); }

    float Belt(float t) const {
        return Through({{0.0f, s.tail}, {s.rearWindow, s.deck}, {s.windscreen, s.bonnet}, {1.0f, s.nose}}, t);
    }
    // The roof line over the cabin, from the foot of the rear window to the foot of the windscreen.
    float Roof(float t) const {
        // The crown adds up to 2 cm, zero at both ends of the roof and full at its middle. The
        // roof keys sit 2 cm below s.height, so the peak comes out at exactly s.height: 1.38 +
        // 0.02 = 1.4.
        const float crown = 0.02f * Ease((t - s.roofRear) / std::max(0.01f, (s.roofFront - s.roofRear) * 0.5f)) *
                            Ease((s.roofFront - t) / std::max(0.01f, (s.roofFront - s.roofRear) * 0.5f));
        return Through({{s.rearWindow, s.deck}, {s.roofRear, s.height - 0.02f}, {s.roofFront, s.height - 0.02f}, {s.windscreen, s.bonnet}}, t) +
               crown;
    }
    // 0 along the middle of the car, rising to 1 at the very ends.
    float EndRound(float t) const {
        const float d = std::min(t, 1.0f - t) * s.length;
        if (d >= kEndRound) return 0.0f;
        // A quarter circle rather than a straight bevel: steep at the very end, flat where it
        // joins the body. Halfway in, u = 0.5 and the result is 1 - sqrt(0.75) = 0.134.
        const float u = 1.0f - d / kEndRound;
        return 1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u));
    }
    float HalfWidth(float t) const {
        const float z = Z(t);
        // The hip bulge is full at the rear axle and gone at the arch radius plus 0.5 m away from
        // it.
        const float hips = s.hips * Ease(1.0f - std::abs(z - s.rearAxle) / (ArchRadius() + 0.5f));
        // The tail narrows behind the rear wheels, so the tyres stand out either side of it from behind.
        const float tail = 0.1f * Ease((s.rearAxle - ArchRadius() * 0.6f - z) / 0.35f);
        // The fourth power leaves the middle nearly straight and puts the taper at the ends: at t
        // = 0.25 only 1/16 of it applies. A default car is 0.9 * 0.92 - 0.1 - 0.05 = 0.678 half
        // wide at the rear edge and 0.778 at the front.
        return s.width * 0.5f * (1.0f - s.taper * std::pow(std::abs(2.0f * t - 1.0f), 4.0f)) + hips - tail - 0.05f * EndRound(t);
    }

    Section Lower(float t) const {
        const float z = Z(t);
        const float round = EndRound(t);
        float top = Belt(t) - 0.06f * round;
        const float r = ArchRadius();
        // The overhangs lift towards the ends, the rear most, so the tyres show under the bumpers from behind.
        const float rearLift = Ease((s.rearAxle - r * 0.7f - z) / 0.35f);
        // The lift runs from the front edge of the arch to the nose. The 0.1 floor keeps the
        // divisor positive when the front overhang is very short or absent.
        const float frontLift = Ease((z - s.frontAxle - r) / std::max(0.1f, s.length * 0.5f - s.frontAxle - r));
        float bottom = s.clearance + 0.04f * round + 0.17f * rearLift + 0.06f * frontLift;
        for (float axle : {s.frontAxle, s.rearAxle}) {
            const float dz = std::abs(z - axle);
            // A fender swells over each wheel where the belt line runs low.
            const float fender = s.wheelRadius + r + 0.025f;
            // The fender target is the top of the arch plus 2.5 cm, 0.33 + 0.39 + 0.025 = 0.745 by
            // default. It only raises the belt line, fading out 0.2 m beyond the arch.
            if (top < fender) top += (fender - top) * Ease(1.0f - dz / (r + 0.2f));
            // Cuts the wheel arch by raising the underside along a circle around the axle: 0.33 +
            // 0.39 = 0.72 right above it, down to axle height at the arch's edge. The max keeps a
            // sill that is already higher.
            if (dz < r) bottom = std::max(bottom, s.wheelRadius + std::sqrt(r * r - dz * dz));
        }
        // Leaves at least 10 cm of panel over the arch, so a section can never turn upside down.
        // This has to follow both the fender and the arch, which move top and bottom.
        bottom = std::min(bottom, top - 0.1f);
        const float half = HalfWidth(t);
        // Widest at the middle of the flank, leaning in towards the belt line.
        // The rear bumper tucks in at its foot, clear of the tyres.
        return {z, half + kShoulder * 0.4f - 0.16f * rearLift, half - kShoulder * 0.6f, bottom, top};
    }

    Section Cabin(float t) const {
        // The cabin starts 10 cm below the belt line, sunk into the body so that no gap shows
        // where they meet.
        const Section lower = Lower(t);
        const float belt = Belt(t);
        const float bottom = belt - 0.1f;
        // The foot also stays 1 cm inside the body's own outline at that height; otherwise wide
        // glass would poke out through the flanks.
        const float foot = std::min(s.cabinWidth * (HalfWidth(t) - kShoulder), OutlineHalfWidth(lower, bottom, s.squareness) - 0.01f);
        // At the foot of either window the roof line meets the belt line. The 1.2 cm minimum keeps
        // the glass just above the paint there.
        return {Z(t), foot, foot * s.tumblehome, bottom, std::max(Roof(t), belt + 0.012f)};
    }

    const Shape& s;
};

// Returns count + 1 evenly spaced values with both ends included, so 72 gives 73 stations. The
// count must be positive.
std::vector<float> Stations(float from, float to, int count) {
    std::vector<float> t;
    for (int i = 0; i <= count; ++i) t.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(count));
    return t;
}

bool Has(const Shape& s, const std::string& extra) { return std::find(s.extras.begin(), s.extras.end(), extra) != s.extras.end(); }

Part Piece(std::string name, std::shared_ptr<Engine::Mesh> mesh, Finish finish, Role role = Role::Part, Vector3 position = {}) {
    return {std::move(name), std::move(mesh), finish, role, position};
}

// A flat box centred on its own origin, placed at `position`.
Part Block(std::string name, Vector3 size, Vector3 position, Finish finish, Role role = Role::Part) {
    // The box is made while name still holds its text; the next line moves it away.
    auto mesh = CarMeshes::Box(name, size);
    return Piece(std::move(name), std::move(mesh), finish, role, position);
}

// Builds a box from three half-axes, which need not line up with the car or with each other, so it
// can lean. The centre goes into the vertices themselves, so such a part keeps its position at the
// origin.
std::shared_ptr<Engine::Mesh> Slanted(const std::string& name, Vector3 center, Vector3 halfX, Vector3 halfY, Vector3 halfZ) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = name;
    MeshShapes::AddBox(*mesh, center, halfX, halfY, halfZ);
    MeshShapes::Finish(*mesh);
    return mesh;
}

void AddLowerBody(const Profile& p, std::vector<Part>& parts) {
    std::vector<float> t = Stations(0.0f, 1.0f, std::max(8, p.s.stations));
    // Extra stations inside the rounded ends. The 72 regular steps of a 4.2 m car are 5.8 cm
    // apart, too coarse to follow a curve only 11 cm long.
    for (float d : {0.012f, 0.035f, 0.065f}) {
        t.push_back(d / p.s.length);
        t.push_back(1.0f - d / p.s.length);
    }
    // The extra stations were appended out of order; sorting makes the sections run from rear to
    // front.
    std::sort(t.begin(), t.end());
    std::vector<Section> sections;
    for (float v : t) sections.push_back(p.Lower(v));
    parts.push_back(Piece("body", MeshShapes::Loft("body", sections, p.s.squareness, p.s.ringPoints), Finish::Paint, Role::Body));

    // Dark underside seen through the arches and under the bumpers.
    const float r = p.ArchRadius();
    const float top = p.s.wheelRadius + r * 0.7f;
    const float bottom = p.s.clearance + 0.04f;
    // Reaches 5 cm beyond both arches and, being 28 cm narrower than the body on each side, stays
    // inside the skin.
    const float length = p.s.frontAxle - p.s.rearAxle + 2.0f * (r + 0.05f);
    parts.push_back(Block("underbody", {p.s.width - 0.56f, top - bottom, length},
                          {0, (top + bottom) * 0.5f, (p.s.frontAxle + p.s.rearAxle) * 0.5f}, Finish::Trim));
}

void AddCabin(const Profile& p, std::vector<Part>& parts) {
    const Shape& s = p.s;
    std::vector<Section> glass;
    // Keeps the cabin's detail in step with the body's: 72 stations give 30, 48 give 20.
    // Multiplying before dividing matters, since 30 / 72 alone would be 0 in integers.
    const int cabinStations = std::max(6, s.stations * 30 / 72);
    for (float t : Stations(s.rearWindow, s.windscreen, cabinStations)) glass.push_back(p.Cabin(t));
    parts.push_back(Piece("cabin", MeshShapes::Loft("cabin", glass, p.CabinSquareness(), s.ringPoints), Finish::Glass));

    // A painted roof over the glass, leaving the windscreen, the side windows and the rear window dark.
    std::vector<Section> roof;
    // The paint laps a little past the roof at both ends but stops short of the feet of the
    // windows. By default it runs from 0.265 to 0.615.
    const float from = std::max(s.rearWindow + 0.01f, s.roofRear - 0.035f);
    const float to = std::min(s.windscreen - 0.01f, s.roofFront + 0.035f);
    for (float t : Stations(from, to, std::max(4, cabinStations / 2))) {
        const Section g = p.Cabin(t);
        const float foot = g.top - 0.05f;
        // Measured on the glass at the panel's lower edge, then 1 cm wider; with the 1.4 cm on top
        // the paint stands clear of the glass and the two surfaces do not flicker.
        const float half = OutlineHalfWidth(g, foot, p.CabinSquareness()) + 0.01f;
        roof.push_back({g.z, half, half * 0.78f, foot, g.top + 0.014f});
    }
    parts.push_back(Piece("roof", MeshShapes::Loft("roof", roof, 4.0f, s.ringPoints), Finish::Paint));

    // The light edge along the foot of the glass.
    std::vector<Section> line;
    for (float t : Stations(s.rearWindow, s.windscreen, cabinStations)) {
        const Section g = p.Cabin(t);
        const float belt = p.Belt(t);
        // Near the feet of the windows the glass barely rises above the belt, so there is nothing
        // for the trim to run along.
        if (g.top < belt + 0.05f) continue;
        const float low = belt - 0.02f, high = belt + 0.018f;
        line.push_back({g.z, OutlineHalfWidth(g, low, p.CabinSquareness()) + 0.007f, OutlineHalfWidth(g, high, p.CabinSquareness()) + 0.007f,
                        low, high});
    }
    // A loft needs two sections to span, and the test above may have dropped too many.
    if (line.size() >= 2) parts.push_back(Piece("window_line", MeshShapes::Loft("window line", line, 6.0f, 20), Finish::Chrome));

    const float tm = s.windscreen - 0.03f;
    const float mx = p.Cabin(tm).bottomHalfWidth + 0.05f;
    for (float side : {-1.0f, 1.0f})
        parts.push_back(Block("mirror", {0.12f, 0.08f, 0.13f}, {side * mx, p.Belt(tm) + 0.09f, p.Z(tm)}, Finish::Paint));
}

// Lamps, signals, plates, grille and exhaust on the two end faces.
void AddEnds(const Profile& p, std::vector<Part>& parts) {
    const Shape& s = p.s;
    const Section front = p.Lower(1.0f), rear = p.Lower(0.0f);
    const float hf = front.topHalfWidth + kShoulder * 0.3f, hr = rear.topHalfWidth + kShoulder * 0.3f;
    const float zf = s.length * 0.5f, zr = -s.length * 0.5f;

    const float lampY = front.top - 0.1f;
    for (float side : {-1.0f, 1.0f}) parts.push_back(Block("head_lamp", {0.3f, 0.085f, 0.04f}, {side * (hf - 0.3f), lampY, zf + 0.005f}, Finish::HeadLamp));
    // Fills the space between the head lamps with a 3 cm gap on each side: the lamps' inner edges
    // lie at hf - 0.45, the grille's at hf - 0.48. The 0.2 minimum covers a very narrow nose.
    parts.push_back(Block("grille", {std::max(0.2f, 2.0f * (hf - 0.48f)), 0.1f, 0.03f}, {0, lampY - 0.02f, zf + 0.003f}, Finish::Trim));
    parts.push_back(Block("front_plate", {0.5f, 0.11f, 0.02f}, {0, front.bottom + (front.top - front.bottom) * 0.3f, zf + 0.008f}, Finish::Plate));

    const float tailY = rear.top - 0.1f;
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(Block("tail_lamp", {0.34f, 0.09f, 0.04f}, {side * (hr - 0.32f), tailY, zr - 0.005f}, Finish::TailLamp));
        // Sits over the tail lamp with its face 8 mm further out, so it covers the lamp when
        // shown.
        parts.push_back(Block("brake_light", {0.28f, 0.06f, 0.03f}, {side * (hr - 0.32f), tailY, zr - 0.018f}, Finish::BrakeLamp, Role::BrakeLight));
    }
    if (Has(s, "lightBar"))
        parts.push_back(Block("light_bar", {2.0f * (hr - 0.2f), 0.035f, 0.03f}, {0, tailY + 0.055f, zr - 0.004f}, Finish::TailLamp));
    // The high third brake lamp under the back of the roof.
    const float tb = s.roofRear - 0.015f;
    parts.push_back(Block("third_brake_light", {0.32f, 0.03f, 0.05f}, {0, p.Cabin(tb).top - 0.02f, p.Z(tb)}, Finish::BrakeLamp, Role::BrakeLight));
    parts.push_back(Block("rear_plate", {0.52f, 0.12f, 0.02f}, {0, rear.bottom + (rear.top - rear.bottom) * 0.36f, zr - 0.008f}, Finish::Plate));

    // Signals at the outer corners, front first, where the lamp code finds them by name.
    for (float z : {zf + 0.006f, zr - 0.006f}) {
        // The sign of z tells the two ends apart. The signals overlap the outer edge of the lamps
        // and stand 1 mm further out, which keeps them visible.
        const float half = z > 0 ? hf : hr;
        const float y = z > 0 ? lampY : tailY;
        parts.push_back(Block("left_turn_signal", {0.1f, 0.07f, 0.04f}, {-(half - 0.13f), y, z}, Finish::Signal, Role::LeftSignal));
        parts.push_back(Block("right_turn_signal", {0.1f, 0.07f, 0.04f}, {half - 0.13f, y, z}, Finish::Signal, Role::RightSignal));
    }
    // A single pipe goes on the left, since x runs to the right.
    const std::vector<float> pipes = Has(s, "twinExhaust") ? std::vector<float>{-hr * 0.45f, hr * 0.45f} : std::vector<float>{-hr * 0.5f};
    for (float x : pipes) parts.push_back(Block("exhaust", {0.1f, 0.075f, 0.14f}, {x, rear.bottom + 0.02f, zr + 0.03f}, Finish::Chrome));
}

void AddExtras(const Profile& p, std::vector<Part>& parts) {
    const Shape& s = p.s;
    const float zr = -s.length * 0.5f, zf = s.length * 0.5f;
    const Section front = p.Lower(1.0f), rear = p.Lower(0.0f);
    const float r = p.ArchRadius();
    if (Has(s, "roofSpoiler"))
        parts.push_back(Block("roof_spoiler", {s.width * 0.72f, 0.035f, 0.32f}, {0, s.height + 0.004f, p.Z(s.roofRear) - 0.1f}, Finish::Paint));
    if (Has(s, "wing")) {
        // Keeps the wing on the deck: never further forward than halfway to the foot of the rear
        // window.
        const float tw = std::min(0.08f, s.rearWindow * 0.5f);
        const float deck = p.Lower(tw).top;
        const float z = p.Z(tw);
        for (float side : {-1.0f, 1.0f}) {
            // The post's foot sinks 1 cm into the deck and its top ends inside the wing, so
            // neither joint shows a gap.
            parts.push_back(Block("wing_post", {0.04f, 0.3f, 0.08f}, {side * 0.45f, deck + 0.14f, z}, Finish::Trim));
            parts.push_back(Block("wing_plate", {0.02f, 0.14f, 0.38f}, {side * (s.width * 0.5f - 0.12f), deck + 0.3f, z}, Finish::Trim));
        }
        parts.push_back(Block("wing", {s.width - 0.24f, 0.035f, 0.34f}, {0, deck + 0.3f, z}, Finish::Trim));
    }
    if (Has(s, "lip")) parts.push_back(Block("lip", {2.0f * (rear.topHalfWidth - 0.04f), 0.04f, 0.16f}, {0, rear.top + 0.05f, zr + 0.08f}, Finish::Paint));
    if (Has(s, "fins")) {
        const float zEnd = p.Z(s.rearWindow) + 0.15f;
        const float length = zEnd - (zr + 0.1f);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (rear.topHalfWidth - 0.25f);
            const Vector3 center{x, p.Belt(0.05f) + 0.12f, (zEnd + zr + 0.1f) * 0.5f};
            // The upward half-axis also points backwards, so the fin's upper edge is swept to the
            // rear.
            parts.push_back(Piece("fin", Slanted("fin", center, {0.018f, 0, 0}, {0, 0.14f, -0.1f}, {0, 0, length * 0.5f}), Finish::Paint));
        }
    }
    if (Has(s, "scoop")) {
        const float t = (s.windscreen + 1.0f) * 0.5f;
        const float y = p.Belt(t);
        parts.push_back(Block("scoop", {0.55f, 0.09f, 0.7f}, {0, y + 0.02f, p.Z(t)}, Finish::Paint));
        parts.push_back(Block("scoop_mouth", {0.45f, 0.05f, 0.02f}, {0, y + 0.03f, p.Z(t) + 0.352f}, Finish::Trim));
    }
    if (Has(s, "roofRack")) {
        // The rails' tops and the bars' undersides meet at 5.5 cm above the roof, so a change to
        // one height needs the other.
        const float half = p.Cabin((s.roofRear + s.roofFront) * 0.5f).topHalfWidth;
        for (float t : {s.roofRear + 0.02f, s.roofFront - 0.02f})
            parts.push_back(Block("roof_bar", {2.0f * half, 0.03f, 0.05f}, {0, s.height + 0.07f, p.Z(t)}, Finish::Trim));
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Block("roof_rail", {0.035f, 0.05f, p.Z(s.roofFront) - p.Z(s.roofRear)},
                                  {side * half * 0.8f, s.height + 0.03f, p.Z((s.roofRear + s.roofFront) * 0.5f)}, Finish::Trim));
    }
    if (Has(s, "rallyLamps")) {
        const float half = front.topHalfWidth;
        for (float x : {-0.62f, -0.22f, 0.22f, 0.62f})
            parts.push_back(Block("rally_lamp", {0.14f, 0.14f, 0.05f}, {x * half, front.top - 0.26f, zf + 0.03f}, Finish::HeadLamp));
    }
    if (Has(s, "mudflaps"))
        for (float axle : {s.frontAxle, s.rearAxle})
            for (float side : {-1.0f, 1.0f})
                parts.push_back(Block("mudflap", {0.16f, 0.16f, 0.015f}, {side * (s.width * 0.5f - 0.14f), s.clearance + 0.08f, axle - r - 0.03f}, Finish::Trim));
    if (Has(s, "sideIntakes")) {
        // Ahead of the rear arch: the intake is 0.55 long, so its back edge stays 12.5 cm clear of
        // the wheel opening.
        const float z = s.rearAxle + r + 0.4f;
        const Section at = p.Lower(p.T(z));
        const float y = at.bottom + (at.top - at.bottom) * 0.55f;
        for (float side : {-1.0f, 1.0f})
            parts.push_back(Block("side_intake", {0.04f, 0.2f, 0.55f}, {side * (OutlineHalfWidth(at, y, s.squareness) - 0.012f), y, z}, Finish::Trim));
    }
    if (Has(s, "splitter")) parts.push_back(Block("splitter", {s.width - 0.22f, 0.03f, 0.2f}, {0, front.bottom + 0.01f, zf - 0.04f}, Finish::Trim));
    if (Has(s, "diffuser")) parts.push_back(Block("diffuser", {s.width - 0.6f, 0.1f, 0.22f}, {0, rear.bottom + 0.04f, zr + 0.08f}, Finish::Trim));
}

}  // namespace

// Check accepts exactly these names, and AddEnds and AddExtras look them up by the same text. A
// new extra needs both an entry here and a Has branch there.
const std::vector<std::string>& KnownExtras() {
    static const std::vector<std::string> kExtras{"roofSpoiler", "wing",      "lip",       "fins",       "scoop",    "roofRack",
                                                  "rallyLamps",  "mudflaps",  "sideIntakes", "splitter", "diffuser", "twinExhaust",
                                                  "lightBar"};
    return kExtras;
}

// Reports the first rule that fails, so a shape with several faults shows them one at a time.
std::string Check(const Shape& s) {
    if (s.length < 2.5f || s.width < 1.2f || s.height < 0.9f) return "\"length\", \"width\" and \"height\" must be at least 2.5, 1.2 and 0.9 m";
    // Written as a negated chain, so a NaN among these also fails. The strict order keeps the keys
    // in Belt and Roof rising.
    if (!(0.0f < s.rearWindow && s.rearWindow < s.roofRear && s.roofRear < s.roofFront && s.roofFront < s.windscreen && s.windscreen < 1.0f))
        return "\"rearWindow\" < \"roofRear\" < \"roofFront\" < \"windscreen\" must run from the rear (0) to the front (1)";
    // With the default height and clearance a belt height must lie between 0.38 and 1.2, which
    // leaves room for a body below and glass above.
    for (float belt : {s.nose, s.bonnet, s.deck, s.tail})
        if (belt <= s.clearance + 0.2f || belt >= s.height - 0.2f)
            return "the belt heights (\"nose\", \"bonnet\", \"deck\", \"tail\") must lie between the clearance + 0.2 m and the roof - 0.2 m";
    if (s.wheelRadius < 0.2f || s.wheelRadius > 0.5f) return "\"wheelRadius\" must lie between 0.2 and 0.5 m";
    if (s.cabinWidth <= 0.3f || s.cabinWidth > 1.0f || s.tumblehome <= 0.3f || s.tumblehome > 1.0f)
        return "\"cabinWidth\" and \"tumblehome\" must lie in (0.3, 1]";
    for (const std::string& extra : s.extras)
        if (std::find(KnownExtras().begin(), KnownExtras().end(), extra) == KnownExtras().end()) return "\"extras\" lists the unknown \"" + extra + "\"";
    return {};
}

// The lower body goes first because callers may count on it as the first part.
std::vector<Part> Build(const Shape& shape) {
    const Profile profile(shape);
    std::vector<Part> parts;
    AddLowerBody(profile, parts);
    AddCabin(profile, parts);
    AddEnds(profile, parts);
    AddExtras(profile, parts);
    return parts;
}

}  // namespace Korvane::CarBody
