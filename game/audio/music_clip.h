// One song of the music list and where it may play.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"

namespace Korvane {

// A song's samples as made off the main thread, with what went wrong on the way for the main thread to log.
struct SongSamples {
    SongSamples(std::shared_ptr<const Engine::AudioClip> c = nullptr, std::string w = {}) : clip(std::move(c)), warning(std::move(w)) {}
    std::shared_ptr<const Engine::AudioClip> clip;
    std::string warning;
};

struct MusicClip {
    std::string clip;     // the song's name
    float length = 0.0f;  // seconds
    bool playInGarage = false;
    bool playInGameplay = false;
    // Makes the samples (rendering or reading a cache); called off the main thread, so it must touch no shared state.
    std::function<SongSamples()> load;
};

}  // namespace Korvane
