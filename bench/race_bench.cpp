// A headless race driven by the autopilot, as the runner plays it: how many seconds of game time one
// second of wall time simulates.
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/race_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/race_state.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/traffic/traffic_index.h"
#include "game/vehicle/car_controller.h"
#include "game/world/road_generator.h"
#include "game/world/roads_extensions.h"

namespace {

using namespace KorvaneBench;

constexpr double kRaceSeconds = 300.0;
constexpr double kFrame = 1.0 / 30.0;

// A traffic car placed on the road at `z`, bypassing the spawner's own spacing; false when no lane takes it.
bool PlaceTrafficCar(Korvane::AICarsController& spawner, bool oncoming, float z) {
    using namespace Korvane;
    RoadSegment* segment = RoadsExtensions::GetNearestSegment(RoadGenerator::Instance()->Segments(), z);
    AICar* car = spawner.InstantiateAICar(oncoming, 0, segment);
    if (!car) return false;
    const Engine::Vector3 p = car->transform()->position();
    car->transform()->SetPosition({p.x, p.y, z});
    return true;
}

// Steps a started race through its intro and stops the spawner, for benchmarks that place their own traffic.
Korvane::AICarsController& PlayWithSpawnerStopped() {
    using namespace Korvane;
    for (int i = 0; i < 400 && RaceState::CurrentGameState() != GameState::Playing; ++i) Engine::Runtime::Step(kFrame);
    if (!AICarsController::Instance() || !RaceState::CurrentCar() || !RoadGenerator::Instance()) std::abort();
    AICarsController::Instance()->StopAllCoroutines();
    return *AICarsController::Instance();
}

void BM_HeadlessAutopilotRace(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const std::string dataFolder = MakeDataFolder();
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRace(dataFolder, static_cast<Korvane::RoadType>(state.range(0)), true, static_cast<uint64_t>(state.range(1)));
        state.ResumeTiming();
        while (Engine::Time::timeAsDouble() < kRaceSeconds) {
            Engine::Runtime::Step(kFrame);
            auto* race = Korvane::GameplayController::Instance();
            if (race && race->CurrentGameState() == Korvane::GameState::GameOver) break;
        }
        simulated += Engine::Time::timeAsDouble();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // Under 300 the race ended early: the autopilot's car was wrecked.
    state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_cars"] = static_cast<double>(Korvane::AICarsController::TrafficPeak());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    EndRaces(dataFolder);
}

// The night bypass with the player's car standing for 300 s. With range(0) 0 the game's spawner alone fills
// the road, and it places nothing while the player stands; with N the benchmark keeps N traffic cars live,
// placing them ahead in both directions as others leave, the spawner stopped.
void BM_HeadlessStandingRace(benchmark::State& state) {
    using namespace Korvane;
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const std::string dataFolder = MakeDataFolder();
    const size_t keep = static_cast<size_t>(state.range(0));
    double simulated = 0.0;
    int64_t frames = 0;
    double carFrames = 0.0;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRace(dataFolder, RoadType::HighwayNight, false);
        // Placing starts with the race; the intro before it is left out.
        if (keep > 0) PlayWithSpawnerStopped();
        const double start = Engine::Time::timeAsDouble();
        int placed = 0;
        state.ResumeTiming();
        while (Engine::Time::timeAsDouble() - start < kRaceSeconds) {
            AICarsController* spawner = AICarsController::Instance();
            const CarController* player = RaceState::CurrentCar();
            // Two at most a frame, 9 m apart, cycling through 40-220 m ahead.
            for (int k = 0; k < 2 && keep > 0 && spawner->AICars.size() < keep; ++k, ++placed) {
                const float z = player->transform()->position().z + 40.0f + 9.0f * static_cast<float>(placed % 20);
                PlaceTrafficCar(*spawner, placed % 2 == 1, z);
            }
            Engine::Runtime::Step(kFrame);
            const size_t live = spawner ? spawner->AICars.size() : 0;
            ++frames;
            carFrames += static_cast<double>(live);
            peak = std::max(peak, live);
        }
        simulated += Engine::Time::timeAsDouble() - start;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["mean_cars"] = carFrames / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["peak_cars"] = static_cast<double>(peak);
    EndRaces(dataFolder);
}

}  // namespace

// A frame of the desert highway with the player's car standing and `range(0)` traffic cars on the road
// ahead, the spawner stopped so the count holds: the slope over the counts is what one traffic car costs.
void BM_TrafficFrame(benchmark::State& state) {
    using namespace Korvane;
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const std::string dataFolder = MakeDataFolder();
    const int count = static_cast<int>(state.range(0));
    constexpr int kFrames = 150;
    int64_t frames = 0;
    int64_t sweeps = 0;
    size_t live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartRace(dataFolder, RoadType::Highway, false);
        AICarsController* spawner = &PlayWithSpawnerStopped();
        CarController* player = RaceState::CurrentCar();
        while (!spawner->AICars.empty()) spawner->AICars.back()->Destroy();
        const float start = player->transform()->position().z + 30.0f;
        for (int i = 0; i < count; ++i) {
            // Both directions, eight metres apart along the road.
            PlaceTrafficCar(*spawner, i % 2 == 1, start + 8.0f * static_cast<float>(i / 2));
        }
        Engine::Runtime::Step(kFrame);
        const int64_t sweepsBefore = TrafficIndex::SweepCount();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) Engine::Runtime::Step(kFrame);
        sweeps += TrafficIndex::SweepCount() - sweepsBefore;
        frames += kFrames;
        live = spawner->AICars.size();
    }
    // Seconds per frame, printed with its prefix (us).
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["live_cars"] = static_cast<double>(live);
    // Look-aheads the sorted picture left to the physics sweep.
    state.counters["sweeps_per_frame"] = static_cast<double>(sweeps) / static_cast<double>(std::max<int64_t>(frames, 1));
    EndRaces(dataFolder);
}

BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(10)->Arg(25)->Arg(50)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Seed 0 on the desert highway and the night bypass as before, then every road with a seed on which the
// autopilot lasted the 300 s as the first race of a process. `game_s` under 300 tells that a later
// iteration's race went otherwise.
BENCHMARK(BM_HeadlessAutopilotRace)
    ->Args({static_cast<int>(Korvane::RoadType::Highway), 0})
    ->Args({static_cast<int>(Korvane::RoadType::HighwayNight), 0})
    ->Args({static_cast<int>(Korvane::RoadType::Highway), 8})
    ->Args({static_cast<int>(Korvane::RoadType::HighwayTwoLanes), 0})
    ->Args({static_cast<int>(Korvane::RoadType::SingleLaneTwoLanes), 9})
    ->Args({static_cast<int>(Korvane::RoadType::HighwayNight), 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_HeadlessStandingRace)->Arg(0)->Arg(55)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
