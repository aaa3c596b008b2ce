/*
 * Reads the gyroscope's attitude through the wrapper's own transform and takes the calibrated lean
 * from it.
 */
#include "game/hud/gyro_wrapper.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/motion_sensors.h"

namespace Korvane {

GyroWrapper* GyroWrapper::Create() {
    if (!Engine::Gyroscope::supported()) return nullptr;
    Engine::GameObject* go = Engine::GameObject::Create(kObjectName);
    Engine::Gyroscope::SetEnabled(true);
    auto* wrapper = go->AddComponent<GyroWrapper>();
    wrapper->Read();
    return wrapper;
}

void GyroWrapper::SoftCalibration() {
    // Adding the corrected value restores the raw one: with an offset of 0.1 and a lean of 0.2,
    // the offset becomes the raw 0.3.
    xCalibration += gyroValue.x;
    gyroValue.x = 0.0f;
}

void GyroWrapper::Read() {
    const Engine::Vector3 e = Engine::Gyroscope::attitude().EulerAngles();
    Engine::Transform* t = transform();
    t->SetRotation(Engine::Quaternion::Euler(-e.x, -e.y, e.z));
    gyroValue = t->InverseTransformDirection({0.0f, 0.0f, -1.0f});
    gyroValue.x -= xCalibration;
}

}  // namespace Korvane
