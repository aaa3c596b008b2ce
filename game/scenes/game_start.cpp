#include "game/scenes/game_start.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/app/run_report.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "game/content/assets_folder.h"
#include "game/content/designer_data_check.h"
#include "game/devtools/acceleration_listing.h"
#include "game/devtools/autopilot.h"
#include "game/devtools/debug_panel.h"
#include "game/devtools/race_recorder.h"
#include "game/flow/persistent_services.h"
#include "game/flow/race_launcher.h"
#include "game/flow/race_pause.h"
#include "game/profile/user_data.h"
#include "game/shared/replay_channel.h"
#include "game/replay/race_start.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_playback.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_store.h"
#include "game/replay/replay_viewer.h"
#include "game/scenes/scene_registry.h"
#include "game/services/local_game_service.h"
#include "game/shared/game_types.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// What the run was asked for, for its end: the game seconds it lasts, and whether a script drives it.
std::optional<double> runSeconds;
bool scripted = false;
// Real seconds spent with the game frozen (the results screen): the run's clock goes on through them.
double frozenSeconds = 0.0;
std::vector<std::string> loadedScenes;
Engine::Subscription sceneLoads;

void ListenToSceneLoads() {
    loadedScenes.clear();
    sceneLoads = Engine::SceneManager::sceneLoaded().Listen(
        [](Engine::Scene* scene, Engine::LoadSceneMode) { loadedScenes.push_back(scene ? scene->name() : std::string()); });
}
// Set by a calibration run: the run ends after it, with its status.
std::optional<int> calibrationStatus;

// The runner's helpers live for the whole run, across every scene load.
bool CreateRunHelpers(const Engine::CommandLine& cl, std::string& error) {
    Engine::GameObject* helpers = Engine::GameObject::Create("Run Helpers");
    Engine::GameObject::DontDestroyOnLoad(helpers);
    auto* recorder = helpers->AddComponent<RaceRecorder>();
    if (!cl.traceFile.empty() && !recorder->OpenTrace(cl.traceFile, error)) return false;
    if (ReplayPlayback::Active()) {
        // Where the autopilot would be: the recorded presses land where a driver's did.
        helpers->AddComponent<ReplayPlayer>();
        if (!cl.headless) helpers->AddComponent<ReplayViewer>();
        return true;
    }
    helpers->AddComponent<ReplayRecorder>();
    if (cl.autopilot) helpers->AddComponent<Autopilot>();
    return true;
}

bool ValidateArguments(const Engine::CommandLine& cl, std::string& error) {
    if (!cl.signIn.empty() && cl.signIn != kNeverAnswers && !ParseSignInStatus(cl.signIn)) {
        error = "--sign-in: unknown status '" + cl.signIn + "' (" + SignInChoices() + ")";
        return false;
    }
    if (cl.calibrate && !cl.headless) {
        error = "--calibrate runs headless: add --headless";
        return false;
    }
    if (cl.raceMode.empty()) return true;
    if (!ParseGameMode(cl.raceMode)) {
        error = "--race: unknown game mode '" + cl.raceMode + "' (FreeRoaming, NormalDrive or TimeAttack)";
        return false;
    }
    if (!ParseRoadType(cl.raceRoad)) {
        error = "--race: unknown road '" + cl.raceRoad + "' (Highway, HighwayTwoLanes, SingleLaneTwoLanes or HighwayNight)";
        return false;
    }
    return true;
}

// Damaged designer data stops the start with every bad field listed, before anything is built from it.
bool DesignerDataUsable(std::string& error) {
    const std::vector<std::string> problems = CheckDesignerData();
    if (problems.empty()) return true;
    error = "the designer data in " + AssetsFolder() + " cannot be used; fix these and start again:";
    for (const std::string& problem : problems) error += "\n  " + problem;
    return false;
}

