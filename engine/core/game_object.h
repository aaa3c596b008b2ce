// Scene objects: a name, tag, layer, active flag, one Transform, components and owned children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/child_list.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an object in the scene being built, else the active scene.
    static GameObject* Create(std::string name = "GameObject");
    static GameObject* Create(std::string name, Scene* scene);
    // A template: lives outside every scene, never receives lifecycle calls, and is copied by Instantiate.
    static GameObject* CreateTemplate(std::string name);

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool IsTemplate() const { return scene_ == nullptr; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Lookups by type run every frame in many places, and a cast that fails compares type names.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) {
                found = t;
                break;
            }
        lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy (Transform forwards here).
    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // "Root/Child/Leaf" from the scene root.
    std::string HierarchyPath() const;

    // Searches over every loaded scene; only active objects unless stated.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine internal: recomputes the active state from the parent (scene loads use it once a scene is built).
    void RecomputeActiveInHierarchy() { UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true); }

    // Keeps the object (it must be a root) across single scene loads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class Scene;
    friend class Component;
    friend class Runtime;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    explicit GameObject(std::string name);

    static std::unique_ptr<GameObject> CloneTree(const GameObject* src, detail::CloneContext& ctx);
    void AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponentNow(Component* component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren(out, includeInactive);
    }

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    ChildList children_;
    // GetComponent's answers, forgotten whenever the components change or one is to be destroyed.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
    void ForgetLookups() const { lookups_.clear(); }
};

// Deep copy of a hierarchy with all components. Handles that pointed inside the original point
// inside the copy. The copy goes into the active scene (or under `parent`).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Copies the component's whole object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    const GameObject* go = original->gameObject();
    GameObject* copy = Instantiate(go, parent, false);
    auto& srcComps = go->components();
    auto& dstComps = copy->components();
    for (size_t i = 0; i < srcComps.size() && i < dstComps.size(); ++i)
        if (srcComps[i].get() == original) return static_cast<T*>(dstComps[i].get());
    return nullptr;
}
template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    T* t = Instantiate(original, parent);
    t->transform()->SetPositionAndRotation(position, rotation);
    return t;
}

// Component template helpers that need GameObject.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
