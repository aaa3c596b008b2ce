// The pause screen over a race: opened by a request, Esc or focus loss, the game time stopped under it,
// and its buttons.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/flow/loading_controller.h"
#include "game/flow/loading_screen.h"
#include "game/flow/race_pause.h"
#include "game/shared/race_state.h"
#include "game/shared/scene_names.h"
#include "tests/game/flow/race_test_support.h"

namespace Korvane {
namespace {

// Adds to the race fixture what a player does at the pause screen: tapping Esc and pressing its
// buttons by name.
class RacePauseTest : public RaceTest::RaceFixture {
protected:
    // A tap of Esc as the window reports it.
    static void TapEscape() {
        // BeginFrame is called by hand because the fixture's own stepping only calls
        // Runtime::Step. Press and release each get a frame of their own, so the next tap counts
        // as a new press and not as a key still held.
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        Engine::Input::BeginFrame();
        Engine::Runtime::Step(1.0 / 50.0);
        Engine::Input::ReleaseKey(Engine::KeyCode::Escape);
        Engine::Input::BeginFrame();
        Engine::Runtime::Step(1.0 / 50.0);
    }
    static bool PauseLoaded() { return Engine::SceneManager::GetSceneByName(kPauseSceneName) != nullptr; }
    // Finds a button by its path under the panel and presses it only if it can be pressed. The
    // ASSERT macros leave just this helper, so the calling test goes on after a failure in here.
    static void Click(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find("PauseScreen/Panel/" + name);
        ASSERT_NE(go, nullptr) << name;
        auto* button = go->GetComponent<Engine::Button>();
        ASSERT_TRUE(button && button->CanBePressed()) << name;
        button->Click();
    }
};

TEST_F(RacePauseTest, APauseRequestStopsTheRaceUntilResume) {
    CarController* car = StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    Seconds(1.0);
    RaceState::RequestPause();
    Frames(3);
    ASSERT_TRUE(PauseLoaded());
    EXPECT_TRUE(RacePause::IsOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    const double gameTime = Engine::Time::timeAsDouble();
    const float z = car->transform()->position().z;
    // 100 frames go by, but with the time scale at 0 nothing is added to game time, so exact
    // comparison of time and position is right here.
    Seconds(2.0);
    EXPECT_EQ(Engine::Time::timeAsDouble(), gameTime);
    EXPECT_EQ(car->transform()->position().z, z);
    // The screen came in on real time.
    EXPECT_NE(Engine::GameObject::Find("PauseScreen/Panel/Title"), nullptr);

    Click("Resume");
    Frames(3);
    EXPECT_FALSE(PauseLoaded());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    Seconds(0.5);
    EXPECT_GT(Engine::Time::timeAsDouble(), gameTime);
}

TEST_F(RacePauseTest, FocusLossOpensThePauseAndComingBackLeavesItOpen) {
    StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    Engine::Runtime::BroadcastApplicationPause(true);
    Frames(3);
    ASSERT_TRUE(PauseLoaded());
    Engine::Runtime::BroadcastApplicationPause(false);
    Seconds(1.0);
    EXPECT_TRUE(PauseLoaded());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // A second focus loss does not open a second screen.
    Engine::Runtime::BroadcastApplicationPause(true);
    Frames(3);
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::Button>().size() > 0, true);
    int pauseScenes = 0;
    // Adds 1 for each loaded scene with the pause name. PauseLoaded() could not tell one such
    // scene from two.
    for (Engine::Scene* s : Engine::SceneManager::LoadedScenes()) pauseScenes += s->name() == kPauseSceneName;
    EXPECT_EQ(pauseScenes, 1);
}

TEST_F(RacePauseTest, EscOpensAndClosesThePause) {
    StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    // Clears key state left from before, so the first tap is seen as a fresh press.
    Engine::Input::Reset();
    TapEscape();
    Frames(3);
    ASSERT_TRUE(PauseLoaded());
    // This tap arrives while game time is stopped, so the key has to be read on frames that run
    // regardless of the time scale.
    TapEscape();
    Frames(3);
    EXPECT_FALSE(PauseLoaded());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    Engine::Input::Reset();
}

TEST_F(RacePauseTest, ReplayStartsTheSameRaceSceneAgainWithTheSameCar) {
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    const float startZ = car->transform()->position().z;
    Seconds(2.0);
    // Moved 200 down the road so that a replay which left the car where it was would miss the
    // final check by far.
    car->transform()->SetPosition({0.0f, 0.0f, startZ + 200.0f});
    // Kept only to compare addresses; the controller behind it goes away with the old race scene
    // and must not be used after the replay.
    GameplayController* first = Race();
    RaceState::RequestPause();
    Frames(3);
    Click("Replay");
    Frames(3);
    EXPECT_FALSE(PauseLoaded());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    ASSERT_NE(Race(), nullptr);
    EXPECT_NE(Race(), first);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), kGameSceneName);
    // The car was carried over with DontDestroyOnLoad, so the same object has to come through the
    // reload.
    EXPECT_EQ(RaceState::CurrentCar(), car);
    RunToPlaying();
    // The intro adds its offset to wherever the car stands, so ending within 1 of the first start
    // means the car was put back before it was placed again.
    EXPECT_NEAR(car->transform()->position().z, startZ, 1.0f);
}

