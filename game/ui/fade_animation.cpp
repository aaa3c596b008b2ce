/*
 * Runs one fade at a time as a coroutine whose handle is kept in routine, where -1 means none.
 * FadeIn and FadeOut both go through Begin, which stops the running fade before it starts Fade.
 */
#include "game/ui/fade_animation.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace Korvane {

void FadeAnimation::OnEnable() {
    if (fadeInOnStart) FadeIn();
}

void FadeAnimation::OnDisable() { routine = -1; }

void FadeAnimation::FadeIn(std::function<void()> callback) { Begin(true, std::move(callback)); }
void FadeAnimation::FadeOut(std::function<void()> callback) { Begin(false, std::move(callback)); }

void FadeAnimation::Begin(bool fadeIn, std::function<void()> callback) {
    // The stopped fade never reaches its end, so its callback and finish event do not fire.
    if (routine >= 0) StopCoroutine(routine);
    routine = -1;
    if (!isActiveAndEnabled()) return;
    routine = StartCoroutine(Fade(fadeIn, std::move(callback)));
}

Engine::Coroutine FadeAnimation::Fade(bool fadeIn, std::function<void()> callback) {
    if (!fadeIn) {
        UiAnimator* first = nullptr;
        for (const auto& ref : animators)
            if (auto* animator = ref.Get()) {
                if (!first) first = animator;
                animator->SetTrigger("OnFadeOut");
            }
        // Only the first live animator sets the length of the wait. Without one, the wait and the
        // disableOnFadeOut step are both skipped.
        if (first) {
            co_await Engine::WaitForSecondsRealtime(first->CurrentStateLength());
            for (const auto& ref : disableOnFadeOut)
                if (auto* go = ref.Get()) go->SetActive(false);
        }
    }

    // Inactive ones too: a fade started as the branch is switched on runs before its children are on.
    std::vector<Engine::Ref<Engine::Graphic>> graphics;
    for (Engine::Graphic* g : gameObject()->GetComponentsInChildren<Engine::Graphic>(true)) graphics.emplace_back(g);
    auto setAlpha = [&graphics](float alpha) {
        for (const auto& ref : graphics)
            if (auto* g = ref.Get()) g->color.a = alpha;
    };
    float value = fadeIn ? 0.0f : 1.0f;
    // The test comes last because the starting value, 0 or 1, would already fail it. At a
    // fadeSpeed of 2 the loop lasts about half a second.
    do {
        setAlpha(value);
        co_await Engine::WaitForNextFrame();
        value += (fadeIn ? 1.0f : -1.0f) * fadeSpeed * Engine::Time::unscaledDeltaTime();
    } while (value > 0.0f && value < 1.0f);
    setAlpha(fadeIn ? 1.0f : 0.0f);
    // Cleared before the callback, so that a fade started from there does not make Begin stop this
    // coroutine.
    routine = -1;
    if (callback) callback();
    (fadeIn ? OnFinishFadeIn : OnFinishFadeOut).Raise();
    if (fadeIn)
        for (const auto& ref : animators)
            if (auto* animator = ref.Get()) animator->SetTrigger("OnFadeIn");
}

}  // namespace Korvane
