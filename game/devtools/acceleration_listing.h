// The calibration rig: drives copies of every car with graded acceleration values from a standstill,
// times each to 100 km/h, and keeps per car the value whose time best matches its designed 0-100 time,
// once for the standard figure and once for the fully upgraded one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace Korvane {

class CarController;

class AccelerationListing final : public Engine::Behaviour {
    ENGINE_COMPONENT(AccelerationListing)
public:
    struct CarAccData {
        float Seconds = 0;
        float Acceleration = 0;
        float Difference = 0;
    };
    // Rig-set: the cars to calibrate.
    std::vector<Engine::Ref<CarController>> carTemplates;
    int _stepsCount = 150;
    float _step = 0.1f;
    float _startAcceleration = 11;
    // Game seconds after which every car still running is removed.
    float cleanUpAfter = 45;

    std::map<int, CarAccData> _accelerationValues, _upgradedAccelerationValues;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    // Every car has been made and none is left running.
    bool Done() const { return spawned && running == 0; }

private:
    Engine::Coroutine Spawn();
    void Remove(size_t i, size_t j);

    std::vector<std::vector<Engine::Ref<CarController>>> _cars;
    float startedAt = 0;
    bool spawned = false;
    int running = 0;
};

// Runs the rig headless over every car of the catalogue, prints what it found and, with `write`, puts
// the found values into assets/cars.json. Returns the process exit status.
int RunAccelerationCalibration(bool write);

// Replaces in the cars file's text, for the car with `id`, its "acceleration" and its fully upgraded
// "acceleration" (a value of -1 leaves that one as it is); everything else keeps its bytes. False, with
// the reason, when the car or a field is not where the file's layout puts it.
bool WriteAccelerationValues(std::string& text, const std::string& id, float acceleration, float upgraded, std::string& error);

}  // namespace Korvane
