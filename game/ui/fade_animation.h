// Fades every image and label of a branch in or out on real time, so it also runs while the game is frozen;
// a fade-out first lets the branch's exit animations play out.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "game/ui/ui_animator.h"

namespace Korvane {

struct FadeAnimationState {
    int routine = -1;
};

class FadeAnimation final : public Engine::Behaviour, private Engine::ResetOnCopy<FadeAnimationState> {
    ENGINE_COMPONENT(FadeAnimation)
public:
    bool fadeInOnStart = true;
    // Alpha per real second.
    float fadeSpeed = 1.0f;
    Engine::Event<> OnFinishFadeIn;
    Engine::Event<> OnFinishFadeOut;
    // Scene-set.
    std::vector<Engine::Ref<UiAnimator>> animators;
    std::vector<Engine::Ref<Engine::GameObject>> disableOnFadeOut;

    // A new fade takes over from one still running; the callback is called once, when this fade ends.
    void FadeIn(std::function<void()> callback = {});
    void FadeOut(std::function<void()> callback = {});
    bool IsFading() const { return routine >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin(bool fadeIn, std::function<void()> callback);
    Engine::Coroutine Fade(bool fadeIn, std::function<void()> callback);
};

}  // namespace Korvane
