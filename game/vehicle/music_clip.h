// One song of the music list and where it may play.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace Korvane {

struct MusicClip {
    std::string clip;     // the song's name
    float length = 0.0f;  // seconds
    bool playInGarage = false;
    bool playInGameplay = false;
    // Makes the samples (rendering or reading a cache); called off the main thread, so it must touch no shared state.
    std::function<std::shared_ptr<const Engine::AudioClip>()> load;
};

}  // namespace Korvane
