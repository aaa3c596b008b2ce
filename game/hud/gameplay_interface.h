// The race screen's display: the dial (revs during the countdown, speed within the gear while racing) with
// its perfect-start and perfect-shift arcs, speed, gear, score with distance, the time-attack clock, and the
// small canvas above the car during the countdown. What it shows is kept as plain values (texts, fill
// amounts, shown flags) and written to the scene's widgets when they are set.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/shared/game_types.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Korvane {

class CarController;
class GageValue;
class RotatingGageValue;

// The scene's widgets of the HUD; any may be missing (a headless race has them, a test may not).
struct GameplayInterfaceWidgets {
    Engine::Ref<Engine::Text> speedText, gearText, scoreText, distanceText, timerText, coinsText;
    Engine::Ref<Engine::Text> closeCallComboText, closePassComboText;
    Engine::Ref<Engine::GameObject> timerPanel;
    // Hidden once the race is over: nothing pauses under the results.
    Engine::Ref<Engine::GameObject> pauseButton;
    // Slide in from the right edge; shown at `comboShownX`, hidden past the edge.
    Engine::Ref<Engine::RectTransform> closeCallComboPanel, closePassComboPanel;
    Engine::Ref<RotatingGageValue> rpm;
    Engine::Ref<GageValue> rpmGreen, rpmBlue, rpmPerfectStartCone;
    float comboShownX = 0.0f;
};

// What GameplayInterface shows; a copy starts afresh.
struct GameplayInterfaceDisplay {
    // Widgets.
    std::string speedText, gearText, scoreText, timerText, closeCallComboText, closePassComboText;
    // The coins the race would pay if it ended now, with the coin icon.
    std::string coinsText;
    Engine::Color timerColor{1.0f, 1.0f, 1.0f, 1.0f};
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
    Engine::Ref<Engine::Image> rpmPin;
    bool combosPlaced = false;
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


    GameplayInterfaceWidgets widgets;
    Engine::Color perfectShiftingPinColor{0.298f, 0.851f, 0.392f, 1.0f};
    // The needle's colour outside the perfect zones.
    Engine::Color pinColor{0.0f, 0.0f, 0.0f, 1.0f};

    Engine::Ref<Engine::Transform> worldSpaceCanvas;
    Engine::Vector3 worldSpaceCanvasOffset{0.0f, 2.0f, 0.0f};

    Korvane::SpeedometerType SpeedometerType() const { return speedometerType; }
    CarController* Car() const { return carController.Get(); }

    void InitializeInterface();
    static std::string FormatSpeed(float value);
    // The score (green above 100 km/h) over the distance in the game's kilometres.
    static std::string FormatScore(double score, float speedKmh, float distanceTraveled);
    // The clock's colour: white, warning orange in the last 10 s, danger red in the last 5 s.
    static Engine::Color TimerColor(float timeLeft);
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
    void ShowComboPanel(const Engine::Ref<Engine::RectTransform>& panel, bool shown, bool animated);
    void ApplyDial();
    void ApplyTexts();
    Engine::Coroutine WarningRoutine();
};

}  // namespace Korvane
