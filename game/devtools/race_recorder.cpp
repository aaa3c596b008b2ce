/*
 * Gathers the figures of a race for the run report and, when a trace is open, writes one CSV row
 * per physics step. A coroutine reads the player's car after the fixed update, LateUpdate copies
 * values from the race's controllers into a snapshot, and a state listener notes the game over.
 * Controllers are looked up anew and may be absent, in which case the value copied last stays.
 * FillReport takes one more snapshot before it writes, so it works both during a race and after
 * its controllers are gone.
 */
#include "game/devtools/race_recorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/app/run_report.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world_origin.h"
#include "game/flow/floating_origin.h"
#include "game/profile/game_modes_extensions.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/static_data.h"
#include "game/hud/info_labels_controller.h"
#include "game/profile/user_data.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/scoring/score_controller.h"
#include "game/scoring/time_attack_controller.h"
#include "game/scoring/tutorial_controller.h"
#include "game/traffic/ai_cars_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "game/world/road_generator.h"
#include "game/world/terrain_generator.h"

namespace Korvane {
namespace {

// WatchLabels compares this with whole history entries, so perfectStart stays false if the label
// shown differs by even one character.
constexpr const char* kPerfectStartLabel = "Perfect start!";
// Twelve columns in the order of the arguments printed in AfterPhysicsStep; a column added or
// moved here must change there too.
constexpr const char* kTraceHeader = "t,state,z,x,speedKmh,gear,revs,accel,brake,steer,heading,score\n";

// Null covers two cases, no race controller and a race without a current car, so callers need a
// single test.
CarController* PlayerCar() {
    auto* race = GameplayController::Instance();
    return race ? race->CurrentCar() : nullptr;
}

}  // namespace

void RaceRecorder::Awake() { instance = this; }

void RaceRecorder::Start() {
    // The callback captures this, so the subscription is held as a member. The flag is only ever
    // set here, so it outlasts the state that raised it.
    stateSubscription = GameplayController::OnGameStateChanged.Listen([this](GameState state) {
        if (state == GameState::GameOver) gameOverReached = true;
    });
    StartCoroutine(Sample());
}

// Releasing the pointer closes a trace that is still open, but reports no write error; CloseTrace
// has to come first where the outcome matters.
void RaceRecorder::OnDestroy() { trace.reset(); }

// Mode "w" empties an existing file. The members change only once the file is open, so a failure
// leaves an earlier trace in use.
bool RaceRecorder::OpenTrace(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the trace file " + path;
        return false;
    }
    // The deleter ties closing to the last release of the pointer, so CloseTrace, OnDestroy and a
    // second OpenTrace need no fclose of their own.
    trace.reset(f, [](std::FILE* file) { std::fclose(file); });
    tracePath = path;
    std::fputs(kTraceHeader, f);
    return true;
}

bool RaceRecorder::CloseTrace(std::string& error) {
    // Having no trace counts as success, so the call may be made whether or not one was opened,
    // and more than once.
    if (!trace) return true;
    // The error flag is sticky: a row lost anywhere in the run shows here.
    const bool written = std::fflush(trace.get()) == 0 && !std::ferror(trace.get());
    // Kept before the reset below, because closing the file may overwrite errno.
    const int savedErrno = errno;
    trace.reset();
    if (written) return true;
    // The failure may date from an earlier row, with errno zero by now; EIO then stands in, as the
    // text for zero would describe no error.
    error = "could not write the trace file " + tracePath + ": " + std::strerror(savedErrno ? savedErrno : EIO);
    return false;
}

Engine::Coroutine RaceRecorder::Sample() {
    for (;;) {
        co_await Engine::WaitForFixedUpdate();
        AfterPhysicsStep();
    }
}

void RaceRecorder::AfterPhysicsStep() {
    CarController* car = PlayerCar();
    if (!car) return;
    const CarState state = car->CarState();
    // Comes before the trace test so that the top speed is recorded in runs without a trace as
    // well.
    if (state == CarState::Racing) maxSpeedKmh = std::max(maxSpeedKmh, car->CurrentSpeed());
    if (!trace) return;
    // A wreck stays in Racing with IsDead set; the trace calls it what it is, so its motion can be told apart.
    const CarState shown = car->IsDead() ? CarState::Crashed : state;
    const Engine::Vector3 p = car->transform()->position();
    // The trace speaks in the unshifted world, so a long run's z keeps growing.
    const double z = p.z + Engine::WorldOrigin::Total().z;
    const double score = ScoreController::Instance() ? ScoreController::Instance()->Score() : 0.0;
    // Nine significant digits bring a float back exactly and seventeen a double, which the score
    // is. The temporary string gives the state name a terminated buffer that lives until the call
    // ends.
    std::fprintf(trace.get(), "%.6f,%s,%.9g,%.9g,%.9g,%d,%.9g,%.9g,%.9g,%.9g,%.9g,%.17g\n", Engine::Time::timeAsDouble(),
                 std::string(ToString(shown)).c_str(), z, p.x, car->CurrentSpeed(), car->CurrentGear(),
                 car->CurrentRevs(), car->AccelInput(), car->BrakeInput(), car->SteerFactor(), car->CurrentYAngle(),
                 score);
}

