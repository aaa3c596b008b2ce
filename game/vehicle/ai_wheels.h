// A wheel of a traffic car, which the car model does not drive: it rolls with the speed of the body it
// sits on, so the hubs of passing traffic turn as fast as the car goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Rigidbody;
}

namespace Korvane {

class AIWheels final : public Engine::Behaviour {
    ENGINE_COMPONENT(AIWheels)
public:
    // Degrees the wheel has turned so far.
    float speed = 0.0f;
    // Metres; sets how many turns one metre of road takes.
    float radius = 0.33f;

    void Start() override;
    void FixedUpdate() override;

    // Degrees a wheel of `radius` turns while rolling `metres` forward.
    static float RollDegrees(float metres, float radius);

private:
    Engine::Ref<Engine::Rigidbody> body;
};

}  // namespace Korvane
