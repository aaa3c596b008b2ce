#include "game/scenes/game_start.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "game/content/assets_folder.h"
#include "game/content/car_content.h"
#include "game/content/designer_data_check.h"
#include "game/devtools/acceleration_listing.h"
#include "game/devtools/autopilot.h"
#include "game/devtools/debug_panel.h"
#include "game/devtools/race_recorder.h"
#include "game/flow/persistent_services.h"
#include "game/flow/race_launcher.h"
#include "game/garage/cars_collection.h"
#include "game/garage/profile_startup.h"
#include "game/profile/user_data.h"
#include "game/shared/replay_channel.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_playback.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_store.h"
#include "game/scenes/scene_registry.h"
#include "game/shared/game_types.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

bool continuedByScript = false;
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
        return true;
    }
    // Only a race the run starts itself can be played again: a race from the menus follows menu clicks and
    // random draws that a replay does not hold.
    if (!cl.raceMode.empty()) helpers->AddComponent<ReplayRecorder>()->Begin(cl.seed);
    if (cl.autopilot) helpers->AddComponent<Autopilot>();
    return true;
}

bool ValidateArguments(const Engine::CommandLine& cl, std::string& error) {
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
    continuedByScript = !cl.scriptFile.empty();
    if (cl.calibrate) {
        calibrationStatus = RunAccelerationCalibration(cl.calibrateWrite);
        return true;
    }
    RegisterGameScenes();
    UiTheme::RegisterInlineIcons();
    InstallDebugPanel();
    if (!cl.replayFile.empty()) return ReplayPlayback::Start(cl.replayFile, error) && CreateRunHelpers(cl, error);
    if (!cl.raceMode.empty())
        return LaunchRace(*ParseGameMode(cl.raceMode), *ParseRoadType(cl.raceRoad), error) && CreateRunHelpers(cl, error);
    if (!cl.sceneName.empty()) {
        if (!Engine::SceneManager::IsRegistered(cl.sceneName)) {
            error = "--scene: no scene is called '" + cl.sceneName + "'";
            return false;
        }
        // What the start scene would have made before any other scene opens.
        Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));
        BuildCarContent();
        CreatePersistentServices();
        if (std::string profileError; !LoadProfileAndCatalogue(profileError) && !CarsCollection::Instance()) {
            error = profileError;
            return false;
        }
        Engine::SceneManager::LoadScene(cl.sceneName);
        return CreateRunHelpers(cl, error);
    }
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Loading));
    return CreateRunHelpers(cl, error);
}

// A run ends at its game over unless a script goes on from the results screen.
bool Finished() {
    if (calibrationStatus) return true;
    // A replay runs all its recorded frames, whatever the race does in them.
    if (ReplayPlayback::Active()) return ReplayPlayback::Finished();
    auto* recorder = RaceRecorder::Instance();
    return recorder && recorder->GameOverReached() && !continuedByScript;
}

void Report() {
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
    return hooks;
}

}  // namespace Korvane
