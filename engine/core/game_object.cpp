/*
 * Builds, owns, finds, reparents, activates and copies the objects of a scene hierarchy. An object
 * is held by exactly one list: its parent's children, its scene's roots, or the template list when
 * it has neither parent nor scene. Moves take it out with DetachFromOwner, put it into the new
 * list, set the scene on the whole subtree and then, where activity may change, call
 * UpdateActiveInHierarchy. That last step delivers Awake, OnEnable and OnDisable, so it comes
 * after ownership and scene are in place. Copies follow the same path, with their handles remapped
 * before activation.
 */
#include "engine/core/game_object.h"
#include "engine/core/assert.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {
namespace {

// Owns the objects that have neither a scene nor a parent. Being a function-local static, the list
// is constructed on first use, whatever the initialization order of other files.
std::vector<std::unique_ptr<GameObject>>& Templates() {
    static std::vector<std::unique_ptr<GameObject>> templates;
    return templates;
}

// The scene being built wins, so objects made during its construction land in it and not in the
// scene still active. The result can be null, which callers check.
Scene* DefaultScene() {
    if (Scene* s = SceneManager::SceneBeingBuilt()) return s;
    return SceneManager::GetActiveScene();
}

}  // namespace

namespace detail {
// Destroys the templates, so pointers handed out by CreateTemplate are invalid afterwards.
void ClearTemplates() { Templates().clear(); }
}  // namespace detail

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    // A non-owning shortcut; components_ owns the Transform, which is its first entry.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), DefaultScene()); }

GameObject* GameObject::Create(std::string name, Scene* scene) {
    ENGINE_ASSERT(scene, "GameObject::Create: no scene is loaded; load a scene first");
    Runtime::CallbackScope scope;
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
    go->UpdateActiveInHierarchy(true);
    return go;
}

// scene_ stays null, and that alone keeps UpdateActiveInHierarchy from ever turning the object or
// its children active.
GameObject* GameObject::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    Templates().push_back(std::move(owned));
    return go;
}

void GameObject::SetLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer < 32, "SetLayer: layers are 0..31");
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    Runtime::CallbackScope scope;
    activeSelf_ = active;
    // Under an inactive parent this changes no effective state: the flag is merely recorded and
    // takes effect once the parent becomes active.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // While the scene is being built the result is false, which holds back Awake and OnEnable
    // until RecomputeActiveInHierarchy runs on the finished scene.
    bool now = parentActive && activeSelf_ && scene_ && !scene_->building_ && !IsDestroyRequested();
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyRequested()) continue;
            if (c->IsBehaviour()) {
                auto* b = static_cast<Behaviour*>(c);
                if (now) {
                    if (!b->awoken_) {
                        // Set before the call, so that a nested pass started from inside Awake
                        // does not run Awake again. It is not reset here, so later activations
                        // skip this block.
                        b->awoken_ = true;
                        Runtime::RegisterBehaviour(b);
                        Runtime::CallSafely("Awake", b, [b] { b->Awake(); });
                    }
                    // Tested again because Awake can change the state. If Awake calls
                    // SetActive(false), the nested pass clears activeInHierarchy_ and finds no
                    // OnEnable to undo, and OnEnable is then skipped here.
                    if (b->enabled_ && !b->enabledCalled_ && activeInHierarchy_) {
                        b->enabledCalled_ = true;
                        Runtime::CallSafely("OnEnable", b, [b] { b->OnEnable(); });
                    }
                } else {
                    // OnDisable is paired with a delivered OnEnable; a behaviour that was disabled
                    // all along gets neither.
                    if (b->enabledCalled_) {
                        b->enabledCalled_ = false;
                        Runtime::CallSafely("OnDisable", b, [b] { b->OnDisable(); });
                    }
                    Runtime::StopCoroutines(b);
                }
            }
            c->OnActiveInHierarchyChanged(now);
        }
    }
    // Runs even when this object's own state did not change, so that descendants whose inputs
    // differ are still brought up to date. A child with activeSelf_ false stays inactive under an
    // active parent.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    ENGINE_ASSERT(!dynamic_cast<Transform*>(component.get()), "AddComponent: an object has exactly one Transform");
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // GetComponent caches misses too, so a null remembered for this type would hide the new
    // component.
    ForgetLookups();
    // On an inactive object Awake waits for the first activation, in UpdateActiveInHierarchy.
    if (!activeInHierarchy_) return;
    Runtime::CallbackScope scope;
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        b->awoken_ = true;
        Runtime::RegisterBehaviour(b);
        Runtime::CallSafely("Awake", b, [b] { b->Awake(); });
        if (b->enabled_ && activeInHierarchy_ && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            Runtime::CallSafely("OnEnable", b, [b] { b->OnEnable(); });
        }
    }
    c->OnActiveInHierarchyChanged(true);
}

