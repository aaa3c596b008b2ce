// A sound as PCM samples: interleaved, in [-1, 1].
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/pcm_file_stream.h"

namespace Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    // Minutes of music are kept as 16-bit samples, at half the memory; `samples` is empty then.
    std::vector<int16_t> samples16;
    // Or read from a file as it plays, both vectors empty: a song costs a block, not its minutes.
    std::shared_ptr<PcmFileStream> stream;
    // Or, for a run nobody hears, only the length: it plays and ends on time, in silence.
    size_t silentSamples = 0;

    size_t sampleCount() const {
        if (stream) return stream->sampleCount();
        return !samples.empty() ? samples.size() : !samples16.empty() ? samples16.size() : silentSamples;
    }
    float Sample(size_t i) const {
        if (stream) return stream->Sample(i);
        if (!samples.empty()) return samples[i];
        return samples16.empty() ? 0.0f : static_cast<float>(samples16[i]) / 32767.0f;
    }
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(sampleCount()) / (sampleRate * channels) : 0.0f;
    }
};

}  // namespace Engine
