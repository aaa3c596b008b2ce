/*
 * Turns a running race into a Replay and hands it to the store. Begin opens the recording and
 * gives the channel the list its frames go into; LateUpdate notes the starting state once the car
 * exists and counts the frames that ran whole, while the SampleTrack coroutine adds car poses on
 * physics steps. Finish trims the frames, takes the figures, stops the channel and saves. It is
 * reached from the next Begin, from the race being left and from quitting, and the started and
 * finished flags let it save a race once.
 */
#include "game/replay/replay_recorder.h"

#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/settings_store.h"
#include "game/devtools/race_recorder.h"
#include "game/profile/game_modes_extensions.h"
#include "game/flow/gameplay_controller.h"
#include "game/shared/static_data.h"
#include "game/profile/user_car_data.h"
#include "game/profile/user_data.h"
#include "game/replay/build_id.h"
#include "game/replay/ghost_car.h"
#include "game/shared/race_state.h"
#include "game/shared/replay_channel.h"
#include "game/replay/replay_store.h"
#include "game/scoring/tutorial_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {
namespace {

CarController* PlayerCar() {
    auto* race = GameplayController::Instance();
    return race ? race->CurrentCar() : nullptr;
}

// Fixed point in hundredths, rounded to nearest with halves away from zero: 3.14159 becomes 314
// and -2.718 becomes -272. An int32 holds about 21.4 million units either way.
int32_t Centi(float v) { return static_cast<int32_t>(std::lround(static_cast<double>(v) * 100.0)); }

}  // namespace

ReplayFigures RaceFigures(const RaceRecorder& recorder) {
    const RaceRecorder::Snapshot& s = recorder.LastSnapshot();
    ReplayFigures f;
    // Cut toward zero, not rounded: 1234.9 is kept as 1234.
    f.score = static_cast<int64_t>(std::trunc(s.score));
    f.distance = s.distanceTraveled;
    f.crashes = s.crashes;
    f.respawns = s.respawns;
    f.earnedFunds = s.earnedFunds;
    f.closeCalls = s.tricks.closeCalls;
    f.doubleCloseCalls = s.tricks.doubleCloseCalls;
    f.closePasses = s.tricks.closePasses;
    f.perfectShifts = s.tricks.perfectShifts;
    f.comboBest = s.tricks.comboBest;
    f.speedPoints = s.tricks.speedPoints;
    f.frames = ReplayChannel::RaceFrames();
    return f;
}

ReplayRecorder::ReplayRecorder(const ReplayRecorder& other) : Behaviour(other) {}

void ReplayRecorder::Awake() {
    instance = this;
    leaving = RaceState::OnRaceLeft.Listen([this] { Finish(); });
}

void ReplayRecorder::Begin(uint64_t seed) {
    // Saves the race still open before its replay is wiped below.
    Finish();
    ++races;
    replay = Replay{};
    replay.buildId = std::string(BuildId());
    replay.seed = seed;
    replay.poseInterval = kPoseInterval;
    started = finished = false;
    framesDone = 0;
    // The channel gets a pointer into this object, so replay must stay in place until recording
    // stops.
    ReplayChannel::StartRecording(&replay.frames);
}

void ReplayRecorder::Start() { StartCoroutine(SampleTrack()); }

// Stops the channel, which points at this object's frames, but leaves a playback alone. The open
// race is not saved here; that is Finish's work.
void ReplayRecorder::OnDestroy() {
    if (ReplayChannel::CurrentMode() == ReplayChannel::Mode::Recording) ReplayChannel::Stop();
}

// Tried again on each LateUpdate until the car exists, then latched by started, so that the funds
// and record stay the ones the race began with.
void ReplayRecorder::TakeStart() {
    CarController* car = PlayerCar();
    if (started || !car || ReplayChannel::CurrentMode() != ReplayChannel::Mode::Recording) return;
    started = true;
    replay.mode = StaticData::CurrentGameMode();
    replay.road = StaticData::CurrentRoad();
    replay.steering = UserData::Steering();
    replay.autoGears = UserData::AutoChangeGears();
    replay.tutorialDone = Engine::Settings().GetInt(TutorialController::IsTutorialDoneKey, 0) != 0;
    replay.startFunds = UserData::Funds();
    replay.startRecord = GameModesExtensions::GetRecord(replay.mode);
    ReplayCar& out = replay.car;
    out.id = car->Stats() ? car->Stats()->id : car->gameObject()->name();
    out.owned = UserData::FindCarData(out.id) != nullptr;
    if (const auto& data = car->UserCarData()) {
        out.upgradeLevels = {data->EngineUpgradeLevel, data->AccelerationUpgradeLevel, data->TopSpeedUpgradeLevel,
                             data->HandlingUpgradeLevel, data->BrakingPowerUpgradeLevel};
        out.tunings = data->BuyedTuningIds;
        out.paint = data->CurrentPaintTuning;
        out.wheels = data->CurrentWheels;
    }
    // Read before this race is kept, so the ghost is the best of the races before it.
    if (GhostCar::Enabled())
        if (auto best = ReplayStore::Best(Engine::PersistentDataPath(), replay.mode, replay.road))
            GhostCar::Spawn(*car, std::move(*best));
}

void ReplayRecorder::LateUpdate() {
    TakeStart();
    // Finish cuts the recording to this count: leaving during the 501st frame keeps 500.
    framesDone = replay.frames.size();
}

Engine::Coroutine ReplayRecorder::SampleTrack() {
    // A physics step of 0.005 gives 4 steps a sample, 0.02 gives 1. A step of 0.05 would round to
    // 0, so the floor of 1 takes over.
    const int64_t stepsPerSample =
        std::max<int64_t>(1, std::llround(kPoseInterval / static_cast<double>(Engine::Time::fixedDeltaTime())));
    for (;;) {
        co_await Engine::WaitForFixedUpdate();
        CarController* car = PlayerCar();
        // Waits rather than ends, since the coroutine is started once and must serve the races
        // begun later.
        if (!car || finished) continue;
        if (replay.poses.empty()) {
            replay.poseStart = Engine::Time::timeAsDouble();
            stepsSinceSample = 0;
        } else if (++stepsSinceSample < stepsPerSample) {
            continue;
        }
        stepsSinceSample = 0;
        const Engine::Vector3 p = car->transform()->position();
        replay.poses.push_back(ReplayPose{Centi(p.x), Centi(p.y), Centi(p.z), Centi(car->transform()->eulerAngles().y)});
    }
}

void ReplayRecorder::OnApplicationQuit() { Finish(); }

void ReplayRecorder::Finish() {
    if (finished || !started) return;
    finished = true;
    // Left in the middle of a frame: the race's figures are those at the end of the frame before.
    replay.frames.resize(std::min(replay.frames.size(), framesDone));
    // RaceFigures also asks the channel for its frame count, so this comes before Stop.
    if (auto* recorder = RaceRecorder::Instance()) replay.figures = RaceFigures(*recorder);
    ReplayChannel::Stop();
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    std::string error;
    // Told but not counted as a run error: the race itself went well.
    if (!ReplayStore::Keep(Engine::PersistentDataPath(), replay, now, error))
        Engine::Log::Warning("Replay: the race could not be kept: " + error);
}

}  // namespace Korvane
