/*
 * Each frame, follows the chain from camera brain to live virtual camera to followed car, and sets
 * the speed lines from that car's speed; a gap in the chain after the lines gives 0.
 */
#include "game/cameras/speed_streaks.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/render/speed_lines.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

float SpeedStreaks::AmountAt(float kmh) const {
    // Equal or reversed bounds become a plain switch at startSpeed, which avoids dividing by zero.
    // With 100 and 220, 160 km/h gives 0.5.
    if (fullSpeed <= startSpeed) return kmh >= startSpeed ? 1.0f : 0.0f;
    return std::clamp((kmh - startSpeed) / (fullSpeed - startSpeed), 0.0f, 1.0f);
}

void SpeedStreaks::LateUpdate() {
    auto* lines = GetComponent<Engine::SpeedLines>();
    if (!lines) return;
    const auto* brain = GetComponent<Engine::CameraBrain>();
    const Engine::VirtualCamera* live = brain ? brain->ActiveVirtualCamera() : nullptr;
    const Engine::Transform* followed = live ? live->follow.Get() : nullptr;
    const CarController* car = followed ? followed->gameObject()->GetComponent<CarController>() : nullptr;
    // Only a racing car rushes: the intro, a wreck and the garage keep a clear view.
    lines->amount = car && car->CarState() == CarState::Racing ? AmountAt(car->CurrentSpeed()) : 0.0f;
}

}  // namespace Korvane
