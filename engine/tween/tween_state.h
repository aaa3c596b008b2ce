// Internal: what one tween holds and how it advances. Only the tween module includes this.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace Engine::detail {

struct TweenState {
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    EaseFunction customEase;
    bool realTime = false;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onStart, onUpdate, onComplete;
    TweenBegin begin;
    TweenApply apply;
    Ref<Object> target;  // for kill-by-target; SetTarget may change it
    bool hasTarget = false;
    Ref<Object> driven;  // what the writer touches; never changes, so a re-targeted tween still stops in time
    bool hasDriven = false;

    double delayElapsed = 0;
    double elapsed = 0;  // played over all cycles, delay excluded
    bool started = false;
    bool paused = false;
    bool active = true;
    bool completed = false;  // ended by reaching or jumping to its end, not by a kill

    bool TargetLost() const { return (hasTarget && !target) || (hasDriven && !driven); }
    // Active and its target and driven object (if any) still there.
    bool Running() const { return active && !TargetLost(); }
    bool Endless() const { return loops < 0; }
};

// Advances by dt seconds of the tween's own clock; starts it once the delay is over and ends it at its end.
void AdvanceTween(TweenState& tween, float dt);
// Jumps to the end and ends the tween (see Tween::Complete). A tween whose target is gone just ends.
void CompleteTween(TweenState& tween);
// Ends the tween without callbacks, or with complete as CompleteTween does.
void KillTween(TweenState& tween, bool complete);
// Seconds of the current cycle that have played.
float CycleElapsed(const TweenState& tween);
int CompletedCycles(const TweenState& tween);

}  // namespace Engine::detail
