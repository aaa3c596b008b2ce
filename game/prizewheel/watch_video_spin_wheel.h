// The rewarded-video button: usable while a video is ready; a finished video gives two spins.
#pragma once

#include <chrono>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/prizewheel/wall_clock.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Spinvale {

// Where the advertising service plugs in; while `ready` is empty there is no advertising controller and
// the button is never set up or enabled.
struct RewardedVideo {
    static inline std::function<bool()> ready;
    // Shows a video when the button is clicked and calls `finished` when it was watched to the end.
    static inline std::function<void(Engine::Button* button, std::function<void()> finished)> setupButton;
};

class WatchVideoSpinWheel final : public Engine::Behaviour {
    ENGINE_COMPONENT(WatchVideoSpinWheel)
public:
    static constexpr const char* TIMER_KEY = "WATCH_VIDEO_TIMER_KEY";
    static inline std::chrono::milliseconds nextFreeTurn = std::chrono::minutes(5);

    Engine::Ref<Engine::Text> timerText;
    std::chrono::milliseconds remainingTime{0};
    WallTime timeStamp{};
    bool rewarded = false;

    void OnEnable() override;
    void FixedUpdate() override;
    void Reset();
    void ActivateFreeSpin();
    void OnApplicationPause(bool paused) override;
};

}  // namespace Spinvale
