#include "game/devtools/acceleration_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/atomic_file.h"
#include "game/content/assets_folder.h"
#include "game/content/car_content.h"
#include "game/profile/user_data.h"
#include "game/shared/mono_static_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "engine/resources/resources.h"

namespace Korvane {

namespace {
constexpr float kStandardTolerance = 0.8f;
constexpr float kUpgradedTolerance = 1.0f;
constexpr float kLaneSpacing = 8.0f;
}  // namespace

void AccelerationListing::Start() {
    startedAt = Engine::Time::time();
    StartCoroutine(Spawn());
}

Engine::Coroutine AccelerationListing::Spawn() {
    _cars.assign(static_cast<size_t>(_stepsCount), std::vector<Engine::Ref<CarController>>(carTemplates.size()));
    for (int i = 0; i < _stepsCount; ++i) {
        for (size_t j = 0; j < carTemplates.size(); ++j) {
            CarController* templ = carTemplates[j].Get();
            if (!templ) continue;
            Engine::GameObject* copy = Engine::Instantiate(templ->gameObject());
            // Side by side, every car in a lane of its own, all driving along +z.
            copy->transform()->SetPosition({static_cast<float>(i * static_cast<int>(carTemplates.size()) + static_cast<int>(j)) * kLaneSpacing, 0.0f, 0.0f});
            copy->SetActive(true);
            auto* car = copy->GetComponent<CarController>();
            // The template's own figures (its top speed sets its gears), as a car with no upgrades.
            car->SetUserData(nullptr);
            _cars[static_cast<size_t>(i)][j] = car;
            ++running;
            // A car takes its rigid body at the start line, a frame before it may race.
            car->SetCarState(CarState::Cinematic);
            co_await Engine::WaitForNextFrame();
            if (!_cars[static_cast<size_t>(i)][j]) continue;
            car->SetAcceleration(_startAcceleration + _step * static_cast<float>(i));
            car->SetCarState(CarState::Racing);
            car->Accelerate(true);
        }
    }
    spawned = true;
}

void AccelerationListing::Remove(size_t i, size_t j) {
    if (CarController* car = _cars[i][j].Get()) Engine::Object::Destroy(car->gameObject());
    _cars[i][j] = nullptr;
    --running;
}

void AccelerationListing::FixedUpdate() {
    for (size_t i = _cars.size(); i-- > 0;) {
        for (size_t index = _cars[i].size(); index-- > 0;) {
            CarController* car = _cars[i][index].Get();
            // The car times itself and ends its timing in the step it passes 100 km/h, so its own figure is read.
            if (!car || car->LastZeroTo100Seconds() <= 0.0f) continue;
            const float t = car->LastZeroTo100Seconds();
            CarStats* stats = carTemplates[index] ? carTemplates[index]->GetComponent<CarStats>() : nullptr;
            if (!stats) continue;
            const int key = static_cast<int>(index);
            // Both targets are judged on the one run: a car that loses the standard match may still be
            // the best fully upgraded one, and its time does not change by waiting.
            const float d = std::fabs(t - stats->secondsTo100);
            if (d < kStandardTolerance) {
                auto found = _accelerationValues.find(key);
                if (found == _accelerationValues.end() || found->second.Difference >= d) {
                    _accelerationValues[key] = {t, car->Acceleration(), d};
                    stats->acceleration = car->Acceleration();
                }
            }
            const float du = std::fabs(t - stats->fullyUpgradedSecondsTo100);
            if (du < kUpgradedTolerance) {
                auto found = _upgradedAccelerationValues.find(key);
                if (found == _upgradedAccelerationValues.end() || found->second.Difference >= du) {
                    _upgradedAccelerationValues[key] = {t, car->Acceleration(), du};
                    stats->fullyUpgradedAcceleration = car->Acceleration();
                }
            }
            Remove(i, index);
        }
    }
}

void AccelerationListing::Update() {
    if (Engine::Time::time() - startedAt < cleanUpAfter) return;
    for (size_t i = 0; i < _cars.size(); ++i)
        for (size_t j = 0; j < _cars[i].size(); ++j)
            if (_cars[i][j]) Remove(i, j);
}

bool WriteAccelerationValues(std::string& text, const std::string& id, float acceleration, float upgraded, std::string& error) {
    const size_t at = text.find("\"id\": \"" + id + "\"");
    if (at == std::string::npos) {
        error = "no car with id " + id;
        return false;
    }
    // The car's own fields come before its upgrade lists, so the first match after the id is the car's.
    auto replaceNext = [&text, &error, at](const std::regex& pattern, float value, const char* what) {
        std::smatch match;
        std::string tail = text.substr(at);
        if (!std::regex_search(tail, match, pattern)) {
            error = std::string("no ") + what + " after the car's id";
            return false;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%g", std::round(value * 10.0f) / 10.0f);
        const size_t start = at + static_cast<size_t>(match.position(1));
        text.replace(start, static_cast<size_t>(match.length(1)), number);
        return true;
    };
    static const std::regex standard("\"acceleration\":\\s*(-?[0-9.]+)");
    static const std::regex fully("\"fullyUpgraded\":\\s*\\{[^}]*?\"acceleration\":\\s*(-?[0-9.]+)");
    if (acceleration >= 0 && !replaceNext(standard, acceleration, "\"acceleration\"")) return false;
    if (upgraded >= 0 && !replaceNext(fully, upgraded, "fully upgraded \"acceleration\"")) return false;
    return true;
}

int RunAccelerationCalibration(bool write) {
    Engine::SceneManager::RegisterScene(-1, "Acceleration Listing", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene("Acceleration Listing");
    CreateMonoStaticData();
    BuildCarContent();
    Engine::GameObject* rig = Engine::GameObject::Create("Acceleration Listing");
    rig->SetActive(false);
    auto* listing = rig->AddComponent<AccelerationListing>();
    std::vector<Engine::GameObject*> templates = Engine::Resources::LoadAll("Cars Collection");
    for (Engine::GameObject* templ : templates)
        if (auto* car = templ->GetComponent<CarController>()) listing->carTemplates.emplace_back(car);
    // Timed as the designer's figures are: automatic gears. The player's choice is put back afterwards.
    const bool playerAutoGears = UserData::AutoChangeGears();
    UserData::SetAutoChangeGears(true);
    rig->SetActive(true);
    // One physics step a frame, so a car is made every step.
    while (!listing->Done() && Engine::Time::time() < listing->cleanUpAfter + 5) Engine::Runtime::Step(Engine::Time::fixedDeltaTime());

    UserData::SetAutoChangeGears(playerAutoGears);
    std::string text, error;
    const std::string path = AssetsFolder() + "/cars.json";
    if (write && !Engine::ReadFile(path, text, &error)) {
        std::fprintf(stderr, "calibration: %s\n", error.c_str());
        return 1;
    }
    std::printf("%-14s %8s %8s %8s   %8s %8s %8s\n", "car", "target", "accel", "seconds", "target+", "accel+", "seconds+");
    using D = AccelerationListing::CarAccData;
    const float lowest = listing->_startAcceleration;
    const float highest = listing->_startAcceleration + listing->_step * static_cast<float>(listing->_stepsCount - 1);
    // A best match on the last value tried while the car is still slow (or the first while it is still
    // fast) only says the right value lies beyond the range: it is shown but not written.
    auto usable = [&](const D* d, float target) {
        if (!d) return false;
        const bool atTop = std::fabs(d->Acceleration - highest) < 1e-3f && d->Seconds > target;
        const bool atBottom = std::fabs(d->Acceleration - lowest) < 1e-3f && d->Seconds < target;
        return !atTop && !atBottom;
    };
    auto cells = [&](const D* d, float target) {
        if (!d) return std::string("       -        -");
        char out[40];
        std::snprintf(out, sizeof out, "%8.2f %8.2f%s", d->Acceleration, d->Seconds, usable(d, target) ? "" : " (beyond the range)");
        return std::string(out);
    };
    int changed = 0;
    for (size_t j = 0; j < listing->carTemplates.size(); ++j) {
        const CarStats* stats = listing->carTemplates[j]->GetComponent<CarStats>();
        const int key = static_cast<int>(j);
        auto s = listing->_accelerationValues.find(key);
        auto u = listing->_upgradedAccelerationValues.find(key);
        const D* standard = s == listing->_accelerationValues.end() ? nullptr : &s->second;
        const D* upgraded = u == listing->_upgradedAccelerationValues.end() ? nullptr : &u->second;
        std::printf("%-14s %8.2f %s   %8.2f %s\n", stats->CarName().c_str(), stats->secondsTo100, cells(standard, stats->secondsTo100).c_str(),
                    stats->fullyUpgradedSecondsTo100, cells(upgraded, stats->fullyUpgradedSecondsTo100).c_str());
        // The fully upgraded figure is timed with the standard car's gearing, while the game drives a fully
        // upgraded car with its last engine upgrade: it is shown for the designer, not written.
        if (!write || !usable(standard, stats->secondsTo100)) continue;
        if (!WriteAccelerationValues(text, stats->id, standard->Acceleration, -1.0f, error)) {
            std::fprintf(stderr, "calibration: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        ++changed;
    }
    if (write) {
        if (!Engine::WriteFileAtomic(path, text, &error)) {
            std::fprintf(stderr, "calibration: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote the values of %d cars into %s\n", changed, path.c_str());
    }
    return 0;
}

}  // namespace Korvane
