/*
 * Carries out the non-template members of Component and Behaviour, mostly by asking the owning
 * game object or by passing the request and `this` to Runtime. Starting a coroutine and delivering
 * enable callbacks require an object that is active in its hierarchy. Named calls use the
 * invokables_ table: InvokeRepeating checks the name, CallInvokable finds the handler by it.
 */
#include "engine/core/component.h"
#include "engine/core/assert.h"

#include <string>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// Needs an attached component, while transform() and CompareTag() answer null and false for a
// detached one.
const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::OnDestroyRequested() {
    if (gameObject_) gameObject_->ForgetLookups();
}

Behaviour::~Behaviour() { Runtime::UnregisterBehaviour(this); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Runtime::CallbackScope scope;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so a SetEnabled(false) made inside OnEnable finds it true and
        // delivers the matching OnDisable.
        enabledCalled_ = true;
        Runtime::CallSafely("OnEnable", this, [this] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        Runtime::CallSafely("OnDisable", this, [this] { OnDisable(); });
    }
}

int Behaviour::StartCoroutine(Coroutine coroutine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error(std::string("Coroutine couldn't be started because the game object '") + (gameObject() ? gameObject()->name() : "") +
                   "' is inactive");
        // The refused coroutine is destroyed with the parameter; coroutines start suspended, so
        // its body has not run.
        return 0;
    }
    return Runtime::StartCoroutine(this, std::move(coroutine));
}

void Behaviour::StopCoroutine(int handle) { Runtime::StopCoroutine(handle); }
void Behaviour::StopAllCoroutines() { Runtime::StopCoroutines(this); }

void Behaviour::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    ENGINE_ASSERT(HasInvokable(method), "Invoke: register the method with RegisterInvokable first");
    Runtime::ScheduleInvoke(this, std::string(method), delay, repeatRate);
}

void Behaviour::CancelInvoke() { Runtime::CancelInvokes(this, nullptr); }

void Behaviour::CancelInvoke(std::string_view method) {
    std::string name(method);
    Runtime::CancelInvokes(this, &name);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    std::string name(method);
    return Runtime::IsInvoking(this, &name);
}

bool Behaviour::IsInvoking() const { return Runtime::IsInvoking(this, nullptr); }

void Behaviour::CallInvokable(const std::string& name) {
    auto it = invokables_.find(name);
    // The handler takes the object as an argument, so a table copied from another behaviour still
    // calls this one; an unknown name is ignored.
    if (it != invokables_.end()) it->second(this);
}

}  // namespace Engine
