/*
 * Runs oscillators, filters, noise, a loop crossfade and an envelope as plain sample code and
 * judges the returned numbers by frequency, level and step size. Oscillate supplies the tones for
 * the oscillator and low-pass tests at 44100 samples a second, and the filters are set up with
 * that same rate so that their cutoffs mean the same hertz.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/audio_test_support.h"

namespace Engine::Synth {
namespace {

std::vector<float> Oscillate(Wave wave, float hz, int frames) {
    Oscillator osc(wave);
    std::vector<float> out(static_cast<size_t>(frames));
    for (float& s : out) s = osc.Next(hz, 44100.0f);
    return out;
}

TEST(SynthTest, OscillatorsSoundAtTheirFrequencyWithinUnitRange) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        const auto s = Oscillate(wave, 330.0f, 8820);
        EXPECT_NEAR(AudioTest::DominantFrequency(s, 100, 2000), 330.0f, 4.0f) << static_cast<int>(wave);
        for (float x : s) ASSERT_LE(std::fabs(x), 1.2f) << static_cast<int>(wave);
    }
}

TEST(SynthTest, LowPassKeepsTheLowsAndCutsTheHighs) {
    auto through = [](float hz) {
        // A new filter for each tone keeps the memory of one run out of the next. The first 2000
        // samples are left out of the level because the filter is still settling from silence.
        Biquad lp(Biquad::Type::LowPass, 1000.0f, 0.7f, 44100.0f);
        auto s = Oscillate(Wave::Sine, hz, 8820);
        for (float& x : s) x = lp.Process(x);
        return AudioTest::Rms({s.begin() + 2000, s.end()});
    };
    EXPECT_GT(through(200.0f), 0.65f);
    EXPECT_LT(through(8000.0f), 0.02f);
}

TEST(SynthTest, ACrossfadedLoopHasNoJumpAtItsSeam) {
    Noise noise(5);
    std::vector<float> s(20000);
    OnePoleLowPass lp;
    lp.Set(300.0f, 44100.0f);
    // Filtering at 300 Hz keeps neighbouring samples close. With raw white noise the biggest step
    // would be so large that almost any seam would pass.
    for (float& x : s) x = lp.Process(noise.White());
    CrossfadeLoop(s, 2000);
    ASSERT_EQ(s.size(), 18000u);
    // Across the seam the signal moves no more than it does between any two neighbours.
    float biggestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
}

TEST(SynthTest, EnvelopeRisesHoldsAndEndsAtTheEndOfItsRelease) {
    const Envelope env(0.1f, 0.2f, 0.5f, 0.3f);
    EXPECT_FLOAT_EQ(env.At(0.05f, 1.0f), 0.5f);
    EXPECT_NEAR(env.At(0.9f, 1.0f), 0.5f, 0.01f);
    // Two thirds into the 0.3 s release a straight line from 0.5 would still be at about 0.17, so
    // the limit of 0.1 demands a faster early fall.
    EXPECT_LT(env.At(1.2f, 1.0f), 0.1f);
    EXPECT_EQ(env.At(1.31f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(env.Length(1.0f), 1.3f);
}

}  // namespace
}  // namespace Engine::Synth
