/*
 * Drives the game frame by frame: Step moves the clocks, runs the fixed steps, then Update,
 * coroutines, invokes, LateUpdate and the hooks, and ends by freeing what was destroyed. It all
 * works on one State behind S(). Callbacks may change the behaviour and task lists while they are
 * being walked, so removal only nulls a slot or sets a dead flag, and compaction comes later.
 * Destroys go through RequestDestroy into a queue of tokens, which DrainDestroyQueue empties at
 * the end of a frame or, outside one, when the outermost callback returns.
 */
#include "engine/core/runtime.h"
#include "engine/core/assert.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace Engine {

namespace detail {
void ClearTemplates();
double GameTimeNow() { return Time::timeAsDouble(); }
double RealTimeNow() { return Time::realtimeAsDouble(); }
}  // namespace detail

namespace {

// Frame sums and float delays drift in the last bits; a wait due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

// One started coroutine with the children it is waiting for. The task owns the handles in stack,
// and DestroyTask or ResumeTask must destroy each of them. The two suspend stamps tell Ready
// whether a new frame or physics step has begun since the last wait.
struct Task {
    int id = 0;
    Behaviour* owner = nullptr;
    std::vector<Coroutine::Handle> stack;  // nested `co_await Child()` calls, innermost last
    int64_t suspendFrame = 0;
    int64_t suspendStep = 0;
    bool dead = false;
};

// An entry holds the owner's token beside the raw pointer, because ProcessInvokes must find out
// whether the owner still exists without touching it. The due time is in game time.
struct PendingInvoke {
    int id;
    Behaviour* owner;
    std::shared_ptr<detail::ObjectToken> ownerToken;
    std::string name;
    double due;
    double repeat;  // < 0: once
};

struct DelayedDestroy {
    std::shared_ptr<detail::ObjectToken> token;
    double due;
};

struct State {
    std::vector<Behaviour*> behaviours;  // creation order; nulled on removal, compacted at frame end
    // The same for FixedUpdate, Update and LateUpdate, less those found to keep the call empty.
    std::vector<Behaviour*> phases[3];
    std::vector<Behaviour*> pendingStart;
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<PendingInvoke> invokes;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::shared_ptr<detail::ObjectToken>> destroyQueue;
    std::function<void()> inputHook, tweenHook, renderHook;
    std::function<void(float)> physicsHooks[2];
    std::vector<std::function<void()>> shutdownHooks;
    Task* running = nullptr;  // the task whose coroutine is executing now
    int callDepth = 0;        // engine calls that may run lifecycle callbacks, on the stack
    int nextTaskId = 1;
    int nextInvokeId = 1;
    bool inFrame = false;
    double fixedStepsMs = 0.0;
};

State& S() {
    static State s;
    return s;
}

// Frees the coroutine frames innermost first, since a child was started by the frame below it. For
// the running task it only sets dead; ResumeTask sees the flag once resume() has returned and
// calls this again to free the frames.
void DestroyTask(Task& t) {
    t.dead = true;
    // A coroutine that stops itself is freed once it has suspended.
    if (S().running == &t) return;
    for (auto it = t.stack.rbegin(); it != t.stack.rend(); ++it) it->destroy();
    t.stack.clear();
    t.dead = true;
}

// Resumes the innermost coroutine, unwinding finished children into their parents.
void ResumeTask(Task& t) {
    // Each turn resumes the top of the stack. A parent that awaits a child has the child pushed
    // and run at once; when the child finishes, it is popped and the parent goes on in the same
    // call, so a nested call costs no extra frame. The loop leaves on a real wait, an error, a
    // stop or an empty stack.
    while (!t.stack.empty() && !t.dead) {
        Coroutine::Handle h = t.stack.back();
        Task* outer = S().running;
        // The previous running task is put back afterwards, because a coroutine may start another
        // one, which enters this function again.
        S().running = &t;
        h.resume();
        S().running = outer;
        if (t.dead) {  // stopped from inside
            DestroyTask(t);
            return;
        }
        auto& p = h.promise();
        // An exception ends the whole task: it is logged and every frame on the stack is
        // destroyed, so a parent cannot catch what its child threw.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string(t.owner->TypeName()) + " coroutine: " + e.what());
            } catch (...) {
                Log::Error(std::string(t.owner->TypeName()) + " coroutine threw a non-standard exception");
            }
            DestroyTask(t);
            return;
        }
        if (h.done()) {
            h.destroy();
            t.stack.pop_back();
            continue;  // the parent's Child wait is satisfied: run it on
        }
        if (p.wait == WaitKind::Child) {
            Coroutine::Handle child = p.child;
            p.child = {};
            t.stack.push_back(child);
            continue;
        }
        t.suspendFrame = Time::frameCount();
        t.suspendStep = Time::physicsStepCount();
        return;
    }
    // The outermost coroutine has finished. The flag lets ResumePhase drop the task at the end of
    // its pass.
    t.dead = true;
}