bool StartGame(const Engine::CommandLine& cl, std::string& error) {
    if (!DesignerDataUsable(error)) return false;
    // Replays written when a run was killed leave their temporaries; the profile's files clean up their own.
    Engine::RemoveStaleTemporariesIn(ReplayStore::Folder(Engine::PersistentDataPath()));
    runSeconds = cl.seconds;
    scripted = !cl.scriptFile.empty();
    frozenSeconds = 0.0;
    RaceStart::SetRunSeed(cl.seed);
    SetSignInOverride(cl.signIn);
    if (cl.calibrate) {
        calibrationStatus = RunAccelerationCalibration(cl.calibrateWrite);
        return true;
    }
    RegisterGameScenes();
    ListenToSceneLoads();
    UiTheme::RegisterInlineIcons();
    InstallDebugPanel();
    // The helpers come before the car and the race, as they do before a race from the menus: the order in
    // which the frame calls them is part of what a replay plays out.
    const auto helpers = [&cl](std::string& e) { return CreateRunHelpers(cl, e); };
    if (!cl.replayFile.empty()) return ReplayPlayback::Open(cl.replayFile, error) && ReplayPlayback::Launch(error, helpers);
    if (!cl.raceMode.empty()) return LaunchRace(*ParseGameMode(cl.raceMode), *ParseRoadType(cl.raceRoad), error, helpers);
    if (!cl.sceneName.empty()) {
        if (!Engine::SceneManager::IsRegistered(cl.sceneName)) {
            error = "--scene: no scene is called '" + cl.sceneName + "'";
            return false;
        }
        // What the start scene would have made before any other scene opens.
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));
        if (!PrepareGameContent(error)) return false;
        Engine::SceneManager::LoadScene(cl.sceneName);
        return CreateRunHelpers(cl, error);
    }
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Loading));
    return CreateRunHelpers(cl, error);
}

// A headless or scripted run ends at its game over (the runner carries it on while a script still has
// commands for the results screen); a player's window stays on the results. Either way `--seconds` ends the
// run, counted on through the time frozen under the results and the pause screen.
bool Finished() {
    if (calibrationStatus) return true;
    // A replay runs all its recorded frames, whatever the race does in them.
    if (ReplayPlayback::Active() && !ReplayPlayback::Watching()) return ReplayPlayback::Finished();
    auto* recorder = RaceRecorder::Instance();
    const bool over = recorder && recorder->GameOverReached();
    // The results' and the pause screen's freeze count; a tutorial panel stops the race's own clock, which
    // --seconds waits out.
    if ((over || RacePause::IsOpen()) && Engine::Time::timeScale() == 0.0f) frozenSeconds += Engine::Time::unscaledDeltaTime();
    if (runSeconds && Engine::Time::timeAsDouble() + frozenSeconds >= *runSeconds - 1e-9) return true;
    return over && (Engine::Application::isHeadless() || scripted);
}

void Report() {
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    Engine::RunReport::Set("scene", active ? active->name() : std::string());
    Engine::RunReport::Set("scenes", loadedScenes);
    if (auto* recorder = RaceRecorder::Instance()) recorder->FillReport();
    ReplayPlayback::Check();
}

bool Finish(std::string& error) {
    auto* recorder = RaceRecorder::Instance();
    return !recorder || recorder->CloseTrace(error);
}

}  // namespace

Engine::GameHooks MakeGameHooks() {
    Engine::GameHooks hooks;
    hooks.validate = ValidateArguments;
    hooks.start = StartGame;
    hooks.finished = Finished;
    hooks.report = Report;
    hooks.finish = Finish;
    hooks.save = UserData::SaveBeforeExit;
    hooks.frameStep = ReplayChannel::BeginFrame;
    hooks.failureStatus = [] { return calibrationStatus.value_or(0) != 0 ? *calibrationStatus : ReplayPlayback::FailureStatus(); };
    hooks.framesThisTick = ReplayViewer::FramesThisTick;
    hooks.idleFrame = ReplayViewer::IdleFrame;
    return hooks;
}

}  // namespace Korvane
