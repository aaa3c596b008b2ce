/*
 * Turns a kind name and a set of dimensions into the list of parts a traffic body is drawn from.
 * Shape picks the builder: car-like kinds go through Car, which lofts a body with CarBody and
 * falls back to plain boxes when the size does not suit it, while the larger vehicles are stacked
 * from Span boxes. Taxi and police lower the saloon body first and put their fittings in the
 * height they freed. Nothing is kept between calls, and the builders share Clearance with
 * LampHeight, so the lamps follow the same underside as the body.
 */
#include "game/content/traffic_body_shapes.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "game/content/car_body.h"

namespace Korvane::TrafficBodies {
namespace {

using Engine::Vector3;

// A new kind needs an entry here and a branch in Shape; with only the entry it would pass the
// check and be drawn as a saloon.
constexpr std::array<const char*, 9> kKinds = {"saloon", "hatchback", "estate", "van", "pickup", "lorry", "bus", "taxi", "police"};

// A wheel radius of 0.32 gives 0.176 m; below a radius of about 0.27 the 0.15 m floor takes over.
float Clearance(const Dimensions& d) { return std::max(0.15f, d.wheelRadius * 0.55f); }

// A box spanning [bottom, top] in height and [rear, front] along the car.
Part Span(std::string name, float width, float bottom, float top, float rear, float front, Finish finish) {
    // Each size is the difference of a pair and each centre its midpoint: bottom 0.2 and top 0.8
    // give a height of 0.6 centred at 0.5. x stays 0, so a builder that wants an off-centre box
    // moves center.x afterwards. The null mesh marks a plain box.
    return {std::move(name), {width, top - bottom, front - rear}, {0, (bottom + top) * 0.5f, (rear + front) * 0.5f}, finish, nullptr};
}

// Where the glass runs on a car-like body, as shares of the length from the rear: the foot of the rear
// window, the back and the front of the roof, the foot of the windscreen.
struct Glasshouse {
    // The shares rise from rear to front. On a 4.5 m saloon, 0.18 puts the foot of the rear window
    // at -2.25 + 0.81 = -1.44 and 0.7 puts the foot of the windscreen at 0.9.
    float rearWindow, roofRear, roofFront, windscreen;
};
constexpr Glasshouse kSaloon{0.18f, 0.3f, 0.58f, 0.7f};
constexpr Glasshouse kHatchback{0.05f, 0.12f, 0.56f, 0.68f};
constexpr Glasshouse kEstate{0.03f, 0.07f, 0.58f, 0.7f};

Finish FromBody(CarBody::Finish finish) {
    switch (finish) {
        case CarBody::Finish::Paint: return Finish::Paint;
        case CarBody::Finish::Glass: return Finish::Glass;
        case CarBody::Finish::Plate: return Finish::Plate;
        // Any body finish without a case of its own is drawn as trim.
        default: return Finish::Trim;
    }
}

// A box-built car for sizes the lofted body cannot take.
std::vector<Part> BoxCar(const Dimensions& d, const Glasshouse& g) {
    const float c = Clearance(d);
    // Half the height above the clearance is lower body, and the top 18% of what remains is roof.
    // At the default size the lower body runs from 0.176 to 0.838, the glass to about 1.381 and
    // the roof to 1.5.
    const float lowerTop = c + (d.height - c) * 0.5f;
    const float roofBottom = d.height - (d.height - lowerTop) * 0.18f;
    const float half = d.length * 0.5f;
    // The cabin is a plain box with upright ends, so it needs only two of the four shares: the
    // back of the roof and the foot of the windscreen.
    const float rear = -half + d.length * g.roofRear;
    const float front = -half + d.length * g.windscreen;
    return {
        Span("body", d.width, c, lowerTop, -half, half, Finish::Paint),
        Span("cabin", d.width * 0.86f, lowerTop, roofBottom, rear, front, Finish::Glass),
        Span("roof", d.width * 0.86f, roofBottom, d.height, rear + 0.05f, front - 0.05f, Finish::Paint),
        Span("bumpers", d.width * 1.02f, c, c + 0.14f, -half - 0.04f, half + 0.04f, Finish::Trim),
    };
}

// A car-like body lofted the way the player's cars are, in a plainer trim: no lamps (the traffic builder
// adds its own), no extras, fewer cross-sections.
std::vector<Part> Car(const Dimensions& d, const Glasshouse& g) {
    CarBody::Shape shape;
    shape.length = d.length;
    shape.width = d.width;
    shape.height = d.height;
    shape.clearance = Clearance(d);
    shape.wheelRadius = d.wheelRadius;
    shape.frontAxle = d.frontAxle;
    // Dimensions holds both axle distances as positive lengths; here the rear one becomes a
    // position behind the middle, hence the sign.
    shape.rearAxle = -d.rearAxle;
    // The heights below are given for a 1.45 m car and scaled, so a taller model keeps its
    // proportions: at 1.5 m, k is about 1.034 and the bonnet sits at about 0.89.
    const float k = d.height / 1.45f;
    shape.nose = 0.72f * k;
    shape.bonnet = 0.86f * k;
    shape.deck = 0.9f * k;
    shape.tail = 0.88f * k;
    shape.rearWindow = g.rearWindow;
    shape.roofRear = g.roofRear;
    shape.roofFront = g.roofFront;
    shape.windscreen = g.windscreen;
    shape.squareness = 4.5f;
    shape.tumblehome = 0.8f;
    shape.taper = 0.06f;
    shape.stations = 40;
    shape.ringPoints = 20;
    // Any message from Check means the loft cannot take this size, so the test has to come before
    // Build.
    if (!CarBody::Check(shape).empty()) return BoxCar(d, g);
    std::vector<Part> parts;
    for (CarBody::Part& part : CarBody::Build(shape)) {
        // Parts are kept by exact name; one that CarBody calls something else is dropped without a
        // message.
        static const char* const kKept[] = {"body", "underbody", "cabin", "roof", "window_line", "mirror", "front_plate", "rear_plate"};
        if (std::none_of(std::begin(kKept), std::end(kKept), [&](const char* name) { return part.name == name; })) continue;
        // The builder centres its blocks on their own origin; a traffic part lives in car space.
        Engine::Mesh& mesh = *part.mesh;
        // The vertices move in place, so the bounds must be recalculated before size and center
        // are read from them. It also relies on Build handing out fresh meshes, since a reused one
        // would be shifted again.
        for (Vector3& v : mesh.vertices) v += part.position;
        mesh.RecalculateBounds();
        Part piece{part.name, mesh.bounds().size(), mesh.bounds().center, FromBody(part.finish), part.mesh};
        parts.push_back(std::move(piece));
    }
    return parts;
}

std::vector<Part> Van(const Dimensions& d) {
    const float c = Clearance(d);
    const float half = d.length * 0.5f;
    // For a van 5 m long and 2 m high with 0.32 m wheels, the bonnet ends at about 0.94, the glass
    // runs from about 1.21 to 1.79, and the box stops at z = 1.7, leaving 0.8 m of nose.
    const float bonnetTop = c + (d.height - c) * 0.42f;
    const float noseRear = half - d.length * 0.16f;
    const float windowBottom = bonnetTop + (d.height - bonnetTop) * 0.25f;
    const float windowTop = bonnetTop + (d.height - bonnetTop) * 0.8f;
    // The side windows are one box across the whole van, 1% wider than the body, so the glass
    // shows on both flanks instead of being buried in the paint.
    return {
        Span("body", d.width, c, bonnetTop, -half, half, Finish::Paint),
        Span("box", d.width, bonnetTop, d.height, -half, noseRear, Finish::Paint),
        Span("windscreen", d.width * 0.9f, windowBottom, windowTop, noseRear, noseRear + 0.06f, Finish::Glass),
        Span("side windows", d.width * 1.01f, windowBottom, windowTop, noseRear - d.length * 0.22f, noseRear - 0.05f, Finish::Glass),
        Span("bumpers", d.width * 1.02f, c, c + 0.16f, -half - 0.04f, half + 0.04f, Finish::Trim),
    };
}

std::vector<Part> Pickup(const Dimensions& d) {
    const float c = Clearance(d);
    const float half = d.length * 0.5f;
    const float bedTop = c + (d.height - c) * 0.5f;
    const float cabRear = -half + d.length * 0.42f;
    const float cabFront = -half + d.length * 0.75f;
    const float windowBottom = bedTop + (d.height - bedTop) * 0.2f;
    const float wall = 0.08f;
    const float wallTop = bedTop + 0.32f;
    // Half a wall in from the side keeps the outer faces flush with the body: at 1.8 m wide the
    // walls are centred at 0.86 and end at 0.9.
    const float sideX = d.width * 0.5f - wall * 0.5f;
    Part left = Span("bed wall", wall, bedTop, wallTop, -half, cabRear, Finish::Paint);
    left.center.x = -sideX;
    Part right = left;
    right.center.x = sideX;
    // The window box is slightly wider than the cab and reaches 2 cm past its front but stops 10
    // cm short of its back, so glass shows at the sides and the front only.
    return {
        Span("body", d.width, c, bedTop, -half, half, Finish::Paint),
        Span("cab", d.width * 0.94f, bedTop, d.height, cabRear, cabFront, Finish::Paint),
        Span("cab windows", d.width * 0.96f, windowBottom, d.height - 0.08f, cabRear + 0.1f, cabFront + 0.02f, Finish::Glass),
        left,
        right,
        Span("tailgate", d.width, bedTop, wallTop, -half, -half + wall, Finish::Paint),
        Span("bumpers", d.width * 1.02f, c, c + 0.16f, -half - 0.04f, half + 0.04f, Finish::Trim),
    };
}

std::vector<Part> Lorry(const Dimensions& d) {
    const float c = Clearance(d);
    const float half = d.length * 0.5f;
    const float cabRear = half - d.length * 0.2f;
    const float cabTop = d.height * 0.82f;
    const float chassisTop = c + 0.35f;
    const float windowBottom = c + (cabTop - c) * 0.55f;
    // The cargo box ends 0.25 m behind the cab, which leaves a visible gap. The box itself is
    // trim; the model's colour reaches it through the slightly wider panel, inset 0.3 m from the
    // box's edges.
    return {
        Span("chassis", d.width * 0.8f, c, chassisTop, -half, half, Finish::Trim),
        Span("cab", d.width, chassisTop, cabTop, cabRear, half, Finish::Paint),
        Span("windscreen", d.width * 0.92f, windowBottom, cabTop - 0.12f, half, half + 0.05f, Finish::Glass),
        Span("cargo box", d.width, chassisTop, d.height, -half, cabRear - 0.25f, Finish::Trim),
        Span("cargo panel", d.width * 1.01f, chassisTop + 0.3f, d.height - 0.3f, -half + 0.3f, cabRear - 0.55f, Finish::Paint),
        Span("bumpers", d.width * 1.02f, c, c + 0.22f, -half - 0.05f, half + 0.05f, Finish::Trim),
    };
}

std::vector<Part> Bus(const Dimensions& d) {
    const float c = Clearance(d);
    const float half = d.length * 0.5f;
    const float windowBottom = c + (d.height - c) * 0.45f;
    const float windowTop = d.height - 0.25f;
    return {
        Span("body", d.width, c, d.height, -half, half, Finish::Paint),
        Span("windows", d.width * 1.01f, windowBottom, windowTop, -half + 0.4f, half - 0.6f, Finish::Glass),
        Span("windscreen", d.width * 0.92f, c + (d.height - c) * 0.3f, windowTop, half, half + 0.05f, Finish::Glass),
        Span("bumpers", d.width * 1.02f, c, c + 0.22f, -half - 0.05f, half + 0.05f, Finish::Trim),
    };
}

std::vector<Part> Estate(const Dimensions& d) {
    std::vector<Part> parts = Car(d, kEstate);
    const float half = d.length * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The rails stand on top of the roof, from d.height up to 5 cm above it, unlike the taxi
        // and police fittings, which stay within the height.
        Part rail = Span("roof rail", 0.05f, d.height, d.height + 0.05f, -half + d.length * 0.1f, -half + d.length * 0.62f, Finish::Trim);
        rail.center.x = side * d.width * 0.36f;
        parts.push_back(rail);
    }
    return parts;
}

// A saloon under a roof fitting of `fitting` metres, all within the model's height.
std::vector<Part> RoofFitted(const Dimensions& d, float fitting, const std::vector<Part>& roofParts) {
    Dimensions body = d;
    // A 1.5 m taxi gets a 1.34 m body, and its sign fills 1.34 to 1.5. The fittings are appended,
    // so the main body stays first in the list.
    body.height = d.height - fitting;
    std::vector<Part> parts = Car(body, kSaloon);
    parts.insert(parts.end(), roofParts.begin(), roofParts.end());
    return parts;
}

std::vector<Part> Taxi(const Dimensions& d) {
    const float fitting = 0.16f;
    const float roof = d.height - fitting;
    // 47% of the length from the rear lies on the saloon's roof, which runs from 30% to 58%. On a
    // 4.5 m car the sign is centred at z = -0.135.
    const float middle = -d.length * 0.5f + d.length * 0.47f;
    std::vector<Part> sign{Span("roof sign", 0.62f, roof, d.height, middle - 0.13f, middle + 0.13f, Finish::Sign)};
    return RoofFitted(d, fitting, sign);
}

std::vector<Part> Police(const Dimensions& d) {
    const float fitting = 0.11f;
    const float roof = d.height - fitting;
    const float middle = -d.length * 0.5f + d.length * 0.5f;
    Part blue = Span("beacon", 0.5f, roof, d.height, middle - 0.12f, middle + 0.12f, Finish::BeaconBlue);
    // Each beacon is 0.5 m wide, so centres at 0.26 either side leave a 2 cm gap between blue and
    // red.
    blue.center.x = -0.26f;
    Part red = blue;
    red.finish = Finish::BeaconRed;
    red.center.x = 0.26f;
    const float c = Clearance(d);
    const float bandBottom = c + (roof - c) * 0.3f;
    // The band runs along the flanks between the wheel arches.
    const float arch = d.wheelRadius + 0.12f;
    // With the default axles and wheels the band runs from z = -0.86 to 0.86, that is 1.3 less the
    // 0.44 of an arch. Its height is worked out from the lowered roof, so it fits the body really
    // drawn.
    std::vector<Part> fittings{blue, red,
                               Span("band", d.width * 1.01f, bandBottom, bandBottom + 0.12f, -d.rearAxle + arch, d.frontAxle - arch, Finish::Accent)};
    return RoofFitted(d, fitting, fittings);
}

}  // namespace

bool IsKnownKind(const std::string& kind) { return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end(); }

std::vector<Part> Shape(const std::string& kind, const Dimensions& d) {
    if (kind == "hatchback") return Car(d, kHatchback);
    if (kind == "estate") return Estate(d);
    if (kind == "taxi") return Taxi(d);
    if (kind == "police") return Police(d);
    if (kind == "van") return Van(d);
    if (kind == "pickup") return Pickup(d);
    if (kind == "lorry") return Lorry(d);
    if (kind == "bus") return Bus(d);
    // Reached by "saloon" and by any name without a branch, so callers check IsKnownKind first.
    return Car(d, kSaloon);
}

float LampHeight(const Dimensions& d) {
    const float c = Clearance(d);
    // The lamps sit 30% up the body but at most 0.45 m above the clearance. The default car gets
    // about 0.57 m; a 3 m vehicle on the same wheels hits the cap, at about 0.63 m.
    return c + std::min(0.45f, (d.height - c) * 0.3f);
}

}  // namespace Korvane::TrafficBodies
