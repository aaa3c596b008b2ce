// A recorded race: what it started from, the frame steps and the player's inputs as the race read them,
// a low-rate track of the car for the ghost, and the figures it ended with. Encoded as compact binary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/game_types.h"

namespace Korvane {

inline constexpr uint32_t kReplayFormatVersion = 2;

// Where in its frame an input reached the race: before the frame's physics steps (the script and other
// callers from outside the frame), during the k-th step (1-based), or after the steps.
struct ReplaySlot {
    static constexpr uint8_t kBeforeSteps = 0;
    static constexpr uint8_t kAfterSteps = 1;
    static constexpr uint8_t Step(int k) { return static_cast<uint8_t>(k + 1); }
    static constexpr int StepOf(uint8_t slot) { return slot - 1; }
};

enum class ReplayInput : uint8_t {
    GasOn = 0,
    GasOff = 1,
    BrakeOn = 2,
    BrakeOff = 3,
    Steer = 4,        // the held turn button (-1, 0, +1) as the race's input reads it each frame
    Tilt = 5,         // the device lean (degrees) as tilt steering reads it each step
    Gear = 6,         // a shift to `value`
    TutorialNext = 7,  // a tutorial panel answered
    TimeScale = 8      // the game's time scale as the frame began with it (a pause freezes the race)
};
inline constexpr uint8_t kReplayInputCount = 9;

struct ReplayEvent {
    ReplayInput input = ReplayInput::GasOn;
    uint8_t slot = ReplaySlot::kAfterSteps;
    int32_t value = 0;  // Steer, Gear
    float degrees = 0;  // Tilt; the scale of TimeScale
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    double step = 0;  // the frame's time step as the runner gave it
    std::vector<ReplayEvent> events;
    bool operator==(const ReplayFrame&) const = default;
};

struct ReplayCar {
    std::string id;
    bool owned = true;  // in the profile's garage; otherwise driven on its catalogue figures
    // Engine, acceleration, top speed, handling, braking power.
    std::array<int32_t, 5> upgradeLevels{};
    std::vector<uint16_t> tunings;
    uint16_t paint = kTuningNeverChosen;
    uint16_t wheels = kTuningNeverChosen;
    bool operator==(const ReplayCar&) const = default;
};

// The player's car at one sample, quantised: centimetres and hundredths of a degree.
struct ReplayPose {
    int32_t x = 0, y = 0, z = 0;
    int32_t heading = 0;
    bool operator==(const ReplayPose&) const = default;
};

struct ReplayFigures {
    int64_t score = 0;
    float distance = 0;
    int32_t crashes = 0;
    int32_t respawns = 0;
    int64_t earnedFunds = 0;
    int32_t closeCalls = 0, doubleCloseCalls = 0, closePasses = 0, perfectShifts = 0, comboBest = 0;
    int64_t speedPoints = 0;
    int64_t frames = 0;
    bool operator==(const ReplayFigures&) const = default;
};

struct Replay {
    std::string buildId;
    uint64_t seed = 0;
    GameMode mode = GameMode::NormalDrive;
    RoadType road = RoadType::Highway;
    ReplayCar car;
    SteeringType steering = SteeringType::Buttons;
    bool autoGears = false;
    bool tutorialDone = true;
    // The profile's funds and the mode's record when the race started.
    int64_t startFunds = 0;
    int32_t startRecord = 0;

    std::vector<ReplayFrame> frames;

    // Poses every `poseInterval` seconds of game time from `poseStart`.
    double poseStart = 0;
    double poseInterval = 0.02;
    std::vector<ReplayPose> poses;

    ReplayFigures figures;
    bool operator==(const Replay&) const = default;
};

std::string EncodeReplay(const Replay& replay);
// False with a one-line reason for anything that is not a whole replay of this format version:
// empty, truncated, damaged (checksum), another format version, or values out of range.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& error);

}  // namespace Korvane
