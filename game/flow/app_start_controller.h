// The start scene's sequence: the device set up, the services started, the sign-in waited for (at most
// its timeout), the catalogue and the profile loaded, then on to the garage.
#pragma once

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Korvane {

class AppStartController final : public Engine::Behaviour {
    ENGINE_COMPONENT(AppStartController)
public:
    static AppStartController* Instance() { return instance.Get(); }

    // True once the sign-in attempt has ended, whatever its answer.
    bool Continue() const { return continueFlag; }
    void SetContinue(bool value) { continueFlag = value; }
    // True once the garage is on its way.
    bool Done() const { return done; }
    // Seconds of real time since the wait for the sign-in began; 0 before.
    float WaitedSeconds() const;

    void Awake() override;
    void Start() override;

private:
    Engine::Coroutine Run();

    static inline Engine::Ref<AppStartController> instance;
    bool continueFlag = false;
    bool done = false;
    double waitStart = -1.0;
    Engine::Subscription signInSubscription;
};

}  // namespace Korvane
