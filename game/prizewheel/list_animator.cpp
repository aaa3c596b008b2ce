/*
 * StartSpin draws a curve and a distance, and the SpinNow coroutine places the strip along them
 * frame by frame, then calls SpinScroller::RewardPlayer. Offsets count from startPosition, so
 * Start must have run before the first spin, with the strip at rest.
 */
#include "game/prizewheel/list_animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/prizewheel/config.h"
#include "game/prizewheel/spin_scroller.h"
#include "game/prizewheel/strip_units.h"

namespace Spinvale {

void ListAnimator::Start() { startPosition = transform()->localPosition(); }

void ListAnimator::StartSpin() {
    Engine::Random& rng = random ? *random : Engine::Random::Global();
    if (!animCurves.empty()) animCurve = animCurves[static_cast<size_t>(rng.Range(0, static_cast<int>(animCurves.size())))];
    Config* config = Config::Instance();
    int items = config ? static_cast<int>(config->rewarItem.size()) : 1;
    int r = rng.Range(0, items);
    SpinScroller* scroller = SpinScroller::Instance();
    float unit = scroller ? scroller->unitXSize : 7.5f;
    // With a strip of 100, speed 3, a unit of 7.5 and r = 2 this is 300 + 12.5 * 2 = 325, which
    // wraps to an offset of 25.
    float val = tileSizeX * static_cast<float>(config ? config->speed : 1) + (unit + 5) * static_cast<float>(r);
    spinDistance = val;
    StartCoroutine(SpinNow(val, kSpinSeconds));
}

void ListAnimator::Place(float offset) {
    PlaceInStrip(gameObject(), {startPosition.x - offset, startPosition.y});
}

Engine::Coroutine ListAnimator::SpinNow(float val, float animDur) {
    float t = 0;
    while (t < animDur) {
        float travelled = val * animCurve.Evaluate(t / animDur);
        // A strip length of 0 would make fmod return NaN, so the strip then stays at its start.
        newPosition = tileSizeX > 0 ? std::fmod(travelled, tileSizeX) : 0.0f;
        // A curve may dip below 0 and fmod keeps the sign: -10 on a strip of 100 becomes 90.
        if (newPosition < 0) newPosition += tileSizeX;
        Place(newPosition);
        co_await Engine::WaitForNextFrame();
        t += Engine::Time::deltaTime();
    }
    // The pointer's trigger sees the strip's last place at the next physics step; the prize is read after it.
    co_await Engine::WaitForFixedUpdate();
    if (SpinScroller* scroller = SpinScroller::Instance()) scroller->RewardPlayer();
}

}  // namespace Spinvale
