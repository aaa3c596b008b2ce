// The frame loop: lifecycle calls in a fixed order, fixed steps, coroutines, named calls and deferred destroys.
//
// Frame order: input -> fixed steps (FixedUpdate, physics step with contacts, coroutines waiting for the step)
// -> Update -> coroutines resumed this frame -> named calls -> tweens -> LateUpdate -> render
// -> end-of-frame coroutines -> deferred destroys -> scene loads.
#pragma once

#include <functional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace Engine {

class Behaviour;
class Component;
class GameObject;

class Runtime {
public:
    // Advances one frame by `realDeltaSeconds` of the runner's clock.
    static void Step(double realDeltaSeconds);
    static bool InFrame();
    // Wall milliseconds the last frame's fixed steps took; 0 headless, where no clock is read.
    static double lastFixedStepsMilliseconds();
    // A window frame that advances nothing: input (and the UI's events), then `between`, then the render
    // hook. Time, behaviours, coroutines and tweens stand still (a paused replay).
    static void Redraw(const std::function<void()>& between);

    // Modules (input, physics, tweens, render) plug into the loop here; an empty function removes the hook.
    static void SetInputHook(std::function<void()> hook);
    // Each fixed step runs the 3D world's step, then the 2D world's.
    enum class PhysicsSlot { World3D, World2D };
    static void SetPhysicsHook(PhysicsSlot slot, std::function<void(float)> hook);
    static void SetTweenHook(std::function<void()> hook);
    static void SetRenderHook(std::function<void()> hook);
    // Called once per loop after the scenes are torn down (modules free their worlds).
    static void AddShutdownHook(std::function<void()> hook);

    // Game time and the fixed-step remainder start again from zero, so what runs next reads the same clock
    // whatever ran before it in the process; waits, named calls and delayed destroys due at a game time keep
    // the seconds they had left. Frame and step counts run on (waits compare them).
    static void RestartGameClock();

    // Broadcasts to every active behaviour.
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // Destroys every scene and clears all state (end of a run, between tests).
    static void Shutdown();
    static void ResetForTests();

    // Internal: used by GameObject, Behaviour and Object.
    static void RegisterBehaviour(Behaviour* b);
    static void UnregisterBehaviour(Behaviour* b);
    static void RequestDestroy(Object* object, float delay);
    static void DestroyNow(Object* object);
    static int StartCoroutine(Behaviour* owner, Coroutine coroutine);
    static void StopCoroutine(int handle);
    static void StopCoroutines(Behaviour* owner);
    static void ScheduleInvoke(Behaviour* owner, std::string name, double delay, double repeat);
    static void CancelInvokes(Behaviour* owner, const std::string* name);
    static bool IsInvoking(const Behaviour* owner, const std::string* name);
    static void CallSafely(const char* what, Behaviour* b, const std::function<void()>& call);

    // Held by engine calls that run lifecycle callbacks (AddComponent, SetActive, Instantiate, scene loads).
    struct CallbackScope {
        CallbackScope();
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };

private:
    static void RunPendingStarts();
    static void ResumeFixedCoroutines();
    static void DrainDestroyQueue();
    template <class Fn>
    // `idle`: the behaviour's flag for a phase it has shown it does nothing in.
    static void ForEachStarted(const char* what, unsigned idle, Fn&& fn);
};

}  // namespace Engine