TEST_F(RacePauseTest, GarageLeavesTheRaceThroughTheLoaderWithoutTheCar) {
    // Created before StartRace, so the loader has to survive the scene loads in there and still be
    // present for the Garage button.
    LoadingController::CreatePersistent();
    // Held through a Ref, which reads as null once the car is destroyed; a raw pointer could not
    // show that.
    const Engine::Ref<CarController> car(StartRace(GameMode::NormalDrive));
    RunToPlaying();
    RaceState::RequestPause();
    Frames(3);
    Click("Garage");
    // Checked before any frame runs, so the button itself must set game time going again and not
    // leave that to the load.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    Seconds(0.3);
    EXPECT_TRUE(LoadingScreenController::Instance()->loadingScreen->gameObject()->activeSelf());
    Seconds(4.0);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), kMenuSceneName);
    // The race's car is gone; the garage shows a showroom car of its own.
    EXPECT_EQ(car.Get(), nullptr);
}

TEST_F(RacePauseTest, NoPauseOverTheResults) {
    CarController* car = StartRace(GameMode::NormalDrive);
    RunToPlaying();
    car->OnCrash.Raise();
    // 2.5 s is past the two seconds between a crash and GameOver, so the results are up when the
    // pause is asked for. Both ways in, the request and the focus loss, have to be turned down.
    Seconds(2.5);
    ASSERT_EQ(Race()->CurrentGameState(), GameState::GameOver);
    RaceState::RequestPause();
    Engine::Runtime::BroadcastApplicationPause(true);
    Frames(3);
    EXPECT_FALSE(PauseLoaded());
}

TEST_F(RacePauseTest, TheSwitchesFlipTheProfilesMusicAndSound) {
    StartRace(GameMode::FreeRoaming);
    RunToPlaying();
    RaceState::RequestPause();
    Frames(3);
    // The starting values are read from the profile, so the test holds whichever way the switches
    // stand at first.
    const bool music = UserData::MusicOn();
    Click("Music");
    EXPECT_EQ(UserData::MusicOn(), !music);
    auto* label = Engine::GameObject::Find("PauseScreen/Panel/Music/Label")->GetComponent<Engine::Text>();
    // The label names the new state: music that was on is switched off, so the text must read
    // "Music: Off". No frame runs in between, so the click has to update it directly.
    EXPECT_EQ(label->text, music ? "Music: Off" : "Music: On");
    const bool sound = UserData::SoundsOn();
    Click("Sound");
    EXPECT_EQ(UserData::SoundsOn(), !sound);
}

}  // namespace
}  // namespace Korvane
