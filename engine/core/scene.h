// Scenes and the scene manager: registered builders by index and name, single and additive loads,
// synchronous and asynchronous, a persistent scene for objects kept across loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Engine {

namespace detail {
struct SceneManagerImpl;
}

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    bool IsPersistent() const { return buildIndex_ == kPersistentIndex; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

    static constexpr int kPersistentIndex = -2;

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct detail::SceneManagerImpl;
    friend class Runtime;
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool building_ = false;  // objects wait to activate until the builder is done
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload; completes on a later frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // A load waits at 0.9 until activation is allowed.
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    friend struct detail::SceneManagerImpl;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesLeft_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Registers how to build a scene. Index -1 registers a scene reached only by name.
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();
    static bool IsRegistered(std::string_view name);

    // Loads run at the end of the current frame (at once when no frame is running).
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, the persistent one not counted
    static Scene* GetSceneAt(int index);
    static Scene* PersistentScene();
    // The scene a builder is filling, if any.
    static Scene* SceneBeingBuilt();
    // Every loaded scene, persistent one last.
    static std::vector<Scene*> LoadedScenes();

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();

    // Called by the runtime.
    static void ProcessEndOfFrame();
    static void Shutdown();
    // Drops every listener of the three notifications.
    static void ClearListeners();
};

// Searches every loaded scene (persistent one included).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace Engine
