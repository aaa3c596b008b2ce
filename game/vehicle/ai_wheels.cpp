#include "game/vehicle/ai_wheels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"

namespace Korvane {

float AIWheels::RollDegrees(float metres, float radius) {
    return metres / std::max(radius, 0.05f) * Engine::Mathf::Rad2Deg;
}

void AIWheels::Start() {
    transform()->SetLocalEulerAngles({0, 0, 0});
    speed = 0.0f;
    // Nobody sees a wheel turn headless, and every traffic car has four.
    if (Engine::Application::isHeadless()) SetEnabled(false);
}

void AIWheels::FixedUpdate() {
    // Traffic gets its body after it is placed, so the wheel looks again until it finds one.
    if (!body) body = transform()->root()->gameObject()->GetComponent<Engine::Rigidbody>();
    const Engine::Rigidbody* rb = body.Get();
    if (!rb) return;
    const Engine::Transform* car = transform()->root();
    const float forward = Engine::Vector3::Dot(rb->velocity(), car->forward());
    // Wrapped so the angle never loses precision on a long drive.
    speed = std::fmod(speed + RollDegrees(forward * Engine::Time::fixedDeltaTime(), radius), 360.0f);
    transform()->SetLocalRotation(Engine::Quaternion::Euler(speed, 0.0f, 0.0f));
}

}  // namespace Korvane