bool Ready(const Task& t, WaitKind phase) {
    if (t.dead || t.stack.empty()) return false;
    // Coroutines of an inactive game object are held, not stopped, and go on once it is active
    // again. Whether the behaviour itself is enabled is not checked here.
    if (!t.owner->gameObject() || !t.owner->gameObject()->activeInHierarchy()) return false;
    const auto& p = t.stack.back().promise();
    switch (phase) {
        case WaitKind::FixedUpdate:
            // Step raises the step count just before it resumes this phase. A coroutine that
            // suspends in FixedUpdate at count 5 therefore resumes in the same step at count 6,
            // while one that waits again during that pass is stamped 6 and resumes at 7.
            return p.wait == WaitKind::FixedUpdate && t.suspendStep < Time::physicsStepCount();
        case WaitKind::EndOfFrame:
            return p.wait == WaitKind::EndOfFrame;
        default:
            break;
    }
    // A coroutine that suspended in frame 10 can resume in frame 11 at the earliest, even if its
    // wait of zero seconds is already over. End-of-frame waits returned above, so they can still
    // finish in the frame they began in.
    if (t.suspendFrame >= Time::frameCount()) return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::timeAsDouble() + kTimeEpsilon >= p.until;
        case WaitKind::RealSeconds:
            return Time::realtimeAsDouble() + kTimeEpsilon >= p.until;
        case WaitKind::Until:
            return p.predicate && p.predicate();
        default:
            return false;
    }
}

void ResumePhase(WaitKind phase) {
    State& s = S();
    // Tasks started during this pass wait for the next one.
    size_t n = s.tasks.size();
    for (size_t i = 0; i < n; ++i) {
        // The Task pointer stays valid if a resumed coroutine starts others and the vector grows,
        // because the vector holds unique_ptrs.
        Task* t = s.tasks[i].get();
        if (Ready(*t, phase)) ResumeTask(*t);
    }
    // Stopping a coroutine only marks its task dead, so that no index shifts during the loop; the
    // entries are removed here.
    std::erase_if(s.tasks, [](const std::unique_ptr<Task>& t) { return t->dead; });
}

}  // namespace

namespace {

// CallSafely without a std::function, for the calls made to every behaviour every frame.
template <class Fn>
void Guarded(const char* what, Behaviour* b, Fn&& call) {
    // The scope is declared outside the try block, so a destroy requested by the call stays queued
    // until the handler has read the name from b.
    Runtime::CallbackScope scope;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(b->TypeName()) + "." + what + ": " + e.what());
    }
}

}  // namespace

// Only started behaviours get the per-frame calls; one created mid-frame waits for its Start.
template <class Fn>
void Runtime::ForEachStarted(const char* what, unsigned idle, Fn&& fn) {
    // The idle bit picks the list: 0 for FixedUpdate, 1 for Update, 2 for LateUpdate. Entries are
    // reached by index up to the size at the start, since a callback may register behaviours and
    // make the vector reallocate; those wait for the next pass.
    std::vector<Behaviour*>& list = S().phases[idle == Behaviour::kIdleFixedUpdate ? 0 : idle == Behaviour::kIdleUpdate ? 1 : 2];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
        Guarded(what, b, [&] { fn(b); });
        // Still listed, so not destroyed by its own call.
        if (list[i] == b && (b->idlePhases_ & idle)) list[i] = nullptr;
    }
}

