/*
 * Carries out scene loads and unloads on one shared state: registered builders, loaded scenes, the
 * active scene and a queue of pending operations. A request looks up its registration or scene,
 * then Enqueue either runs it on the spot or queues it for ProcessEndOfFrame; both ways end in
 * LoadNow or UnloadNow. Loading fills the new scene through its builder while its objects are held
 * inactive, then wakes the roots and raises sceneLoaded. The persistent scene is owned apart from
 * the loaded list, so single loads pass it by and it lasts until Shutdown.
 */
#include "engine/core/scene.h"
#include "engine/core/assert.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

struct Registration {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
};

// A load uses reg and mode, an unload uses target. UnloadNow looks target up among the loaded
// scenes before following it, so a scene that went away while the operation waited is skipped.
struct PendingOp {
    enum Kind { Load, Unload } kind;
    const Registration* reg = nullptr;
    Scene* target = nullptr;  // unload
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
};

// loaded and persistent own their scenes, while active and building only point at them, so active
// has to move on before the scene it names is freed.
struct State {
    std::vector<Registration> registry;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<PendingOp> pending;
    // Shared by ordinary and persistent scenes and not reset by Shutdown, so later scenes get new
    // handles.
    int nextHandle = 1;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;
};

// Built on first use, so it is ready even when another file registers a scene during static
// initialisation.
State& S() {
    static State s;
    return s;
}

// The index test keeps name-only scenes out: several may be registered as -1, and asking for -1
// finds none of them rather than the first.
const Registration* FindReg(int index) {
    for (auto& r : S().registry)
        if (r.buildIndex == index && index >= 0) return &r;
    return nullptr;
}

const Registration* FindReg(std::string_view name) {
    for (auto& r : S().registry)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

struct detail::SceneManagerImpl {
    // The new scene is stored before the event goes out, so listeners that ask for the active
    // scene already get it. Setting the same scene again raises nothing.
    static void SetActive(Scene* scene) {
        State& s = S();
        if (s.active == scene) return;
        Scene* old = s.active;
        s.active = scene;
        s.activeSceneChanged.Raise(old, scene);
    }

    static void UnloadNow(Scene* scene) {
        Runtime::CallbackScope scope;
        State& s = S();
        auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](auto& p) { return p.get() == scene; });
        // A second queued unload of the same scene ends here; ProcessEndOfFrame still marks its
        // operation done.
        if (it == s.loaded.end()) return;
        // Roots may be destroyed by other roots' OnDestroy; walk a snapshot of handles.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : scene->roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) Runtime::DestroyNow(r.Get());
        scene->loaded_ = false;
        // Keeps the scene alive past the erase, so both events below pass a valid pointer; it is
        // freed when this method returns.
        std::unique_ptr<Scene> owned = std::move(*it);
        s.loaded.erase(it);
        // Runs after the erase so that front() cannot be the scene being unloaded. With A and B
        // loaded and A active, unloading A makes B active; with A alone, the active scene becomes
        // null.
        if (s.active == scene) SetActive(s.loaded.empty() ? nullptr : s.loaded.front().get());
        s.sceneUnloaded.Raise(scene);
    }

    static Scene* LoadNow(const Registration& reg, LoadSceneMode mode) {
        Runtime::CallbackScope scope;
        State& s = S();
        if (mode == LoadSceneMode::Single) {
            // UnloadNow erases from the loaded list, so the loop walks a copy.
            std::vector<Scene*> old;
            for (auto& sc : s.loaded) old.push_back(sc.get());
            // The old scenes go before the new one becomes active: one change, from nothing to it.
            s.active = nullptr;
            for (Scene* sc : old) UnloadNow(sc);
        }
        auto scene = std::make_unique<Scene>();
        Scene* raw = scene.get();
        raw->name_ = reg.name;
        raw->buildIndex_ = reg.buildIndex;
        raw->handle_ = s.nextHandle++;
        raw->loaded_ = true;
        raw->building_ = true;
        s.loaded.push_back(std::move(scene));
        // An additive load leaves the active scene alone unless there is none, as with the first
        // load of a run.
        if (mode == LoadSceneMode::Single || !s.active) SetActive(raw);

        // A builder can itself load a scene when no frame is running, so the outer scene is put
        // back afterwards instead of null.
        Scene* outer = s.building;
        s.building = raw;
        try {
            if (reg.builder) reg.builder(*raw);
        } catch (const std::exception& e) {
            // A failed build does not undo the load: the scene stays in the list with whatever was
            // built before the throw, its roots still wake and sceneLoaded is still raised.
            Log::Error("Scene '" + reg.name + "' failed to build: " + e.what());
        }
        s.building = outer;
        // Everything in the scene wakes up together, once it is fully built.
        raw->building_ = false;
        // Waking a root can run callbacks that destroy another root or add new ones, so the walk
        // uses handles and tests each.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : raw->roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) r->RecomputeActiveInHierarchy();
        s.sceneLoaded.Raise(raw, mode);
        return raw;
    }

    // Asynchronous operations are queued even outside a frame, so the caller holds the operation
    // before it completes and can still add a listener or hold back activation.
    static void Enqueue(PendingOp op) {
        if (!op.op && !Runtime::InFrame()) {
            if (op.kind == PendingOp::Load)
                LoadNow(*op.reg, op.mode);
            else
                UnloadNow(op.target);
            return;
        }
        // Two passes of ProcessEndOfFrame only count down and the third does the work: progress
        // reads 0.45, then 0.9, then 1.
        if (op.op) op.op->framesLeft_ = 2;
        S().pending.push_back(std::move(op));
    }

    static void SetUpPersistent(Scene* p) {
        p->name_ = "DontDestroyOnLoad";
        p->buildIndex_ = Scene::kPersistentIndex;
        p->handle_ = S().nextHandle++;
        p->loaded_ = true;
    }
    static std::vector<std::unique_ptr<GameObject>>& Roots(Scene* sc) { return sc->roots_; }
    static void Tick(AsyncOperation& op) {
        op.framesLeft_--;
        op.progress_ = std::min(0.9f, op.progress_ + 0.45f);
    }
    // Progress and the done flag are set first, so a completed listener sees a finished operation.
    static void Finish(AsyncOperation& op) {
        op.progress_ = 1.0f;
        op.done_ = true;
        op.completed.Raise();
    }
    static int FramesLeft(const AsyncOperation& op) { return op.framesLeft_; }
};

