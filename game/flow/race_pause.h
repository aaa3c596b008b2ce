// Opens the pause screen over the race: on a request (the HUD's pause button, a controller's Start), on Esc,
// and when the window loses focus or is minimised. Coming back leaves it open until the player resumes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Korvane {

class AdditiveSceneButton;

class RacePause final : public Engine::Behaviour {
    ENGINE_COMPONENT(RacePause)
public:
    static RacePause* Instance() { return instance.Get(); }
    static bool IsOpen();
    static void Open();
    static void Close();
    static void Toggle();

    // Added to the race scene, with the overlay button it drives.
    static RacePause* AddTo(Engine::GameObject* go);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Not over the results, nor before the race has begun.
    bool CanOpen() const;
    AdditiveSceneButton* Button() const;

    static inline Engine::Ref<RacePause> instance;
    Engine::Subscription requestSubscription;
    Engine::Subscription padSubscription;
};

}  // namespace Korvane
