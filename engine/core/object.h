// Base of everything that lives in a scene, and the weak handle that reads empty once its target is gone.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;
class GameObject;

namespace detail {

struct ObjectToken {
    Object* object = nullptr;  // null once the object is destroyed
};

// Maps originals to their copies while Instantiate runs, so handles written inside the
// copied hierarchy can be pointed at the copies afterwards.
struct CloneContext {
    using Remap = void (*)(void* ref, const CloneContext& ctx);
    std::unordered_map<const Object*, Object*> map;
    // By the handle's address: a handle that dies while the copy is made (a temporary, a vector's old
    // storage) takes its entry with it.
    std::unordered_map<void*, Remap> fixups;
};

inline CloneContext*& CurrentCloneContext() {
    static CloneContext* current = nullptr;
    return current;
}

}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    // Copies get a fresh identity; only the name is carried over.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }
    // True until the object is really destroyed (end of frame after Destroy).
    bool IsAlive() const { return token_->object != nullptr; }
    // True from the moment Destroy was asked for.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<detail::ObjectToken>& token() const { return token_; }

    // Destroys a game object (with its children) or a single component at the end of this frame,
    // or `delay` seconds of game time later.
    static void Destroy(Object* object, float delay = 0.0f);

protected:
    friend class Runtime;
    void MarkDestroyRequested() {
        destroyRequested_ = true;
        OnDestroyRequested();
    }
    virtual void OnDestroyRequested() {}
    void KillToken() { token_->object = nullptr; }

private:
    std::string name_;
    int instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<detail::ObjectToken> token_;
};

// Weak handle to an Object-derived T. Reads as empty once the target is destroyed.
// Handles written while Instantiate copies components (copied, assigned or set from a pointer) are
// remapped to the copies.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const Ref& other) : token_(other.token_), ptr_(other.ptr_), base_(other.base_) { RegisterFixup(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref& operator=(const Ref& other) {
        token_ = other.token_;
        ptr_ = other.ptr_;
        base_ = other.base_;
        RegisterFixup();
        return *this;
    }
    ~Ref() {
        if (auto* ctx = detail::CurrentCloneContext()) ctx->fixups.erase(this);
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* target) {
        if (target) {
            base_ = static_cast<const Object*>(target);
            token_ = base_->token();
            ptr_ = target;
            RegisterFixup();
        } else {
            token_.reset();
            ptr_ = nullptr;
            base_ = nullptr;
        }
    }

private:
    void RegisterFixup() {
        if (auto* ctx = detail::CurrentCloneContext(); ctx && token_) ctx->fixups[this] = &Ref::Remap;
    }
    // The copy has the same dynamic type as the original, so T sits at the same offset inside it; this keeps
    // copying a Ref free of needing T's full definition.
    static void Remap(void* self, const detail::CloneContext& ctx) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->base_) return;
        auto it = ctx.map.find(ref->base_);
        if (it == ctx.map.end()) return;
        const Object* copy = it->second;
        auto offset = reinterpret_cast<const char*>(ref->ptr_) - reinterpret_cast<const char*>(ref->base_);
        ref->ptr_ = reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(copy) + offset));
        ref->base_ = copy;
        ref->token_ = copy->token();
    }

    std::shared_ptr<detail::ObjectToken> token_;
    T* ptr_ = nullptr;
    const Object* base_ = nullptr;
};

}  // namespace Engine
