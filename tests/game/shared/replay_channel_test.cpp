// The frame hook's side of recording and playing: the time scale each frame began with, and a recording
// begun between the hook and its frame.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/shared/replay_channel.h"
#include "tests/engine/core/core_test_support.h"

namespace {

using Korvane::ReplayChannel;
using Korvane::ReplayEvent;
using Korvane::ReplayFrame;
using Korvane::ReplayInput;
using Korvane::ReplaySlot;

class ReplayChannelTest : public EngineTest::SceneFixture {
protected:
    void TearDown() override {
        ReplayChannel::ResetForTests();
        SceneFixture::TearDown();
    }
    static void Frame(double step) {
        Engine::Runtime::Step(ReplayChannel::BeginFrame(step));
    }
};

TEST_F(ReplayChannelTest, APauseIsRecordedAsTheTimeScaleFramesBeganWithAndPlayedBack) {
    const float scales[] = {1, 1, 0, 0, 0.5f, 1};
    std::vector<ReplayFrame> frames;
    ReplayChannel::StartRecording(&frames);
    for (float scale : scales) {
        Engine::Time::SetTimeScale(scale);
        Frame(1.0 / 30.0);
    }
    ReplayChannel::Stop();
    ASSERT_EQ(frames.size(), std::size(scales));
    int changes = 0;
    for (const ReplayFrame& f : frames)
        for (const ReplayEvent& e : f.events) changes += e.input == ReplayInput::TimeScale;
    EXPECT_EQ(changes, 4) << "only a change is recorded";

    // Played where nothing pauses the game: the recorded scales freeze and slow it as they did.
    Engine::Time::SetTimeScale(1);
    ReplayChannel::StartPlaying(&frames);
    for (float scale : scales) {
        ReplayChannel::BeginFrame(0);
        EXPECT_EQ(Engine::Time::timeScale(), scale);
        Engine::Runtime::Step(1.0 / 30.0);
    }
}

TEST_F(ReplayChannelTest, ARecordingBegunBetweenTheFrameHookAndItsFrameStartsWithThatFrame) {
    // A script's click outside the frame loads the race there.
    Frame(1.0 / 30.0);
    const double step = ReplayChannel::BeginFrame(0.05);
    std::vector<ReplayFrame> frames;
    ReplayChannel::StartRecording(&frames);
    ReplayChannel::Note(ReplayInput::GasOn);
    Engine::Runtime::Step(step);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].step, 0.05);
    ASSERT_EQ(frames[0].events.size(), 2u);
    EXPECT_EQ(frames[0].events[1], (ReplayEvent{ReplayInput::GasOn, ReplaySlot::kBeforeSteps, 0, 0}));
    EXPECT_EQ(ReplayChannel::RaceFrames(), 1);
}

}  // namespace
