// A sound as PCM samples: interleaved floats in [-1, 1].
#pragma once

#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }
};

}  // namespace Engine
