// The time-attack clock: 100 s from the start of the race, then the race ends.
// Present in every race scene because the HUD reads its clock.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Korvane {

class TimeAttackController final : public Engine::Behaviour {
    ENGINE_COMPONENT(TimeAttackController)
public:
    static constexpr float kRaceSeconds = 100.0f;

    static TimeAttackController* Instance() { return instance.Get(); }

    float TimeLeft() const { return timeLeft; }
    bool IsCounting() const { return isCounting; }
    void StartCount();

    void Awake() override;
    void Update() override;

private:
    static inline Engine::Ref<TimeAttackController> instance;
    float timeLeft = 0.0f;
    bool isCounting = false;
};

}  // namespace Korvane
