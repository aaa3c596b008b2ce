#include "game/audio/car_audio.h"

#include "game/audio/sound_effects.h"

namespace Korvane {

void CarAudio::PlayGearChangeSound() {
    if (auto* effects = SoundEffects::Instance()) effects->Play("Gear Changing", true);
}

}  // namespace Korvane
