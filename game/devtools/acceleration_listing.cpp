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
#include "engine/physics/box_collider.h"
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
constexpr float kHundredKmh = 27.77f;
constexpr float kStandardTolerance = 0.8f;
constexpr float kUpgradedTolerance = 1.0f;
constexpr float kLaneSpacing = 8.0f;
}  // namespace

void AccelerationListing::Start() {
    startedAt = Engine::Time::time();
    Engine::GameObject* ground = Engine::GameObject::Create("Calibration Ground");
    const float width = kLaneSpacing * static_cast<float>(_stepsCount * std::max<int>(1, static_cast<int>(carTemplates.size()))) + 100.0f;
    ground->transform()->SetPosition({width * 0.5f - 50.0f, -0.5f, 1000.0f});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({width, 1.0f, 2400.0f});
    StartCoroutine(Spawn());
}

Engine::Coroutine AccelerationListing::Spawn() {
    _cars.assign(static_cast<size_t>(_stepsCount), std::vector<Engine::Ref<CarController>>(carTemplates.size()));
    for (int i = 0; i < _stepsCount; ++i) {
        for (size_t j = 0; j < carTemplates.size(); ++j) {
            CarController* templ = carTemplates[j].Get();
            if (!templ) continue;
            Engine::GameObject* copy = Engine::Instantiate(templ->gameObject());
            // Side by side on one flat ground, every car in a lane of its own, all driving along +z.
            copy->transform()->SetPosition({static_cast<float>(i * static_cast<int>(carTemplates.size()) + static_cast<int>(j)) * kLaneSpacing, 0.0f, 0.0f});
            copy->SetActive(true);
            auto* car = copy->GetComponent<CarController>();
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
            if (!car || car->ZeroToSixtyStart() == -1.0f) continue;
            Engine::Rigidbody* body = car->PhysicsBody();
            if (!body || body->velocity().Magnitude() <= kHundredKmh) continue;
            const float t = Engine::Time::time() - car->ZeroToSixtyStart();
            CarStats* stats = carTemplates[index] ? carTemplates[index]->GetComponent<CarStats>() : nullptr;
            if (!stats) continue;
            const int key = static_cast<int>(index);
            const float d = std::fabs(t - stats->secondsTo100);
            if (d < kStandardTolerance) {
                auto found = _accelerationValues.find(key);
                if (found != _accelerationValues.end() && found->second.Difference < d) continue;
                _accelerationValues[key] = {t, car->Acceleration(), d};
                stats->acceleration = car->Acceleration();
            }
            const float du = std::fabs(t - stats->fullyUpgradedSecondsTo100);
            if (du < kUpgradedTolerance) {
                auto found = _upgradedAccelerationValues.find(key);
                if (found != _upgradedAccelerationValues.end() && found->second.Difference < du) continue;
                _upgradedAccelerationValues[key] = {t, car->Acceleration(), du};
                stats->fullyUpgradedAcceleration = car->Acceleration();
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
    int changed = 0;
    for (size_t j = 0; j < listing->carTemplates.size(); ++j) {
        const CarStats* stats = listing->carTemplates[j]->GetComponent<CarStats>();
        const int key = static_cast<int>(j);
        auto standard = listing->_accelerationValues.find(key);
        auto upgraded = listing->_upgradedAccelerationValues.find(key);
        auto cell = [](auto it, auto end, float AccelerationListing::CarAccData::*field) {
            char out[16];
            if (it == end) return std::string("-");
            std::snprintf(out, sizeof out, "%.2f", it->second.*field);
            return std::string(out);
        };
        using D = AccelerationListing::CarAccData;
        auto& s = listing->_accelerationValues;
        auto& u = listing->_upgradedAccelerationValues;
        std::printf("%-14s %8.2f %8s %8s   %8.2f %8s %8s\n", stats->CarName().c_str(), stats->secondsTo100, cell(standard, s.end(), &D::Acceleration).c_str(),
                    cell(standard, s.end(), &D::Seconds).c_str(), stats->fullyUpgradedSecondsTo100, cell(upgraded, u.end(), &D::Acceleration).c_str(),
                    cell(upgraded, u.end(), &D::Seconds).c_str());
        if (!write || (standard == s.end() && upgraded == u.end())) continue;
        if (!WriteAccelerationValues(text, stats->id, standard == s.end() ? -1.0f : standard->second.Acceleration,
                                     upgraded == u.end() ? -1.0f : upgraded->second.Acceleration, error)) {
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
