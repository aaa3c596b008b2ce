// The one road the player's inputs take into the race, so a race can be recorded and played back exactly.
// The race's input (pedals, turn buttons, tilt, gears) and the tutorial tell it what reached the race and
// where in the frame; while a replay plays, the player's own controls are shut out and the recorded inputs
// take their place at the same points of the same frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/shared/replay.h"

namespace Korvane {

class ReplayChannel {
public:
    enum class Mode { Off, Recording, Playing };

    static Mode CurrentMode() { return mode; }

    // Recording: every frame's step and inputs go into `frames` (owned by the caller).
    static void StartRecording(std::vector<ReplayFrame>* frames);
    // Playing: the frames are played in order; Finished once the last one has run.
    static void StartPlaying(const std::vector<ReplayFrame>* frames);
    static void Stop();
    static bool Finished();
    // Frames of the race recorded, or played, so far.
    static int64_t RaceFrames();
    // While playing, the recorded step of the frame `ahead` frames after the one that runs next; nothing
    // past the last one.
    static std::optional<double> StepAhead(size_t ahead = 0);

    // The runner's frame hook: the step the frame runs with (the recorded one while playing).
    static double BeginFrame(double measured);

    // False while a replay plays, for every input that is not the replay's own.
    static bool Admits() { return mode != Mode::Playing || applying; }
    // A press (gas, brake, gear, tutorial answer) that reached the race.
    static void Note(ReplayInput input, int32_t value = 0);
    // The readings taken each frame (turn buttons) and each step (tilt): recorded, or replaced while playing.
    static int ReadSteer(int held);
    static float ReadTilt(float degrees);

    // While playing, the presses of this slot of the current frame; the race input applies them.
    static void ApplyPresses(uint8_t slot);
    // How a press is applied while playing (set by the race input).
    static inline std::function<void(const ReplayEvent&)> applyPress;

    static void ResetForTests();

    // Where in the current frame the code running now is.
    static uint8_t CurrentSlot();

private:

    static inline Mode mode = Mode::Off;
    static inline std::vector<ReplayFrame>* recording = nullptr;
    static inline const std::vector<ReplayFrame>* playing = nullptr;
    static inline size_t next = 0;  // frames of the replay begun
    static inline int64_t frameBefore = -1, stepsBefore = 0;
    static inline double lastStep = 0;  // the step the last frame hook gave
    static inline float lastTimeScale = -1;

    static void NoteTimeScale();
    static inline bool applying = false;
    static inline int lastSteer = 0;
    static inline float lastTilt = 0;
};

}  // namespace Korvane
