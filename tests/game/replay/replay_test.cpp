// The replay file: what goes in comes out, it stays small, and nothing damaged gets through or crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/shared/replay.h"

namespace Korvane {
namespace {

// A little of everything: runs of idle frames, new steps, every input in several slots, a track.
Replay Sample() {
    Replay r;
    r.buildId = "0123456789abcdef";
    r.seed = 0xfedcba9876543210ull;
    r.mode = GameMode::TimeAttack;
    r.road = RoadType::HighwayNight;
    r.car.id = "71674838-cd90-438f-89d0-4be9518d247a";
    r.car.upgradeLevels = {1, 2, 3, 4, 5};
    r.car.tunings = {3, 700, 64999};
    r.car.paint = 700;
    r.steering = SteeringType::Tilt;
    r.autoGears = true;
    r.tutorialDone = false;
    r.startFunds = -12;
    r.startRecord = 40321;
    for (int i = 0; i < 50; ++i) r.frames.push_back({1.0 / 30.0, {}});
    r.frames[3].events = {{ReplayInput::GasOn, ReplaySlot::kBeforeSteps, 0, 0},
                          {ReplayInput::Steer, ReplaySlot::kAfterSteps, -1, 0},
                          {ReplayInput::Tilt, ReplaySlot::Step(2), 0, -27.5f}};
    r.frames[4].step = 0.0171;
    r.frames[4].events = {{ReplayInput::Gear, ReplaySlot::Step(1), -1, 0}, {ReplayInput::TutorialNext, ReplaySlot::kAfterSteps, 0, 0}};
    r.frames[5].step = 0.0171;
    r.frames[49].events = {{ReplayInput::BrakeOn, ReplaySlot::Step(17), 0, 0}, {ReplayInput::BrakeOff, 200, 0, 0},
                           {ReplayInput::GasOff, ReplaySlot::kAfterSteps, 0, 0}};
    r.poseStart = 0.02;
    r.poses = {{0, 50, 0, 0}, {-120, 50, 300, 35999}, {-2147483647, 0, 2147483647, -5}};
    r.figures = {2263, 622.47f, 1, 2, 150, 3, 4, 5, 6, 7, 1200, 50};
    return r;
}

TEST(ReplayTest, RoundTripsEveryField) {
    const Replay original = Sample();
    Replay back;
    std::string error;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(original), back, error)) << error;
    EXPECT_EQ(back, original);
}

TEST(ReplayTest, AFiveMinuteWindowedRaceIsWellUnderAMegabyte) {
    // Sixty frames a second, every step a little different, an input every few frames, a pose every step.
    Replay r = Sample();
    r.frames.clear();
    for (int i = 0; i < 300 * 60; ++i) {
        ReplayFrame f{1.0 / 60.0 + 0.002 * std::sin(i * 0.37), {}};
        if (i % 7 == 0) f.events.push_back({ReplayInput::Steer, ReplaySlot::kAfterSteps, i % 3 - 1, 0});
        if (i % 11 == 0) f.events.push_back({i % 2 ? ReplayInput::GasOn : ReplayInput::GasOff, ReplaySlot::kAfterSteps, 0, 0});
        r.frames.push_back(f);
    }
    r.poses.clear();
    for (int i = 0; i < 300 * 50; ++i)
        r.poses.push_back({static_cast<int32_t>(300 * std::sin(i * 0.01)), 20, i * 120, static_cast<int32_t>(i * 3 % 36000)});
    const size_t size = EncodeReplay(r).size();
    EXPECT_LT(size, 400u * 1024u) << size << " bytes";
}

TEST(ReplayTest, RefusesWhatIsNotAWholeReplay) {
    const std::string good = EncodeReplay(Sample());
    std::string otherVersion = good;
    // A file of the format before this one.
    otherVersion[4] = 1;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x04;
    std::string endless = good.substr(0, 4) + std::string(1, static_cast<char>(kReplayFormatVersion)) + std::string(12, '\xff');
    Replay nanDistance = Sample();
    nanDistance.figures.distance = std::nanf("");
    const struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"another file", "{\"coins\":1}", "not a replay file"},
        {"magic only", "KVRP", "truncated in its header"},
        {"other version", otherVersion, "replay format version 1, this game reads version 2"},
        {"a flipped bit", flipped, nullptr},
        {"bytes after the end", good + "x", nullptr},
        {"a varint that never ends", endless, "truncated or damaged in its header"},
        {"a distance that is no number", EncodeReplay(nanDistance), "truncated or damaged in its figures"},
    };
    for (const Case& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(DecodeReplay(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

TEST(ReplayTest, EveryTruncationIsRefused) {
    const std::string good = EncodeReplay(Sample());
    for (size_t n = 0; n < good.size(); ++n) {
        Replay out;
        std::string error;
        EXPECT_FALSE(DecodeReplay(std::string_view(good).substr(0, n), out, error)) << n << " bytes";
    }
}

TEST(ReplayTest, HugeCountsAreRefusedWithoutAllocating) {
    // A header with a valid start, then a frame count and a frame run far beyond anything real.
    Replay r = Sample();
    r.frames.clear();
    const std::string good = EncodeReplay(r);
    Replay shortOne;
    std::string error;
    ASSERT_TRUE(DecodeReplay(good, shortOne, error)) << error;
    // The frame count sits right before the (empty) frame stream: find it by encoding one frame more.
    r.frames.push_back({0.5, {}});
    const std::string one = EncodeReplay(r);
    size_t at = 0;
    while (at < good.size() && good[at] == one[at]) ++at;
    ASSERT_LT(at, good.size());
    const std::string hugeCount = good.substr(0, at) + "\xff\xff\xff\xff\x0f" + good.substr(at + 1);
    EXPECT_FALSE(DecodeReplay(hugeCount, shortOne, error));
    EXPECT_EQ(error, "frame count out of range");
    // Two frames declared, then a run of a billion idle frames.
    const std::string longRun = good.substr(0, at) + "\x02\x81\xa8\xd6\xb9\x07" + good.substr(at + 1);
    EXPECT_FALSE(DecodeReplay(longRun, shortOne, error));
    EXPECT_EQ(error, "frame run longer than the frames left");
}

}  // namespace
}  // namespace Korvane