using Impl = detail::SceneManagerImpl;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// Names must be unique for all scenes, build indexes only when they are 0 or more.
void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    State& s = S();
    ENGINE_ASSERT(buildIndex < 0 || !FindReg(buildIndex), "RegisterScene: that build index is taken");
    ENGINE_ASSERT(!FindReg(name), "RegisterScene: that scene name is taken");
    s.registry.push_back({buildIndex, std::move(name), std::move(builder)});
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& r : S().registry)
        if (r.buildIndex >= 0) ++n;
    return n;
}

bool SceneManager::IsRegistered(std::string_view name) { return FindReg(name) != nullptr; }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindReg(buildIndex);
    if (!reg) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered");
        return;
    }
    Impl::Enqueue({PendingOp::Load, reg, nullptr, mode, nullptr});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Registration* reg = FindReg(name);
    if (!reg) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return;
    }
    Impl::Enqueue({PendingOp::Load, reg, nullptr, mode, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindReg(buildIndex);
    if (!reg) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered");
        return nullptr;
    }
    // The caller and the queue share this object, so allowSceneActivation can be changed at any
    // time until the load runs.
    auto op = std::make_shared<AsyncOperation>();
    Impl::Enqueue({PendingOp::Load, reg, nullptr, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Registration* reg = FindReg(name);
    if (!reg) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Impl::Enqueue({PendingOp::Load, reg, nullptr, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // A name that matches no loaded scene arrives here as null, so it is logged and gives no
    // operation. The persistent scene is refused too.
    if (!scene || !scene->isLoaded() || scene->IsPersistent()) {
        Log::Error("Scene to unload is invalid");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Impl::Enqueue({PendingOp::Unload, nullptr, scene, LoadSceneMode::Single, op});
    return op;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene->IsPersistent()) return false;
    Impl::SetActive(scene);
    return true;
}

// The same registration can be loaded additively more than once; the earliest one still loaded is
// returned. The persistent scene is not searched.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : S().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : S().loaded)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = S().loaded;
    return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<size_t>(index)].get() : nullptr;
}

// Created on first request. LoadedScenes leaves it out until then, and after Shutdown the next
// call makes a new one.
Scene* SceneManager::PersistentScene() {
    State& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        Impl::SetUpPersistent(s.persistent.get());
    }
    return s.persistent.get();
}

Scene* SceneManager::SceneBeingBuilt() { return S().building; }

std::vector<Scene*> SceneManager::LoadedScenes() {
    State& s = S();
    std::vector<Scene*> out;
    for (auto& sc : s.loaded) out.push_back(sc.get());
    if (s.persistent) out.push_back(s.persistent.get());
    return out;
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return S().sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return S().activeSceneChanged; }

void SceneManager::ProcessEndOfFrame() {
    State& s = S();
    // The list is taken out whole, so a load requested by a callback goes into the emptied queue
    // and not into the vector being walked.
    auto pending = std::move(s.pending);
    s.pending.clear();
    std::vector<PendingOp> keep;
    for (auto& p : pending) {
        if (p.op) {
            if (Impl::FramesLeft(*p.op) > 0) {
                Impl::Tick(*p.op);
                keep.push_back(std::move(p));
                continue;
            }
            // Checked on each pass once the countdown is over. A held load does not block the
            // operations behind it, and unloads ignore the flag.
            if (p.kind == PendingOp::Load && !p.op->allowSceneActivation) {
                keep.push_back(std::move(p));
                continue;
            }
        }
        if (p.kind == PendingOp::Load)
            Impl::LoadNow(*p.reg, p.mode);
        else
            Impl::UnloadNow(p.target);
        if (p.op) Impl::Finish(*p.op);
    }
    // Operations queued by the callbacks above run next frame.
    for (auto& p : s.pending) keep.push_back(std::move(p));
    // Waiting operations stay ahead of the newly queued ones, so the order of requests is kept.
    s.pending = std::move(keep);
}

void SceneManager::ClearListeners() {
    State& s = S();
    s.sceneLoaded.Clear();
    s.sceneUnloaded.Clear();
    s.activeSceneChanged.Clear();
}

void SceneManager::Shutdown() {
    State& s = S();
    // Dropped operations are never finished: isDone stays false and completed is not raised.
    s.pending.clear();
    std::vector<Scene*> all;
    for (auto& sc : s.loaded) all.push_back(sc.get());
    for (Scene* sc : all) Impl::UnloadNow(sc);
    // Goes after the ordinary scenes, so their OnDestroy callbacks run before the persistent
    // objects are destroyed. No sceneUnloaded is raised for it.
    if (s.persistent) {
        std::vector<Ref<GameObject>> roots;
        for (auto& r : Impl::Roots(s.persistent.get())) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (r) Runtime::DestroyNow(r.Get());
        s.persistent.reset();
    }
    s.active = nullptr;
    s.building = nullptr;
}

}  // namespace Engine
