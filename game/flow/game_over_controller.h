// The results screen over the frozen race: the score, the mode's record, the distance and the coins count
// up one after another on real time; a rewarded video pays the race's coins once more; Replay runs the same
// race again and BackToGarage goes to the menu.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Korvane {

class GameOverController final : public Engine::Behaviour {
    ENGINE_COMPONENT(GameOverController)
public:
    static constexpr float kCountSeconds = 0.8f;
    static constexpr float kScoreDelay = 2.0f, kRecordDelay = 2.3f, kDistanceDelay = 2.6f, kFundsDelay = 2.9f;

    // Plays the race just ended in the replay viewer; the results scene's builder fills it (the viewer
    // stands above this layer), a test may put its own.
    static inline std::function<void()> watchReplay;

    Engine::Ref<Engine::Text> scoreText, recordText, fundsText, distanceText, detailsText;
    Engine::Ref<Engine::Button> rewardedAdButton;

    void Replay();
    void BackToGarage();
    void WatchReplay();
    // The reward of the video: the coins paid a second time, once.
    void OnRewardedAdFinish();
    bool Doubled() const { return doubled; }

    // The distance the results show, in km, for a race controller's DistanceTraveled.
    static float DistanceKm(float distanceTraveled) { return distanceTraveled * 0.01f / 15.0f; }

    void Start() override;

private:
    bool doubled = false;
};

}  // namespace Korvane
