// Shared by the race tests: a fresh runtime with its own data folder, and a race loaded the way the garage
// picker loads one (selections written, the player's car carried into the race scene).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/animation_curve.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/mono_static_data.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/scenes/scene_registry.h"
#include "game/scoring/tutorial_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "tests/game/game_test.h"

namespace Korvane::RaceTest {

class RaceFixture : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Loaded as at the start of the application, so what a test writes into it is not read over later.
        UserData::Initialize();
        // A player past the first-race tutorial: races start with the countdown. The tutorial's own tests
        // clear this.
        Engine::Settings().SetInt(TutorialController::IsTutorialDoneKey, 1);
        RegisterGameScenes();
    }

    // Loads the race scene with a plain car carried over from an empty scene.
    CarController* StartRace(GameMode mode, RoadType road = RoadType::Highway) {
        StaticData::SetCurrentGameMode(mode);
        StaticData::SetCurrentRoad(road);
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));

        Engine::GameObject* holder = Engine::GameObject::Create("MonoStaticData");
        auto* curves = holder->AddComponent<MonoStaticData>();
        curves->gearsDistribution = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        curves->speedTorque = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        curves->steerDistribution = Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
        Engine::GameObject::DontDestroyOnLoad(holder);

        Engine::GameObject* carObject = Engine::GameObject::Create("Player Car");
        auto* stats = carObject->AddComponent<CarStats>();
        stats->id = "test-car";
        auto* car = carObject->AddComponent<CarController>();
        Engine::GameObject::DontDestroyOnLoad(carObject);

        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Game));
        return car;
    }

    static GameplayController* Race() { return GameplayController::Instance(); }

    // Frames of 1/50 s: one physics step each.
    static void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds * 50.0 + 0.5);
        for (int i = 0; i < frames; ++i) Engine::Runtime::Step(1.0 / 50.0);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step(1.0 / 50.0);
    }
    // Steps until the countdown is over and the car races.
    static void RunToPlaying() {
        for (int i = 0; i < 500 && Race() && Race()->CurrentGameState() != GameState::Playing; ++i) Frames(1);
        ASSERT_TRUE(Race());
        ASSERT_EQ(Race()->CurrentGameState(), GameState::Playing);
    }
};

}  // namespace Korvane::RaceTest
