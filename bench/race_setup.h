// A race started as the runner starts one, for the game's benchmarks.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/devtools/autopilot.h"
#include "game/flow/race_launcher.h"
#include "game/profile/user_data.h"
#include "game/scenes/scene_registry.h"
#include "game/shared/static_data.h"

namespace KorvaneBench {

inline std::string MakeDataFolder() {
    std::string pattern = "/tmp/korvane-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Tutorial done; with `autopilot` the test driver races, without it the player's car stands.
inline void StartRace(const std::string& dataFolder, Korvane::RoadType road, bool autopilot, uint64_t seed = 0) {
    using namespace Korvane;
    Engine::Runtime::ResetForTests();
    Engine::SceneManager::ClearRegistry();
    Engine::Resources::Clear();
    std::filesystem::remove_all(dataFolder + "/data");
    Engine::SetPersistentDataPath(dataFolder + "/data");
    Engine::ResetSettingsForTests(dataFolder + "/data/settings.json");
    // A player past the first-race tutorial: the figure is about racing, not reading panels.
    Engine::Settings().SetInt(SettingsKeys::kIsTutorialDone, 1);
    UserData::ResetForTests();
    StaticData::ResetForTests();
    Engine::Random::Global().Seed(seed);
    RegisterGameScenes();
    std::string error;
    if (!LaunchRace(GameMode::NormalDrive, road, error)) {
        Engine::Log::Error("race bench: " + error);
        std::abort();
    }
    if (!autopilot) return;
    Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
    Engine::GameObject::DontDestroyOnLoad(driver);
    driver->AddComponent<Autopilot>();
}

// Leaves nothing behind in the folder, then removes it.
inline void EndRaces(const std::string& dataFolder) {
    Engine::Runtime::ResetForTests();
    // A store with nothing to save, so nothing is written into the folder once it is gone.
    Engine::ResetSettingsForTests(dataFolder + "/none.json");
    Engine::ResetPersistentDataPathForTests();
    std::filesystem::remove_all(dataFolder);
}

}  // namespace KorvaneBench
