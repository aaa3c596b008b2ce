// The car's engine sound and gear-change sound. The car switches SoundEnabled with its states.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class CarAudio final : public Engine::Behaviour {
    ENGINE_COMPONENT(CarAudio)
public:
    bool SoundEnabled() const { return soundEnabled; }
    void SetSoundEnabled(bool value) { soundEnabled = value; }

    void Awake() override { soundEnabled = false; }
    void PlayGearChangeSound();

private:
    bool soundEnabled = false;
};

}  // namespace Korvane