void RaceRecorder::WatchLabels() {
    auto* labels = InfoLabelsController::Instance();
    if (!labels) return;
    // A new controller has its own history, so the index must restart: with 5 labels already seen,
    // a new history of 3 would otherwise be skipped whole.
    if (labelsSource.Get() != labels) {
        labelsSource = labels;
        labelsSeen = 0;
        perfectStart = false;
    }
    const auto& history = labels->History();
    // The index persists between calls, so each entry is examined once however long the history
    // grows.
    for (; labelsSeen < history.size(); ++labelsSeen)
        if (history[labelsSeen] == kPerfectStartLabel) perfectStart = true;
}

void RaceRecorder::TakeSnapshot() {
    WatchLabels();
    if (auto* race = GameplayController::Instance()) {
        snapshot.distanceTraveled = race->DistanceTraveled();
        snapshot.crashes = race->CrashCount();
        snapshot.respawns = race->RespawnCount();
    }
    if (auto* score = ScoreController::Instance()) {
        snapshot.score = score->Score();
        snapshot.earnedFunds = score->EarnedFunds();
    }
    if (auto* tricks = DrivingTricksController::Instance()) snapshot.tricks = tricks->TrickCounts();
    if (auto* clock = TimeAttackController::Instance()) snapshot.timeLeft = clock->TimeLeft();
    // Latched, unlike the plain copies around it: once the tutorial was launched, later snapshots
    // cannot clear it.
    if (auto* tutorial = TutorialController::Instance(); tutorial && tutorial->WasLaunched()) tutorialShown = true;
    if (CarController* car = PlayerCar()) {
        snapshot.car = car->Stats() ? car->Stats()->id : car->gameObject()->name();
        snapshot.zeroTo100Seconds = car->LastZeroTo100Seconds();
    }
}

void RaceRecorder::LateUpdate() { TakeSnapshot(); }

void RaceRecorder::FillReport() {
    TakeSnapshot();
    using Engine::RunReport::Set;
    Set("mode", std::string(ToString(StaticData::CurrentGameMode())));
    Set("road", std::string(ToString(StaticData::CurrentRoad())));
    Set("terrain", std::string(ToString(StaticData::TerrainType)));
    Set("car", snapshot.car);
    // Cuts the fraction toward zero, so 1234.9 is reported as 1234.
    Set("score", static_cast<int64_t>(std::trunc(snapshot.score)));
    // The scale makes a travelled distance of 1500 come out as 1: 1500 * 0.01 / 15.
    Set("distanceKm", static_cast<double>(snapshot.distanceTraveled * 0.01f / 15.0f));
    Set("earnedFunds", snapshot.earnedFunds);
    Set("funds", UserData::Funds());
    // As the profile holds it at exit: a run that only starts a race shows what the last one saved.
    Set("record", GameModesExtensions::GetRecord(StaticData::CurrentGameMode()));
    Set("crashes", snapshot.crashes);
    Set("respawns", snapshot.respawns);
    Set("gameOver", gameOverReached);
    Set("perfectStart", perfectStart);
    Set("maxSpeedKmh", static_cast<double>(maxSpeedKmh));
    // The snapshot starts at -1, so a negative value means no time was measured; null keeps that
    // apart from a real figure.
    if (snapshot.zeroTo100Seconds >= 0.0f)
        Set("zeroTo100Seconds", static_cast<double>(snapshot.zeroTo100Seconds));
    else
        Set("zeroTo100Seconds", nullptr);

    const DrivingTricksController::Counts& tricks = snapshot.tricks;
    Set("closeCalls", tricks.closeCalls);
    Set("doubleCloseCalls", tricks.doubleCloseCalls);
    Set("closePasses", tricks.closePasses);
    Set("perfectShifts", tricks.perfectShifts);
    Set("speedPoints", tricks.speedPoints);
    Set("comboBest", tricks.comboBest);
    // The clock runs a little past zero in its last frame; the player sees 0.
    Set("timeLeft", static_cast<double>(std::max(0.0f, snapshot.timeLeft)));
    Set("tutorialShown", tutorialShown);

    Set("trafficPlaced", AICarsController::TrafficPlaced());
    Set("trafficPeak", AICarsController::TrafficPeak());
    Set("segmentsRecycled", RoadGenerator::SegmentsRecycled());
    Set("tilesRecycled", TerrainGenerator::TilesRecycled());
    Set("blocksMoved", TerrainGenerator::BlocksMoved());
    Set("originShifts", FloatingOrigin::ShiftCount());
}

}  // namespace Korvane