// Erasing the entry destroys the component at once. The lookups must go with it, as they hold raw
// pointers that would dangle.
void GameObject::RemoveComponentNow(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
    ForgetLookups();
}

// Changes the pointers alone; moving the root between the scenes' lists is up to the caller.
void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Hands ownership to the caller, who must store the result in another list or the object is
// destroyed. parent_ is cleared but scene_ keeps its old value, which SetParent relies on to see
// whether the scene changes.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto mine = [this](const std::unique_ptr<GameObject>& g) { return g.get() == this; };
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(), mine);
        ENGINE_ASSERT(it != parent_->children_.end(), "an object is missing from its parent's children");
        self = parent_->children_.Take(it);
    } else {
        auto& owner = scene_ ? scene_->roots_ : Templates();
        auto it = std::find_if(owner.begin(), owner.end(), mine);
        ENGINE_ASSERT(it != owner.end(), "an object is missing from its owner's list");
        self = std::move(*it);
        owner.erase(it);
    }
    parent_ = nullptr;
    return self;
}

// Leaves scene and active state to the caller. An index out of range appends: with 3 children, -1
// and 7 both become 3, while 1 inserts before the second child.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
    children_.Insert(static_cast<size_t>(index), std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    Runtime::CallbackScope scope;
    ENGINE_ASSERT(!newParent || !newParent->transform_->IsChildOf(transform_), "SetParent: cannot parent an object under itself");
    // The world pose has to be read while the old parent is still attached, because it depends on
    // that parent.
    Vector3 pos = transform_->position();
    Quaternion rot = transform_->rotation();
    Vector3 scale = transform_->lossyScale();
    auto self = DetachFromOwner();
    if (newParent) {
        newParent->AdoptChild(std::move(self));
        if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
    } else {
        // A child taken out of a template has no scene, so it moves to the default scene, or
        // becomes a template of its own when there is none.
        Scene* target = scene_ ? scene_ : DefaultScene();
        if (target) {
            SetSceneRecursive(target);
            target->roots_.push_back(std::move(self));
        } else {
            Templates().push_back(std::move(self));
        }
    }
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        Vector3 parentScale = newParent ? newParent->transform_->lossyScale() : Vector3::one();
        // Turns world scale into local scale: 6 under a parent scale of 2 gives 3. A parent scale
        // of 0 cannot be divided out, so the world value is kept.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Comes last so that lifecycle calls see the new parent, scene and pose.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

std::string GameObject::HierarchyPath() const {
    return parent_ ? parent_->HierarchyPath() + "/" + name() : name();
}

namespace {

// Depth first, an object before its children. Stopping at an inactive object loses nothing, since
// its descendants are inactive as well.
GameObject* FindInTree(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (auto& c : go->children())
        if (GameObject* f = FindInTree(c.get(), name)) return f;
    return nullptr;
}

template <class Fn>
void ForEachActive(GameObject* go, Fn&& fn) {
    if (!go->activeInHierarchy()) return;
    fn(go);
    for (auto& c : go->children()) ForEachActive(c.get(), fn);
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (isPath && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (isPath) {
                size_t slash = nameOrPath.find('/');
                if (root->name() != nameOrPath.substr(0, slash)) continue;
                // "UI/Menu/Play" matches the root "UI" and looks up "Menu/Play" below it. If that
                // is absent or inactive, the search goes on with the next root of the same name.
                Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            } else if (GameObject* f = FindInTree(root, nameOrPath)) {
                return f;
            }
        }
    }
    return nullptr;
}

// Collects every match before taking the first, so it costs a full walk of the loaded scenes.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            ForEachActive(root, [&](GameObject* g) {
                if (g->tag() == tag) out.push_back(g);
            });
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the whole hierarchy of " + root->name());
    Scene* persistent = SceneManager::PersistentScene();
    if (root->scene_ == persistent || root->IsTemplate()) return;
    // Detaching must precede the scene change, because DetachFromOwner searches the root list of
    // the current scene_.
    auto owned = root->DetachFromOwner();
    root->SetSceneRecursive(persistent);
    persistent->roots_.push_back(std::move(owned));
}

