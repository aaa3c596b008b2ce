// Components attach to game objects; behaviours receive the lifecycle calls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Engine {

class GameObject;
class Transform;
class Coroutine;
struct Collision;
class Collider;
struct Collision2D;
class Collider2D;

// Every concrete component type puts this in its class body; Instantiate copies components through it.
#define ENGINE_COMPONENT(Type)                                                                     \
public:                                                                                            \
    std::unique_ptr<::Engine::Component> CloneComponent() const override {                         \
        return std::make_unique<Type>(*this);                                                      \
    }                                                                                              \
    const char* TypeName() const override { return #Type; }                                       \
                                                                                                   \
private:

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;
    virtual bool IsBehaviour() const { return false; }

    // Physics and other modules learn about activation through these.
    virtual void OnActiveInHierarchyChanged(bool /*active*/) {}
    // The whole world moved by delta (WorldOrigin::Shift); what a component keeps in world space moves too.
    virtual void OnOriginShifted(Vector3 /*delta*/) {}

protected:
    void OnDestroyRequested() override;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour() = default;
    // Runtime state (started, coroutines, pending calls) is not copied.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), invokables_(other.invokables_) {}
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsBehaviour() const override { return true; }

    // Lifecycle, in the engine's frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that keeps these as they are is not called for them again.
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts; `collision` describes the other side.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Coroutines stop when the object is deactivated or destroyed.
    int StartCoroutine(Coroutine coroutine);
    void StopCoroutine(int handle);
    void StopAllCoroutines();

    // Named delayed calls, on game time. Names must be registered with RegisterInvokable first.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

protected:
    template <class Derived>
    void RegisterInvokable(std::string name, void (Derived::*method)()) {
        invokables_[std::move(name)] = [method](Behaviour* self) { (static_cast<Derived*>(self)->*method)(); };
    }

private:
    friend class Runtime;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has been delivered and OnDisable not yet
    static constexpr unsigned kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    unsigned idlePhases_ = 0;
    std::map<std::string, std::function<void(Behaviour*)>, std::less<>> invokables_;

public:
    // Used by the runtime's invoke table.
    void CallInvokable(const std::string& name);
    bool HasInvokable(std::string_view name) const { return invokables_.find(name) != invokables_.end(); }
};

}  // namespace Engine
