#include "game/scenes/game_start.h"

#include <string>
#include <vector>

#include "engine/app/run_report.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "game/content/assets_folder.h"
#include "game/content/designer_data_check.h"
#include "game/devtools/autopilot.h"
#include "game/devtools/race_recorder.h"
#include "game/flow/persistent_services.h"
#include "game/flow/race_launcher.h"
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

// A race the command line starts ends the run at its game over; from the menus the player goes on.
bool endsAtGameOver = false;
std::vector<std::string> loadedScenes;
Engine::Subscription sceneLoads;

void ListenToSceneLoads() {
    loadedScenes.clear();
    sceneLoads = Engine::SceneManager::sceneLoaded().Listen(
        [](Engine::Scene* scene, Engine::LoadSceneMode) { loadedScenes.push_back(scene ? scene->name() : std::string()); });
}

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
    endsAtGameOver = !cl.raceMode.empty() && cl.scriptFile.empty();
    RaceStart::SetRunSeed(cl.seed);
    SetSignInOverride(cl.signIn);
    RegisterGameScenes();
    ListenToSceneLoads();
    UiTheme::RegisterInlineIcons();
    // The helpers come before the car and the race, as they do before a race from the menus: the order in
    // which the frame calls them is part of what a replay plays out.
    const auto helpers = [&cl](std::string& e) { return CreateRunHelpers(cl, e); };
    if (!cl.replayFile.empty()) return ReplayPlayback::Open(cl.replayFile, error) && ReplayPlayback::Launch(error, helpers);
    if (!cl.raceMode.empty()) return LaunchRace(*ParseGameMode(cl.raceMode), *ParseRoadType(cl.raceRoad), error, helpers);
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Loading));
    return CreateRunHelpers(cl, error);
}

// A run ends at its game over unless a script goes on from the results screen, or the race came from the menus.
bool Finished() {
    // A replay runs all its recorded frames, whatever the race does in them.
    if (ReplayPlayback::Active() && !ReplayPlayback::Watching()) return ReplayPlayback::Finished();
    auto* recorder = RaceRecorder::Instance();
    return endsAtGameOver && recorder && recorder->GameOverReached();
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
    hooks.failureStatus = ReplayPlayback::FailureStatus;
    hooks.framesThisTick = ReplayViewer::FramesThisTick;
    hooks.idleFrame = ReplayViewer::IdleFrame;
    return hooks;
}

}  // namespace Korvane
