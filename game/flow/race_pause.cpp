/*
 * Decides when the pause screen may open over a race and drives the AdditiveSceneButton that loads
 * and unloads it. Requests, the pad, Esc and the application's pause all pass through the static
 * Open, Close and Toggle, which act on the single instance set in Awake. Whether the screen is
 * open is read from the button each time, so no separate flag can drift.
 */
#include "game/flow/race_pause.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/game_controllers.h"
#include "engine/input/input.h"
#include "game/flow/additive_scene_button.h"
#include "game/shared/race_state.h"
#include "game/shared/scene_names.h"

namespace Korvane {

RacePause* RacePause::AddTo(Engine::GameObject* go) {
    go->AddComponent<AdditiveSceneButton>()->sceneName = kPauseSceneName;
    return go->AddComponent<RacePause>();
}

void RacePause::Awake() { instance = this; }

void RacePause::OnEnable() {
    requestSubscription = RaceState::OnPauseRequested.Listen([] { Open(); });
    // A pad's Start works like Esc: it opens the screen and closes it again.
    padSubscription = Engine::GameControllers::OnPauseRequested.Listen([] { Toggle(); });
}

void RacePause::OnDisable() {
    requestSubscription.Reset();
    padSubscription.Reset();
}

AdditiveSceneButton* RacePause::Button() const { return GetComponent<AdditiveSceneButton>(); }

bool RacePause::CanOpen() const {
    if (!RaceState::Active()) return false;
    const GameState state = RaceState::CurrentGameState();
    // The results scene is checked by name as well as by state, so pausing is refused while it is
    // present.
    if (state == GameState::GameOver || state == GameState::Initializing) return false;
    return !Engine::SceneManager::GetSceneByName(kEndSceneName);
}

bool RacePause::IsOpen() {
    RacePause* pause = Instance();
    return pause && pause->Button() && pause->Button()->IsLoaded();
}

void RacePause::Open() {
    RacePause* pause = Instance();
    if (!pause || IsOpen() || !pause->CanOpen()) return;
    pause->Button()->Open();
}

void RacePause::Close() {
    // IsOpen has already checked the instance and its button, so neither is null here.
    if (IsOpen()) Instance()->Button()->Close();
}

void RacePause::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void RacePause::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Toggle();
}

void RacePause::OnApplicationPause(bool paused) {
    // Only opens: returning to the game does not close the screen.
    if (paused) Open();
}

}  // namespace Korvane
