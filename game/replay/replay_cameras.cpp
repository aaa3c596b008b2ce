/*
 * Works out where the replay cameras look from, given only the car's position and direction.
 * OrbitView computes its eye point afresh from angles that dragging changes, while TracksideView
 * keeps one spot between calls and picks another when the car has passed it or is too far away.
 * Both aim slightly above the car's position, through Looking.
 */
#include "game/replay/replay_cameras.h"

#include <algorithm>

namespace Korvane {
namespace {

constexpr float kAhead = 32.0f, kAside = 6.0f, kHeight = 1.6f;
// Once the car is this far past the spot, the camera moves on.
constexpr float kPassed = 12.0f;
const Engine::Vector3 kLookHeight{0, 0.8f, 0};

Engine::Renderer::ViewPose Looking(Engine::Vector3 from, Engine::Vector3 at) {
    // Eye and target at the same point give no direction to look in, so forward stands in.
    const Engine::Vector3 dir = at - from;
    return {from, Engine::Quaternion::LookRotation(dir.SqrMagnitude() > 1e-6f ? dir : Engine::Vector3::forward())};
}

}  // namespace

const char* ReplayCameraName(ReplayCamera camera) {
    switch (camera) {
        case ReplayCamera::Chase: return "Chase";
        case ReplayCamera::Orbit: return "Orbit";
        case ReplayCamera::Trackside: return "Trackside";
        case ReplayCamera::Count: break;
    }
    return "";
}

void OrbitView::Drag(Engine::Vector2 canvasDelta) {
    yaw += canvasDelta.x * 0.25f;
    pitch = std::clamp(pitch - canvasDelta.y * 0.2f, 3.0f, 75.0f);
}

Engine::Renderer::ViewPose OrbitView::Around(Engine::Vector3 car, float carHeading) const {
    const Engine::Vector3 target = car + kLookHeight;
    const Engine::Vector3 offset = Engine::Quaternion::Euler(pitch, carHeading + yaw, 0) * Engine::Vector3{0, 0, -distance};
    return Looking(target + offset, target);
}

Engine::Renderer::ViewPose TracksideView::Follow(Engine::Vector3 car, Engine::Vector3 carForward) {
    Engine::Vector3 flat{carForward.x, 0, carForward.z};
    flat = flat.SqrMagnitude() > 1e-6f ? flat.Normalized() : Engine::Vector3::forward();
    // A new spot lies 32 ahead, so on a straight road the car travels about 44 before it counts as
    // passed. The second test, more than 64 away, catches a car that moved off without driving by.
    const bool passed = spot && Engine::Vector3::Dot(car - *spot, flat) > kPassed;
    const bool lost = spot && (car - *spot).SqrMagnitude() > (kAhead * 2) * (kAhead * 2);
    if (!spot || passed || lost) {
        // The first spot keeps the starting side; each later one changes over.
        side = spot ? -side : side;
        const Engine::Vector3 right{flat.z, 0, -flat.x};
        spot = Engine::Vector3{car.x, 0, car.z} + flat * kAhead + right * (kAside * side) + Engine::Vector3{0, car.y + kHeight, 0};
    }
    return Looking(*spot, car + kLookHeight);
}

void TracksideView::Shift(Engine::Vector3 delta) {
    if (spot) *spot = *spot + delta;
}

}  // namespace Korvane
