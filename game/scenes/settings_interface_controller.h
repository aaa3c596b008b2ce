// The settings screen's link to the online game service: its actions while the player is signed in, the
// sign-in button otherwise. The service's own screens come through the slots.
#pragma once


#include "engine/core/component.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class SettingsInterfaceController final : public Engine::Behaviour {
    ENGINE_COMPONENT(SettingsInterfaceController)
public:
    SettingsInterfaceController() = default;
    SettingsInterfaceController(const SettingsInterfaceController& other) = default;

    Engine::Ref<Engine::GameObject> googlePlayServicesPanel;
    Engine::Ref<Engine::GameObject> googlePlayButton;

    void RetrySignIn();
    void ShowLeaderboards();
    void ShowAchievements();
    void Refresh();

    void Start() override { Refresh(); }
};

}  // namespace Korvane
