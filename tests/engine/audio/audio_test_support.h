// Ears for the audio tests: loudness and the strongest periodicity of what the mixer produced.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "tests/engine/core/core_test_support.h"

namespace Engine::AudioTest {

// A fresh runtime with one empty scene and a silent mixer, for tests that play sources.
class MixerFixture : public EngineTest::SceneFixture {
protected:
    void SetUp() override {
        AudioMixer::ResetForTests();
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        AudioMixer::ResetForTests();
    }
};

// The left channel of interleaved stereo (the mixer's output).
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
    return out;
}

inline float Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The frequency in [minHz, maxHz] whose period the signal repeats best (normalised autocorrelation),
// preferring the shortest period that comes within 10 % of the best one, so octaves do not fool it.
inline float DominantFrequency(const std::vector<float>& samples, float minHz, float maxHz, float shortestShare = 0.9f,
                               int rate = AudioMixer::kSampleRate) {
    const int minLag = static_cast<int>(rate / maxHz), maxLag = static_cast<int>(rate / minHz);
    const int n = static_cast<int>(samples.size()) - maxLag;
    if (n <= 0) return 0.0f;
    std::vector<float> score(static_cast<size_t>(maxLag + 1), 0.0f);
    float best = 0.0f;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double num = 0.0, a = 0.0, b = 0.0;
        for (int i = 0; i < n; ++i) {
            num += samples[static_cast<size_t>(i)] * samples[static_cast<size_t>(i + lag)];
            a += samples[static_cast<size_t>(i)] * samples[static_cast<size_t>(i)];
            b += samples[static_cast<size_t>(i + lag)] * samples[static_cast<size_t>(i + lag)];
        }
        score[static_cast<size_t>(lag)] = a > 0 && b > 0 ? static_cast<float>(num / std::sqrt(a * b)) : 0.0f;
        best = std::max(best, score[static_cast<size_t>(lag)]);
    }
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        const float s = score[static_cast<size_t>(lag)];
        if (s >= shortestShare * best && s >= score[static_cast<size_t>(lag - 1)] && s >= score[static_cast<size_t>(lag + 1)])
            return static_cast<float>(rate) / static_cast<float>(lag);
    }
    return 0.0f;
}

}  // namespace Engine::AudioTest
