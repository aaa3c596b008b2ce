// A headless race driven by the autopilot, as the runner plays it: how many seconds of game time one
// second of wall time simulates.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/devtools/autopilot.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/race_launcher.h"
#include "game/shared/static_data.h"
#include "game/profile/user_data.h"
#include "game/scenes/scene_registry.h"

namespace {

constexpr double kRaceSeconds = 300.0;
constexpr double kFrame = 1.0 / 30.0;

std::string MakeDataFolder() {
    std::string pattern = "/tmp/korvane-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void StartRace(const std::string& dataFolder, Korvane::RoadType road) {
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
    Engine::Random::Global().Seed(0);
    RegisterGameScenes();
    std::string error;
    if (!LaunchRace(GameMode::NormalDrive, road, error)) {
        Engine::Log::Error("race bench: " + error);
        std::abort();
    }
    Engine::GameObject* driver = Engine::GameObject::Create("Autopilot");
    Engine::GameObject::DontDestroyOnLoad(driver);
    driver->AddComponent<Autopilot>();
}

void BM_HeadlessAutopilotRace(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const std::string dataFolder = MakeDataFolder();
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRace(dataFolder, static_cast<Korvane::RoadType>(state.range(0)));
        state.ResumeTiming();
        while (Engine::Time::timeAsDouble() < kRaceSeconds) {
            Engine::Runtime::Step(kFrame);
            auto* race = Korvane::GameplayController::Instance();
            if (race && race->CurrentGameState() == Korvane::GameState::GameOver) break;
        }
        simulated += Engine::Time::timeAsDouble();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    Engine::Runtime::ResetForTests();
    // A store with nothing to save, so nothing is written into the folder once it is gone.
    Engine::ResetSettingsForTests(dataFolder + "/none.json");
    Engine::ResetPersistentDataPathForTests();
    std::filesystem::remove_all(dataFolder);
}

}  // namespace

// The desert highway and the busiest road, the night bypass.
BENCHMARK(BM_HeadlessAutopilotRace)
    ->Arg(static_cast<int>(Korvane::RoadType::Highway))
    ->Arg(static_cast<int>(Korvane::RoadType::HighwayNight))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
