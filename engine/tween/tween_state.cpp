#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::detail {

namespace {

// Frame times are floats: thirty steps of 1/30 s may fall a hair short of one second, and a tween
// must not need an extra frame for that.
constexpr double kTimeTolerance = 1e-5;

float EaseAt(const TweenState& t, float x) { return t.customEase ? t.customEase(x) : Evaluate(t.ease, x); }

double TotalDuration(const TweenState& t) { return static_cast<double>(t.duration) * t.loops; }

bool ReachedEnd(const TweenState& t) {
    if (t.duration <= 0.0f) return true;
    return !t.Endless() && t.elapsed + kTimeTolerance >= TotalDuration(t);
}

int CycleAt(const TweenState& t) {
    if (t.duration <= 0.0f) return 0;
    int cycle = static_cast<int>(std::floor(t.elapsed / t.duration));
    return t.Endless() ? cycle : std::min(cycle, t.loops - 1);
}

void Apply(TweenState& t, int cycle, float local) {
    float p = 0;
    switch (t.loopType) {
        case LoopType::Restart: p = EaseAt(t, local); break;
        case LoopType::Yoyo: p = cycle % 2 ? EaseAt(t, 1.0f - local) : EaseAt(t, local); break;
        case LoopType::Incremental: p = static_cast<float>(cycle) + EaseAt(t, local); break;
    }
    if (t.apply) t.apply(p);
}

void CallUpdate(TweenState& t) {
    if (!t.onUpdate) return;
    // A copy, because the callback may replace or clear itself through its handle.
    auto callback = t.onUpdate;
    callback();
}

void Start(TweenState& t) {
    t.started = true;
    if (t.begin) t.apply = std::exchange(t.begin, nullptr)();
    if (t.onStart) std::exchange(t.onStart, nullptr)();
}

void Finish(TweenState& t) {
    int cycle = CycleAt(t);
    // Ended before the callbacks run, so a Complete or Kill from inside them has nothing left to do.
    t.active = false;
    t.completed = true;
    Apply(t, cycle, 1.0f);
    t.elapsed = static_cast<double>(t.duration) * (cycle + 1);
    CallUpdate(t);
    // Empty if OnUpdate killed the tween.
    if (t.onComplete) std::exchange(t.onComplete, nullptr)();
}

}  // namespace

void AdvanceTween(TweenState& t, float dt) {
    if (!t.active) return;
    if (t.TargetLost()) {
        t.active = false;
        return;
    }
    if (t.paused) return;
    double step = dt;
    if (!t.started) {
        t.delayElapsed += step;
        if (t.delayElapsed + kTimeTolerance < t.delay) return;
        // What is left of this frame after the delay counts as playing time.
        step = std::max(0.0, t.delayElapsed - t.delay);
        Start(t);
        if (!t.active) return;
    }
    t.elapsed += step;
    if (ReachedEnd(t)) {
        Finish(t);
        return;
    }
    int cycle = CycleAt(t);
    float local = static_cast<float>((t.elapsed - static_cast<double>(cycle) * t.duration) / t.duration);
    Apply(t, cycle, std::clamp(local, 0.0f, 1.0f));
    if (t.active) CallUpdate(t);
}

void CompleteTween(TweenState& t) {
    if (!t.active) return;
    if (t.TargetLost()) {
        t.active = false;
        return;
    }
    if (!t.started) {
        Start(t);
        if (!t.active) return;
    }
    if (!t.Endless()) t.elapsed = std::max(t.elapsed, TotalDuration(t));
    Finish(t);
}

void KillTween(TweenState& t, bool complete) {
    if (complete) {
        CompleteTween(t);
        return;
    }
    t.active = false;
    // The writer stays: it may be the very function running now. The callbacks run from copies.
    t.onStart = nullptr;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
}

float CycleElapsed(const TweenState& t) {
    if (!t.started || t.duration <= 0.0f) return 0.0f;
    if (!t.Endless() && t.elapsed >= TotalDuration(t)) return t.duration;
    return static_cast<float>(t.elapsed - static_cast<double>(CycleAt(t)) * t.duration);
}

int CompletedCycles(const TweenState& t) {
    if (!t.started) return 0;
    if (t.duration <= 0.0f) return t.completed ? std::max(t.loops, 1) : 0;
    int cycles = static_cast<int>(std::floor((t.elapsed + kTimeTolerance) / t.duration));
    return t.Endless() ? cycles : std::min(cycles, t.loops);
}

}  // namespace Engine::detail
