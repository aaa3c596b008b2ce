// Shared by the race camera tests: a race scene with the player's car, the race controller and the camera
// rig, on its own profile folder, stepped at 30 frames per second.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "game/cameras/gameplay_camera_controller.h"
#include "game/cameras/race_camera_rig.h"
#include "game/cameras/screen_camera_effects.h"
#include "game/flow/gameplay_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/audio/sound_effects.h"
#include "game/world/road_interfaces.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane::CameraTest {

// Only the fog end matters to the camera.
class FogRoadSetup final : public IRoadSetup {
public:
    explicit FogRoadSetup(float fogEnd) : fogEnd(fogEnd) {}
    float MinCarSameLaneSpawnDelay() const override { return 0.1f; }
    float MaxCarSameLaneSpawnDelay() const override { return 1.5f; }
    float MinCarSameLaneTargetSpawnDelay() const override { return 0.1f; }
    float MaxCarSameLaneTargetSpawnDelay() const override { return 1.5f; }
    float MinCarOppositeLaneSpawnDelay() const override { return 0.1f; }
    float MaxCarOppositeLaneSpawnDelay() const override { return 1.5f; }
    float MinCarOppositeLaneTargetSpawnDelay() const override { return 0.1f; }
    float MaxCarOppositeLaneTargetSpawnDelay() const override { return 1.5f; }
    float StaticSpawnDuration() const override { return 10.0f; }
    float SpawnChangingDuration() const override { return 10.0f; }
    float SpawnZPosition() const override { return 50.0f; }
    float MinZOffset() const override { return 0.0f; }
    float MaxZOffset() const override { return 0.0f; }
    float MinAutoChangeLaneDelay() const override { return 5.0f; }
    float MaxAutoChangeLaneDelay() const override { return 10.0f; }
    float SpeedMultiplier() const override { return 1.0f; }
    Engine::Color FogColor() const override { return Engine::Color::gray(); }
    float FogStart() const override { return 0.0f; }
    float FogEnd() const override { return fogEnd; }

private:
    float fogEnd;
};

// Listens to the race controller's static state event for as long as it lives.
class StateChanges {
public:
    StateChanges() {
        subscription = GameplayController::OnGameStateChanged.Listen(
            [this](GameState state) { seen.emplace_back(state, Engine::Time::time()); });
    }
    StateChanges(const StateChanges&) = delete;
    StateChanges& operator=(const StateChanges&) = delete;

    // Game time of the first change to `state`, or -1.
    float TimeOf(GameState state) const {
        for (const auto& [s, t] : seen)
            if (s == state) return t;
        return -1.0f;
    }
    std::vector<std::pair<GameState, float>> seen;

private:
    Engine::Subscription subscription;
};

class RaceCameraFixture : public ProfileTest::ProfileFixture {
protected:
    static constexpr double kFrame = 1.0 / 30.0;


    // The race scene: sound effects, the player's car, the camera rig and the race controller, which
    // starts the race on the first frame. `adjust` runs inside the builder, before anything wakes up.
    void LoadRace(const std::function<void(Engine::Scene&)>& adjust = {}) {
        Engine::SceneManager::RegisterScene(static_cast<int>(ScenesId::Game), "Game", [this, adjust](Engine::Scene& scene) {
            sounds = Engine::GameObject::Create("SoundEffects", &scene)->AddComponent<SoundEffects>();
            Engine::GameObject* carObject = Engine::GameObject::Create("Car", &scene);
            carObject->AddComponent<CarStats>();
            Engine::GameObject::Create("Model", &scene)->SetParent(carObject, false);
            car = carObject->AddComponent<CarController>();
            BuildRaceCameraRig(scene);
            controller = Engine::GameObject::Create("GameplayController", &scene)->AddComponent<GameplayController>();
            if (adjust) adjust(scene);
        });
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Game));
        rig = GameplayCameraController::Instance();
        effects = ScreenCameraEffects::Instance();
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(effects, nullptr);
        vcam = rig->VirtualCamera();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(kFrame);
    }
    // Frames until the race controller reaches Playing (at most `limit`).
    void RunUntilPlaying(int limit = 200) {
        for (int i = 0; i < limit && controller->CurrentGameState() != GameState::Playing; ++i) Frames(1);
        ASSERT_EQ(controller->CurrentGameState(), GameState::Playing);
    }

    int TicksPlayed() const {
        int ticks = 0;
        for (int i = 0; i < SoundEffects::audioSourcesCount; ++i)
            if (sounds->VoiceAt(i).clip == "Tick") ++ticks;
        return ticks;
    }

    SoundEffects* sounds = nullptr;
    CarController* car = nullptr;
    GameplayController* controller = nullptr;
    GameplayCameraController* rig = nullptr;
    ScreenCameraEffects* effects = nullptr;
    Engine::VirtualCamera* vcam = nullptr;
};

}  // namespace Korvane::CameraTest
