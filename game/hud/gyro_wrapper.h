// The phone's gyroscope as a lean: the attitude turned into the direction the back of the phone faces,
// whose x is the left/right lean the tilt steering reads.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Korvane {

class GyroWrapper final : public Engine::Behaviour {
    ENGINE_COMPONENT(GyroWrapper)
public:
    static constexpr const char* kObjectName = "GYROSCOPE";

    // A wrapper on a new object of its own, or nothing on a device without a gyroscope.
    static GyroWrapper* Create();

    // Subtracted from the reading's x.
    float xCalibration = 0.0f;

    Engine::Vector3 Value() const { return gyroValue; }
    // The lean held now becomes straight ahead. Measured from the raw reading, so calibrating again (a
    // second race start on the same wrapper) does not stack on the offset before.
    void SoftCalibration();
    // Reads the attitude now; every frame on its own.
    void Read();

    void Update() override { Read(); }

private:
    Engine::Vector3 gyroValue{0.0f, 0.0f, -1.0f};
};

}  // namespace Korvane
