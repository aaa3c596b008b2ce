// Opens and closes a named scene on top of the current one (the pause screen, the service's screens),
// stopping game time while it is open.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Korvane {

class AdditiveSceneButton final : public Engine::Behaviour {
    ENGINE_COMPONENT(AdditiveSceneButton)
public:
    static inline Engine::Event<> OnClose;

    std::string sceneName;
    // When set, fades the scene's screen out and calls its argument at the end; the scene goes then.
    std::function<void(std::function<void()> done)> fadeScript;
    bool DontChangeTimeScaleOnClose = false;

    bool IsLoaded() const { return isLoaded; }
    void Open();
    void OpenSingle();
    void Close();
    void Toggle();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Load(bool additive);
    void CloseScene();

    bool isLoaded = false;
    // The time scale the game had when the scene opened, given back on close.
    float timeScaleBefore = 1.0f;
    bool holdsTimeScale = false;
    Engine::Subscription unloadedSubscription;
};

}  // namespace Korvane