namespace {

// Works in two passes: due entries are first copied out, then called, because a callback may
// schedule or cancel invokes and so change the list. Calls follow the order of scheduling, not of
// due times.
void ProcessInvokes() {
    State& s = S();
    double now = Time::timeAsDouble() + kTimeEpsilon;
    std::vector<PendingInvoke> due;
    for (auto it = s.invokes.begin(); it != s.invokes.end();) {
        if (!it->ownerToken->object) {
            it = s.invokes.erase(it);
        } else if (it->due <= now) {
            due.push_back(*it);
            if (it->repeat > 0) {
                // Adding to the old due time keeps the rhythm free of frame jitter. With due 1.0,
                // repeat 0.5 and the time at 2.2, this frame makes one call and moves due to 1.5;
                // the following frames catch up with one call each.
                it->due += it->repeat;
                ++it;
            } else {
                it = s.invokes.erase(it);
            }
        } else {
            ++it;
        }
    }
    for (auto& inv : due) {
        // An earlier callback in this loop may have led to the owner's destruction, so the token
        // is checked again before the pointer is used.
        if (!inv.ownerToken->object) continue;
        Behaviour* b = inv.owner;
        Runtime::CallSafely(inv.name.c_str(), b, [&] { b->CallInvokable(inv.name); });
    }
}

// Lists a parent before its children, which makes DestroyNow call OnDestroy from the top of the
// tree down.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (auto& c : go->children()) CollectSubtree(c.get(), out);
}

}  // namespace

bool Runtime::InFrame() { return S().inFrame; }

double Runtime::lastFixedStepsMilliseconds() { return S().fixedStepsMs; }

void Runtime::SetInputHook(std::function<void()> hook) { S().inputHook = std::move(hook); }
void Runtime::SetPhysicsHook(PhysicsSlot slot, std::function<void(float)> hook) {
    S().physicsHooks[static_cast<int>(slot)] = std::move(hook);
}
void Runtime::SetTweenHook(std::function<void()> hook) { S().tweenHook = std::move(hook); }
void Runtime::SetRenderHook(std::function<void()> hook) { S().renderHook = std::move(hook); }
void Runtime::AddShutdownHook(std::function<void()> hook) { S().shutdownHooks.push_back(std::move(hook)); }

void Runtime::CallSafely(const char* what, Behaviour* b, const std::function<void()>& call) { Guarded(what, b, call); }

Runtime::CallbackScope::CallbackScope() { ++S().callDepth; }

Runtime::CallbackScope::~CallbackScope() {
    // Outside a frame, destroys asked for inside callbacks wait until the outermost engine call returns,
    // so no caller up the stack is left holding a freed object.
    if (--S().callDepth == 0 && !S().inFrame) DrainDestroyQueue();
}

void Runtime::DrainDestroyQueue() {
    State& s = S();
    // OnDestroy may queue more destroys; drain until empty.
    while (!s.destroyQueue.empty()) {
        // The queue is moved out first because OnDestroy can push to it during the loop. An object
        // freed along with its parent earlier in the batch has a null token by then and is
        // skipped.
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& token : queue)
            if (token->object) DestroyNow(token->object);
    }
}

void Runtime::RegisterBehaviour(Behaviour* b) {
    State& s = S();
    s.behaviours.push_back(b);
    for (auto& list : s.phases) list.push_back(b);
    s.pendingStart.push_back(b);
}

