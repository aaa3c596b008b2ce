// The race camera rig: keeps the camera container behind the player's car and swings it with the car's
// inertia, points the race virtual camera at the car from the car's own offset, lets the view drift on
// after a crash, and runs the "4" "3" "2" "1" countdown that starts every race and every respawn.
#pragma once

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_on_copy.h"

namespace Korvane {

class CarController;

// Run-time state of GameplayCameraController; a copy starts afresh.
struct GameplayCameraControllerState {
    Engine::Ref<Engine::Camera> targetCamera;
    Engine::Ref<CarController> targetCar;
    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Ref<Engine::Transform> containerTransform;
    Engine::Subscription respawnSubscription;
    Engine::Subscription crashSubscription;
    Engine::Subscription resetSubscription;
    float currentInertia = 0.0f;
    float lastSpeed = 0.0f;
    float effectsAmount = 0.0f;
    bool firstPerson = false;
    std::string countdownLabel;
};

class GameplayCameraController final : public Engine::Behaviour,
                                       private Engine::ResetOnCopy<GameplayCameraControllerState> {
    ENGINE_COMPONENT(GameplayCameraController)
public:
    GameplayCameraController() = default;

    static GameplayCameraController* Instance() { return instance.Get(); }

    // Raised at the end of every countdown.
    Engine::Event<> OnCountdownEnded;

    // Scene-set: distance of the container from the car's front point along angleVector, and that
    // direction (normalised at initialisation).
    float baseDistance = 6.0f;
    Engine::Vector3 angleVector{0.0f, 0.45f, -1.0f};
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    // Shown only during the countdown.
    Engine::Ref<Engine::GameObject> countdownText;

    Engine::VirtualCamera* VirtualCamera() const { return virtualCamera.Get(); }
    // What the countdown label shows ("4" to "1"); empty outside a countdown.
    const std::string& CountdownText() const { return countdownLabel; }

    bool FirstPerson() const { return firstPerson; }
    void SetFirstPerson(bool value);
    void ToggleCamera() { SetFirstPerson(!firstPerson); }

    // Once per race, from the race controller in state Initializing.
    void Initialize();
    // The countdown, `secondCost` seconds per step: 1 at a race start, 0.5 after a respawn.
    void StartIntroCinematic(float secondCost = 1.0f);
    // Destroys the rig's own object (the car does this when it is reset for a replay).
    void Detach();

    float CurrentInertia() const { return currentInertia; }
    float LastSpeed() const { return lastSpeed; }
    float EffectsAmount() const { return effectsAmount; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    static inline Engine::Ref<GameplayCameraController> instance;

    void InitializeSteps();
    void OnCrash();
    void OnCarRespawn();
    void RunCountdownStep(Engine::Ref<Engine::Transform> timer, float secondCost, int step);
    void ShowCountdown(const std::string& text);
    void EndCountdown();
};

}  // namespace Korvane
