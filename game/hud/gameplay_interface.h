// The race screen's display: the dial (revs during the countdown, speed within the gear while racing) with
// its perfect-start and perfect-shift arcs, speed, gear, score with distance, the time-attack clock, and the
// small canvas above the car during the countdown. Its widgets are plain values: texts, fill amounts and
// shown flags.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/vector.h"
#include "game/shared/game_types.h"

namespace Engine {
class Transform;
}

namespace Korvane {

class CarController;

// What GameplayInterface shows; a copy starts afresh.
struct GameplayInterfaceDisplay {
    // Widgets.
    std::string speedText, gearText, scoreText, timerText, closeCallComboText, closePassComboText;
    bool timerPanelShown = false;
    bool closeCallComboPanelShown = false;
    bool closePassComboPanelShown = false;
    float rpmValue = 0.0f;  // the needle, [0, 1]
    float rpmGreenValue = 0.0f, rpmBlueValue = 0.0f;
    bool rpmGreenShown = false;
    bool rpmPerfectStartConeShown = false;
    bool needleInPerfectColor = false;
};

// Run-time state of GameplayInterface; a copy starts afresh.
struct GameplayInterfaceState {
    Korvane::SpeedometerType speedometerType = Korvane::SpeedometerType::EngineTorque;
    Engine::Ref<CarController> carController;
    int warningRoutine = 0;
    Engine::Subscription stateSubscription;
    Engine::Subscription closeCallSubscription;
    Engine::Subscription closePassSubscription;
    Engine::Subscription cinematicSubscription;
    Engine::Subscription resetSubscription;
};

class GameplayInterface final : public Engine::Behaviour,
                                public Engine::ResetOnCopy<GameplayInterfaceDisplay>,
                                private Engine::ResetOnCopy<GameplayInterfaceState> {
    ENGINE_COMPONENT(GameplayInterface)
public:
    GameplayInterface() = default;

    static GameplayInterface* Instance() { return instance.Get(); }

    // After every frame's dial update: whether the needle lies in the perfect-start zone.
    Engine::Event<bool> OnArrowInGreenZone;

    Engine::Ref<Engine::Transform> worldSpaceCanvas;
    Engine::Vector3 worldSpaceCanvasOffset{0.0f, 2.0f, 0.0f};

    Korvane::SpeedometerType SpeedometerType() const { return speedometerType; }
    CarController* Car() const { return carController.Get(); }

    void InitializeInterface();
    static std::string FormatSpeed(float value);
    void AttachWorldSpaceCanvas();
    void DetachWorldSpaceCanvas();
    void DestroyWorldSpaceCanvas();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    static inline Engine::Ref<GameplayInterface> instance;

    void OnGameStateChanged(GameState state);
    void OnCloseCallMultiplierChanged(int multiplier);
    void OnClosePassMultiplierChanged(int multiplier);
    void UnsubscribeTricks();
    Engine::Coroutine WarningRoutine();
};

}  // namespace Korvane