// Slots are nulled, not erased, so that passes walking these lists by index neither skip nor
// repeat a behaviour. The owner's coroutines and invokes go too, as both hold a raw pointer to it.
void Runtime::UnregisterBehaviour(Behaviour* b) {
    State& s = S();
    std::replace(s.behaviours.begin(), s.behaviours.end(), b, static_cast<Behaviour*>(nullptr));
    for (auto& list : s.phases) std::replace(list.begin(), list.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(s.pendingStart.begin(), s.pendingStart.end(), b, static_cast<Behaviour*>(nullptr));
    StopCoroutines(b);
    CancelInvokes(b, nullptr);
}

void Runtime::RunPendingStarts() {
    State& s = S();
    // Starts may create behaviours; those join the list and start in this pass too.
    for (size_t i = 0; i < s.pendingStart.size(); ++i) {
        Behaviour* b = s.pendingStart[i];
        // An inactive or disabled behaviour keeps its slot and is tried again in later passes, so
        // its Start runs once it becomes active.
        if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
        // The flag is set and the slot cleared before the call, so a Start that throws is not run
        // again.
        b->started_ = true;
        s.pendingStart[i] = nullptr;
        CallSafely("Start", b, [b] { b->Start(); });
    }
    std::erase(s.pendingStart, nullptr);
}

void Runtime::ResumeFixedCoroutines() { ResumePhase(WaitKind::FixedUpdate); }

// Returns 0 for an empty coroutine; real ids begin at 1. The coroutine may already have finished
// when this returns, in which case the id names a dead task and stopping it does nothing.
int Runtime::StartCoroutine(Behaviour* owner, Coroutine coroutine) {
    State& s = S();
    if (!coroutine) return 0;
    auto t = std::make_unique<Task>();
    t->id = s.nextTaskId++;
    t->owner = owner;
    t->stack.push_back(coroutine.Release());
    Task* raw = t.get();
    s.tasks.push_back(std::move(t));
    int id = raw->id;
    ResumeTask(*raw);  // runs up to its first wait, as callers expect
    return id;
}

void Runtime::StopCoroutine(int handle) {
    for (auto& t : S().tasks)
        if (t->id == handle && !t->dead) DestroyTask(*t);
}

void Runtime::StopCoroutines(Behaviour* owner) {
    for (auto& t : S().tasks)
        if (t->owner == owner && !t->dead) DestroyTask(*t);
}

void Runtime::ScheduleInvoke(Behaviour* owner, std::string name, double delay, double repeat) {
    State& s = S();
    // A negative delay counts as zero. Such an invoke is due at once but still waits for the next
    // ProcessInvokes; one scheduled from inside an invoke callback waits for the next frame.
    s.invokes.push_back({s.nextInvokeId++, owner, owner->token(), std::move(name), Time::timeAsDouble() + std::max(0.0, delay), repeat});
}

void Runtime::CancelInvokes(Behaviour* owner, const std::string* name) {
    std::erase_if(S().invokes, [&](const PendingInvoke& i) { return i.owner == owner && (!name || i.name == *name); });
}

// A one-shot invoke no longer counts while its own callback runs, because ProcessInvokes has
// already erased it; a repeating one still does. A null name matches any invoke of the owner.
bool Runtime::IsInvoking(const Behaviour* owner, const std::string* name) {
    for (auto& i : S().invokes)
        if (i.owner == owner && (!name || i.name == *name)) return true;
    return false;
}

void Runtime::RequestDestroy(Object* object, float delay) {
    State& s = S();
    if (delay > 0.0f) {
        // The object is not marked as requested until the delay is over, so an immediate Destroy
        // can still overtake this one; the entry is then dropped because its token is null.
        s.delayedDestroys.push_back({object->token(), Time::timeAsDouble() + delay});
        return;
    }
    if (object->IsDestroyRequested()) return;
    object->MarkDestroyRequested();
    s.destroyQueue.push_back(object->token());
    if (!s.inFrame && s.callDepth == 0) DrainDestroyQueue();
}

// Frees a game object with its subtree, or a single component. Handles still resolve during
// OnDisable and OnDestroy, and the tokens are cleared only after those callbacks, before any
// memory is released, so Refs already read empty when the destructors run.
void Runtime::DestroyNow(Object* object) {
    if (!object || !object->IsAlive()) return;
    object->MarkDestroyRequested();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Disable callbacks first (while the tree is intact), then OnDestroy, then free.
        if (go->activeInHierarchy()) go->UpdateActiveInHierarchy(false);
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        for (GameObject* g : all) {
            for (auto& c : g->components_) {
                if (c->IsBehaviour()) {
                    auto* b = static_cast<Behaviour*>(c.get());
                    if (b->awoken_) CallSafely("OnDestroy", b, [b] { b->OnDestroy(); });
                    // Unregistering comes after OnDestroy so that coroutines and invokes started
                    // in that callback are removed as well.
                    UnregisterBehaviour(b);
                }
            }
        }
        for (GameObject* g : all) {
            for (auto& c : g->components_) c->KillToken();
            g->KillToken();
        }
        auto owned = go->DetachFromOwner();
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    GameObject* go = c->gameObject();
    ENGINE_ASSERT(!dynamic_cast<Transform*>(c), "Destroy: a Transform cannot be destroyed on its own; destroy its game object");
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->enabledCalled_) {
            // Cleared before the call so that one OnEnable is answered by one OnDisable.
            b->enabledCalled_ = false;
            CallSafely("OnDisable", b, [b] { b->OnDisable(); });
        }
        if (b->awoken_) CallSafely("OnDestroy", b, [b] { b->OnDestroy(); });
        UnregisterBehaviour(b);
    } else if (go && go->activeInHierarchy()) {
        c->OnActiveInHierarchyChanged(false);
    }
    c->KillToken();
    if (go) go->RemoveComponentNow(c);
}

