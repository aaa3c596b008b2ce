/*
 * Plays one-shot effects through the shared SoundEffects instance when the car on the same object
 * reports a gear shift or an impact; Start makes both subscriptions, or none without a car.
 */
#include "game/audio/car_audio.h"

#include "engine/core/game_object.h"
#include "game/audio/sound_effects.h"

namespace Korvane {

bool CarAudio::SoundEnabled() const {
    const CarController* owner = car ? car.Get() : GetComponent<CarController>();
    return owner && owner->SoundEnabled();
}

void CarAudio::Start() {
    car = GetComponent<CarController>();
    if (!car) return;
    gearShifts = car->OnGearShifted.Listen([this] { PlayGearChangeSound(); });
    impacts = car->OnImpact.Listen([this](ImpactKind kind) { PlayImpactSound(kind); });
}

void CarAudio::PlayGearChangeSound() {
    if (auto* effects = SoundEffects::Instance()) effects->Play("Gear Changing", true);
}

void CarAudio::PlayImpactSound(ImpactKind kind) {
    auto* effects = SoundEffects::Instance();
    if (!effects) return;
    // Bump and Crash share one clip at volumes 0.3 and 0.5; other kinds get the large clip.
    if (kind == ImpactKind::Bump)
        effects->Play("Small crash sound", false, 0.3f);
    else
        effects->Play(kind == ImpactKind::Crash ? "Small crash sound" : "large crash sound", false, 0.5f);
}

}  // namespace Korvane
