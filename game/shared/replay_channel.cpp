/*
 * Records a race's inputs into a caller's list of frames, or feeds such a list back in place of
 * the live ones, with one static state for both directions. BeginFrame opens each frame. Note and
 * the two Read methods then add to the last recorded frame, while playback looks into frame next -
 * 1, since next already counts the running frame. CurrentSlot places an event within its frame, so
 * tilt and presses can come back at the same point. The lists are borrowed and must outlive the
 * session.
 */
#include "game/shared/replay_channel.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Korvane {

void ReplayChannel::StartRecording(std::vector<ReplayFrame>* frames) {
    // Started between the frame hook and the frame (a script's click loads the race there): that frame
    // is the race's first and is recorded as such.
    const bool frameBegun = frameBefore == Engine::Time::frameCount() && !Engine::Runtime::InFrame();
    // Taken before the reset zeroes lastStep, or the first frame would be recorded with a step of
    // 0.
    const double step = lastStep;
    ResetForTests();
    mode = Mode::Recording;
    recording = frames;
    if (frameBegun) {
        recording->push_back(ReplayFrame{step, {}});
        // The reset wiped these marks; with them restored, CurrentSlot goes on answering
        // kBeforeSteps until the frame counter moves.
        frameBefore = Engine::Time::frameCount();
        stepsBefore = Engine::Time::physicsStepCount();
        NoteTimeScale();
    }
}

// Needs a frame already pushed, as back() is unchecked. Scales 1, 1, 0, 0, 1 store events on the
// first, third and fifth frames, because lastTimeScale starts at -1.
void ReplayChannel::NoteTimeScale() {
    const float scale = Engine::Time::timeScale();
    if (scale == lastTimeScale) return;
    lastTimeScale = scale;
    recording->back().events.push_back(ReplayEvent{ReplayInput::TimeScale, ReplaySlot::kBeforeSteps, 0, scale});
}

void ReplayChannel::StartPlaying(const std::vector<ReplayFrame>* frames) {
    // The player that applies the presses may be made before the race.
    auto apply = std::move(applyPress);
    ResetForTests();
    applyPress = std::move(apply);
    mode = Mode::Playing;
    playing = frames;
}

void ReplayChannel::Stop() {
    mode = Mode::Off;
    recording = nullptr;
    playing = nullptr;
}

// Turns true as the last frame begins, since next is raised at a frame's start; an empty list is
// finished at once.
bool ReplayChannel::Finished() { return mode == Mode::Playing && playing && next >= playing->size(); }

int64_t ReplayChannel::RaceFrames() {
    if (mode == Mode::Recording && recording) return static_cast<int64_t>(recording->size());
    if (mode == Mode::Playing && playing) return static_cast<int64_t>(next);
    return 0;
}

std::optional<double> ReplayChannel::StepAhead(size_t ahead) {
    if (mode != Mode::Playing || !playing || next + ahead >= playing->size()) return std::nullopt;
    return (*playing)[next + ahead].step;
}

void ReplayChannel::ResetForTests() {
    Stop();
    applyPress = {};
    next = 0;
    frameBefore = -1;
    stepsBefore = 0;
    lastStep = 0;
    lastTimeScale = -1;
    applying = false;
    lastSteer = 0;
    lastTilt = 0;
}

double ReplayChannel::BeginFrame(double measured) {
    // Marked in every mode, even Off, so StartRecording can tell that this frame's hook has
    // already run.
    frameBefore = Engine::Time::frameCount();
    lastStep = measured;
    stepsBefore = Engine::Time::physicsStepCount();
    if (mode == Mode::Recording && recording) {
        recording->push_back(ReplayFrame{measured, {}});
        NoteTimeScale();
        return measured;
    }
    if (mode == Mode::Playing && playing) {
        // Past its end a replay stands still rather than inventing steps.
        if (next >= playing->size()) return 0.0;
        const double step = (*playing)[next].step;
        for (const ReplayEvent& e : (*playing)[next].events)
            if (e.input == ReplayInput::TimeScale) Engine::Time::SetTimeScale(e.degrees);
        // Raised before ApplyPresses, which reads frame next - 1.
        ++next;
        ApplyPresses(ReplaySlot::kBeforeSteps);
        return step;
    }
    return measured;
}

// Slots 0 and 1 mean before and after, so step k gets k + 1: with 40 steps at the hook, a count of
// 42 inside a step gives k = 3, slot 4.
uint8_t ReplayChannel::CurrentSlot() {
    if (Engine::Time::frameCount() == frameBefore) return ReplaySlot::kBeforeSteps;
    if (Engine::Time::inFixedTimeStep())
        return ReplaySlot::Step(static_cast<int>(Engine::Time::physicsStepCount() - stepsBefore) + 1);
    return ReplaySlot::kAfterSteps;
}

void ReplayChannel::Note(ReplayInput input, int32_t value) {
    if (mode != Mode::Recording || !recording || recording->empty()) return;
    recording->back().events.push_back(ReplayEvent{input, CurrentSlot(), value, 0.0f});
}

int ReplayChannel::ReadSteer(int held) {
    if (mode == Mode::Playing && playing && next > 0) {
        for (const ReplayEvent& e : (*playing)[next - 1].events)
            if (e.input == ReplayInput::Steer) lastSteer = e.value;
        return lastSteer;
    }
    if (held != lastSteer) {
        lastSteer = held;
        Note(ReplayInput::Steer, held);
    }
    return held;
}

// Matched by slot because it is read every step. Readings 5, 5, 7 in steps 1 to 3 store events in
// slots 2 and 4; on playback step 2 finds none and keeps 5.
float ReplayChannel::ReadTilt(float degrees) {
    if (mode == Mode::Playing && playing && next > 0) {
        const uint8_t slot = CurrentSlot();
        for (const ReplayEvent& e : (*playing)[next - 1].events)
            if (e.input == ReplayInput::Tilt && e.slot == slot) lastTilt = e.degrees;
        return lastTilt;
    }
    if (degrees != lastTilt && mode == Mode::Recording && recording && !recording->empty()) {
        lastTilt = degrees;
        recording->back().events.push_back(ReplayEvent{ReplayInput::Tilt, CurrentSlot(), 0, degrees});
    }
    return degrees;
}

void ReplayChannel::ApplyPresses(uint8_t slot) {
    if (mode != Mode::Playing || !playing || next == 0 || !applyPress) return;
    // Opens Admits for the replay's own presses while the player's controls stay shut out.
    applying = true;
    for (const ReplayEvent& e : (*playing)[next - 1].events)
        if (e.slot == slot && e.input != ReplayInput::Steer && e.input != ReplayInput::Tilt && e.input != ReplayInput::TimeScale)
            applyPress(e);
    applying = false;
}

}  // namespace Korvane