void Runtime::Step(double realDelta) {
    State& s = S();
    ENGINE_ASSERT(!s.inFrame, "Runtime::Step: frames do not nest");
    s.inFrame = true;

    Time::frameCount_++;
    Time::realtime_ += realDelta;
    Time::unscaledDeltaTime_ = realDelta;
    Time::unscaledTime_ += realDelta;
    // Only game time is capped and scaled; the real and unscaled clocks take the full delta. After
    // a long stall the game falls behind real time instead of running a burst of fixed steps.
    Time::deltaTime_ = std::min(realDelta, Time::kMaximumDeltaTime) * Time::timeScale_;

    if (s.inputHook) s.inputHook();

    // A tiny tolerance keeps 1/30 s frames from drifting a step behind 0.02 s fixed steps.
    Time::fixedAccumulator_ += Time::deltaTime_;
    const bool timed = !Application::isHeadless();
    const auto fixedStart = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // With 1/30 s frames and 0.02 s steps, the first frame runs one step and keeps about 0.0133,
    // the second runs two and keeps about 0.0067, and the third runs two and ends near zero. The
    // time scale is read again on each turn, so a callback that pauses the game stops the
    // remaining steps.
    while (Time::fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime_ && Time::timeScale_ > 0) {
        Time::fixedAccumulator_ -= Time::fixedDeltaTime_;
        Time::fixedTime_ += Time::fixedDeltaTime_;
        Time::inFixed_ = true;
        RunPendingStarts();
        ForEachStarted("FixedUpdate", Behaviour::kIdleFixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
        for (auto& hook : s.physicsHooks)
            if (hook) hook(static_cast<float>(Time::fixedDeltaTime_));
        Time::physicsSteps_++;
        ResumeFixedCoroutines();
        Time::inFixed_ = false;
    }
    s.fixedStepsMs = timed ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fixedStart).count() : 0.0;
    Time::time_ += Time::deltaTime_;

    // Needed again after the fixed steps: a short frame may have had none, and their callbacks may
    // have created behaviours that should start before Update.
    RunPendingStarts();
    ForEachStarted("Update", Behaviour::kIdleUpdate, [](Behaviour* b) { b->Update(); });
    // This phase also serves the waits for game seconds, real seconds and predicates; only the
    // fixed-step and end-of-frame waits have passes of their own.
    ResumePhase(WaitKind::NextFrame);
    ProcessInvokes();
    if (s.tweenHook) s.tweenHook();
    ForEachStarted("LateUpdate", Behaviour::kIdleLateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    if (s.renderHook) s.renderHook();
    ResumePhase(WaitKind::EndOfFrame);

    // Delayed destroys whose time has come join this frame's queue.
    double now = Time::timeAsDouble() + kTimeEpsilon;
    // One pass that keeps the order: hundreds wait at once (skid marks), and erasing each from the middle
    // moved the rest every time.
    size_t kept = 0;
    // Entries still waiting slide down over the finished ones. With A due, B waiting, C already
    // gone and D waiting, B moves to slot 0 and D to slot 1, and the resize leaves two.
    for (size_t i = 0; i < s.delayedDestroys.size(); ++i) {
        DelayedDestroy& d = s.delayedDestroys[i];
        Object* o = d.token->object;
        if (o && d.due <= now) {
            if (!o->IsDestroyRequested()) {
                o->MarkDestroyRequested();
                s.destroyQueue.push_back(o->token());
            }
        } else if (o) {
            if (kept != i) s.delayedDestroys[kept] = std::move(d);
            ++kept;
        }
    }
    s.delayedDestroys.resize(kept);
    DrainDestroyQueue();
    SceneManager::ProcessEndOfFrame();
    // Null slots are removed only here, when no pass is walking the lists by index.
    std::erase(s.behaviours, nullptr);
    for (auto& list : s.phases) std::erase(list, nullptr);
    s.inFrame = false;
}

// Sets game time to zero without changing how long anything still has to wait: at time 100, an
// invoke due at 103 becomes due at 3. Waits in real seconds are left alone because their clock
// does not restart.
void Runtime::RestartGameClock() {
    State& s = S();
    ENGINE_ASSERT(!Time::inFixed_, "Runtime::RestartGameClock: not inside a fixed step");
    const double shift = Time::time_;
    for (auto& t : s.tasks)
        for (auto& h : t->stack)
            if (h.promise().wait == WaitKind::GameSeconds) h.promise().until -= shift;
    for (auto& inv : s.invokes) inv.due -= shift;
    for (auto& d : s.delayedDestroys) d.due -= shift;
    Time::time_ = Time::fixedTime_ = Time::fixedAccumulator_ = 0;
}

// Polls input and renders without moving the clocks or calling any behaviour. With inFrame set,
// destroys requested by the hooks are queued instead of being carried out in the middle of the
// redraw.
void Runtime::Redraw(const std::function<void()>& between) {
    State& s = S();
    ENGINE_ASSERT(!s.inFrame, "Runtime::Redraw: not inside a frame");
    s.inFrame = true;
    if (s.inputHook) s.inputHook();
    if (between) between();
    if (s.renderHook) s.renderHook();
    s.inFrame = false;
}

void Runtime::BroadcastApplicationPause(bool paused) {
    State& s = S();
    auto snapshot = s.behaviours;
    for (Behaviour* b : snapshot)
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy())
            CallSafely("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); });
}

void Runtime::BroadcastApplicationQuit() {
    auto snapshot = S().behaviours;
    for (Behaviour* b : snapshot)
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy())
            CallSafely("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
}

void Runtime::Shutdown() {
    State& s = S();
    bool wasInFrame = s.inFrame;
    // With the flag cleared, destroys made during the teardown take effect without waiting for the
    // end of a frame. The caller's value is put back at the end.
    s.inFrame = false;
    SceneManager::Shutdown();
    for (auto& t : s.tasks) DestroyTask(*t);
    s.tasks.clear();
    s.invokes.clear();
    s.delayedDestroys.clear();
    s.destroyQueue.clear();
    detail::ClearTemplates();
    // The hooks stay registered, so they run again on each later Shutdown, also when it comes
    // through ResetForTests.
    for (auto& hook : s.shutdownHooks) hook();
    s.behaviours.clear();
    for (auto& list : s.phases) list.clear();
    s.pendingStart.clear();
    s.inFrame = wasInFrame;
}

void Runtime::ResetForTests() {
    // Listeners may point into a finished test's stack: drop them before the scenes go.
    SceneManager::ClearListeners();
    Shutdown();
    State& s = S();
    // Shutdown restores the old flag, which is still true if a test left Step by an exception; the
    // next Step would then fail its assertion.
    s.inFrame = false;
    s.inputHook = nullptr;
    s.tweenHook = nullptr;
    s.renderHook = nullptr;
    for (auto& hook : s.physicsHooks) hook = nullptr;
    Time::ResetForTests();
}

void Time::ResetForTests() {
    time_ = deltaTime_ = unscaledDeltaTime_ = unscaledTime_ = fixedTime_ = realtime_ = fixedAccumulator_ = 0;
    // The step length must stay above zero, because Step subtracts it until the accumulator runs
    // short.
    fixedDeltaTime_ = 0.02;
    timeScale_ = 1.0;
    frameCount_ = physicsSteps_ = 0;
    inFixed_ = false;
}

}  // namespace Engine
