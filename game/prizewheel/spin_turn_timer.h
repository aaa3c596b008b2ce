// The free spin's countdown: 24 hours from when the last free spin was taken.
//
// The wall clock can lie: a stored time in the future (the clock was set back) starts the wait again from
// now, so the wheel waits at most 24 hours; a stored text that is not a time counts as a wait already
// over, so the player gets the free spin once and the next one waits the full 24 hours.
#pragma once

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/prizewheel/wall_clock.h"

namespace Engine {
class Text;
}

namespace Spinvale {

class SpinTurnTimer final : public Engine::Behaviour {
    ENGINE_COMPONENT(SpinTurnTimer)
public:
    static constexpr const char* TIMER_KEY = "TIMER_KEY";
    static inline std::chrono::milliseconds nextFreeTurn = std::chrono::hours(24);

    Engine::Ref<Engine::Text> timerText;
    std::chrono::milliseconds remainingTime{0};
    WallTime timeStamp{};

    // The free spin was taken: the wait starts now and is stored at once, so closing the screen cannot skip it.
    void BeginWait();

    void OnEnable() override;
    void Update() override;
    void ActivateFreeSpin();
    void OnApplicationPause(bool paused) override;

private:
    bool overdue = false;
};

// "Next Free Spin: 23:59:59": hours, minutes and seconds components; negative ones keep their minus sign.
std::string FreeSpinCountdownText(std::chrono::milliseconds remaining);

}  // namespace Spinvale
