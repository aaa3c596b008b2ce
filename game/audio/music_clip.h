// One song of the music list and where it may play.
#pragma once

#include <string>

namespace Korvane {

struct MusicClip {
    std::string clip;
    float length = 0.0f;  // seconds
    bool playInGarage = false;
    bool playInGameplay = false;
};

}  // namespace Korvane
