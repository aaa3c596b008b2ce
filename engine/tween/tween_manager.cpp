/*
 * Keeps the list of running tweens and advances it through a hook set on the runtime. Adding a
 * tween installs the hook if needed; each pass advances the main list, drops the ended tweens and
 * then merges in those that callbacks created meanwhile. The functions share one static state
 * without locking, and its updating flag decides which list a new tween joins.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine::detail {

namespace {

struct ManagerState {
    std::vector<std::shared_ptr<TweenState>> tweens;
    std::vector<std::shared_ptr<TweenState>> added;  // during the tween pass
    bool updating = false;
    bool hookInstalled = false;
    bool shutdownHookAdded = false;
};

ManagerState& M() {
    static ManagerState m;
    return m;
}

void InstallHook() {
    ManagerState& m = M();
    if (m.hookInstalled) return;
    Runtime::SetTweenHook([] { TweenManager::Update(); });
    m.hookInstalled = true;
    // The runtime keeps its shutdown hooks for the whole process, so this is added once.
    if (!m.shutdownHookAdded) {
        Runtime::AddShutdownHook([] { TweenManager::Shutdown(); });
        m.shutdownHookAdded = true;
    }
}

void AdvanceSafely(TweenState& t) {
    float dt = t.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    try {
        AdvanceTween(t, dt);
    } catch (const std::exception& e) {
        // A callback that throws a standard exception ends only its own tween; the pass goes on
        // with the next one.
        Log::Error(std::string("Tween callback: ") + e.what());
        t.active = false;
    }
}

}  // namespace

void TweenManager::Add(std::shared_ptr<TweenState> tween) {
    ManagerState& m = M();
    InstallHook();
    (m.updating ? m.added : m.tweens).push_back(std::move(tween));
}

void TweenManager::Update() {
    ManagerState& m = M();
    m.updating = true;
    // Callbacks may add tweens (they go to `added`) or shut everything down (the list empties).
    for (size_t i = 0; i < m.tweens.size(); ++i) {
        // This copy keeps the tween alive while it advances, since a callback that shuts the
        // manager down clears the list holding it.
        std::shared_ptr<TweenState> t = m.tweens[i];
        AdvanceSafely(*t);
    }
    m.updating = false;
    std::erase_if(m.tweens, [](const std::shared_ptr<TweenState>& t) { return !t->active; });
    m.tweens.insert(m.tweens.end(), m.added.begin(), m.added.end());
    m.added.clear();
}

void TweenManager::ForEachActive(const std::function<void(TweenState&)>& fn) {
    ManagerState& m = M();
    // Works on a copy because fn may run callbacks that add tweens and so reallocate the lists.
    // Tweens added that way are not visited, and one killed by an earlier call is skipped by the
    // check before fn.
    std::vector<std::shared_ptr<TweenState>> snapshot = m.tweens;
    snapshot.insert(snapshot.end(), m.added.begin(), m.added.end());
    for (auto& t : snapshot)
        if (t->Running()) fn(*t);
}

bool TweenManager::AnyActive(const std::function<bool(const TweenState&)>& predicate) {
    ManagerState& m = M();
    auto match = [&](const std::shared_ptr<TweenState>& t) { return t->Running() && predicate(*t); };
    return std::any_of(m.tweens.begin(), m.tweens.end(), match) || std::any_of(m.added.begin(), m.added.end(), match);
}

int TweenManager::ActiveCount() {
    ManagerState& m = M();
    auto active = [](const std::shared_ptr<TweenState>& t) { return t->Running(); };
    return static_cast<int>(std::count_if(m.tweens.begin(), m.tweens.end(), active) +
                            std::count_if(m.added.begin(), m.added.end(), active));
}

void TweenManager::Shutdown() {
    ManagerState& m = M();
    // Handles may still share these states after the lists are cleared, so each is marked ended
    // first.
    for (auto& t : m.tweens) t->active = false;
    for (auto& t : m.added) t->active = false;
    m.tweens.clear();
    m.added.clear();
    // From inside the pass the hook is running; it stays and finds nothing to do until replaced.
    if (!m.updating && m.hookInstalled) Runtime::SetTweenHook({});
    // Cleared even during a pass, so the next Add sets the hook again.
    m.hookInstalled = false;
}

}  // namespace Engine::detail