// Friend of GameObject: builds the copy without lifecycle calls, then places and activates it.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    ENGINE_ASSERT(original, "Instantiate: the original is missing");
    Runtime::CallbackScope scope;
    detail::CloneContext ctx;
    detail::CurrentCloneContext() = &ctx;
    std::unique_ptr<GameObject> copy = GameObject::CloneTree(original, ctx);
    detail::CurrentCloneContext() = nullptr;
    // Remapping waits for the complete map, as a handle may point to an object cloned later than
    // its holder. It also precedes activation, so Awake already sees the copy's own handles.
    for (auto& [ref, remap] : ctx.fixups) remap(ref, ctx);

    GameObject* go = copy.get();
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    if (parent) {
        GameObject* p = parent->gameObject();
        p->AdoptChild(std::move(copy));
        go->SetSceneRecursive(p->scene_);
        // Without this the copy keeps the original's local pose, now relative to the new parent.
        if (worldPositionStays) {
            go->transform()->SetPosition(worldPos);
            go->transform()->SetRotation(worldRot);
        }
    } else {
        Scene* scene = DefaultScene();
        ENGINE_ASSERT(scene, "Instantiate: no scene is loaded");
        go->SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(copy));
        // For a root, local and world pose coincide. An original at local (1,0,0) under an
        // unrotated, unscaled parent at (10,0,0) gives a copy at (11,0,0). Scale stays the
        // original's local scale.
        go->transform()->SetLocalPosition(worldPos);
        go->transform()->SetLocalRotation(worldRot);
    }
    // Components are called on a change of state, so the copy must enter the update as inactive
    // for Awake and OnEnable to be delivered.
    go->activeInHierarchy_ = false;
    go->UpdateActiveInHierarchy(go->parent_ ? go->parent_->activeInHierarchy_ : true);
    return go;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* go = Instantiate(original, parent, false);
    go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

// Returns a detached, inactive copy with no scene, and records each source object, Transform and
// component with its counterpart in ctx.map for the later remapping. Components and children
// awaiting destruction are left out.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject* src, detail::CloneContext& ctx) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(src->name()));
    GameObject* raw = copy.get();
    copy->SetTag(src->tag());
    copy->SetLayer(src->layer());
    // A copy of a deactivated original starts deactivated too, and its Awake waits for
    // SetActive(true).
    copy->activeSelf_ = src->activeSelf();
    ctx.map[src] = raw;
    ctx.map[src->transform()] = raw->transform();
    Transform* t = raw->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    for (auto& c : src->components()) {
        // The constructor has already made the copy's Transform, and its values are copied above.
        if (c.get() == src->transform() || c->IsDestroyRequested()) continue;
        std::unique_ptr<Component> cc = c->CloneComponent();
        ctx.map[c.get()] = cc.get();
        raw->components_.push_back(std::move(cc));
        raw->components_.back()->gameObject_ = raw;
        raw->ForgetLookups();
    }
    for (auto& child : src->children()) {
        if (child->IsDestroyRequested()) continue;
        raw->AdoptChild(CloneTree(child.get(), ctx));
    }
    return copy;
}

}  // namespace Engine
