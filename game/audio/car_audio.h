// The car's gear-change and crash sounds, played on its car's events. A player-car part: traffic
// models drop it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/shared/player_car_part.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

class CarAudio final : public Engine::Behaviour, public PlayerCarPart {
    ENGINE_COMPONENT(CarAudio)
public:
    // The car switches its sound with its states.
    bool SoundEnabled() const;

    void Start() override;
    void PlayGearChangeSound();
    void PlayImpactSound(ImpactKind kind);

private:
    Engine::Ref<CarController> car;
    Engine::Subscription gearShifts;
    Engine::Subscription impacts;
};

}  // namespace Korvane
