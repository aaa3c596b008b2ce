// The win display on a slice: the prize enlarged over it, played once, then the screen's buttons return.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Engine {
class Image;
class Text;
struct Sprite;
}  // namespace Engine

namespace Spinvale {

class EndRewardObject final : public Engine::Behaviour {
    ENGINE_COMPONENT(EndRewardObject)
public:
    // Seconds the "coinReward" and "prizeReward" animations run.
    static constexpr float kAnimSeconds = 1.8f;

    Engine::Ref<Engine::Image> bgSpriteRend, iconSpriteRend, bgSpriteRend1, iconSpriteRend1;
    Engine::Ref<Engine::Text> quantText, quantText1;

    void SetActive(bool active);
    void AssignValues(Engine::Color clr, const std::shared_ptr<Engine::Sprite>& sp, int val);
    void ShowName(const std::string& name);
    void PlayAnim(bool coin);
    // Raised by the end of either animation.
    void AnimEndCoin();
    // The animation state last played, empty before any.
    const std::string& PlayingState() const { return _anim; }

    void Update() override;

private:
    std::string _anim;
    float elapsed = 0;
    bool playing = false;
};

}  // namespace Spinvale
