// The first-race tutorial: until the player has finished it once, the race opens frozen on three panels
// shown one after the other (press the gas, make a perfect start, make a perfect upshift). The countdown
// waits until the last one is done.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "game/shared/game_types.h"

namespace Korvane {

enum class TutorialSteps : int { None = 0, Gas = 1, PerfectStart = 2, PerfectGearUp = 3 };

// Run-time state of TutorialController; a copy starts afresh.
struct TutorialControllerState {
    TutorialSteps currentStep = TutorialSteps::None;
    bool wasLaunched = false;
    Engine::Subscription stateSubscription;
    bool waitingForGas = false;
};

class TutorialController final : public Engine::Behaviour, private Engine::ResetOnCopy<TutorialControllerState> {
    ENGINE_COMPONENT(TutorialController)
public:
    // The whole number 1 under this key of the settings store marks the tutorial as done.
    static constexpr const char* IsTutorialDoneKey = "IsTutorialDone";

    TutorialController() = default;

    // Set when created; the race input tells it of gas presses, and the tools watch or drive it.
    static TutorialController* Instance() { return instance.Get(); }

    // Scene-set: the root panel and the three step panels (each with a button wired to Next).
    Engine::Ref<Engine::GameObject> tutorialContent;
    Engine::Ref<Engine::GameObject> gasStepContent;
    Engine::Ref<Engine::GameObject> perfectStartStepContent;
    Engine::Ref<Engine::GameObject> perfectGearUpStepContent;
    // Nothing uses it.
    Engine::Ref<Engine::GameObject> blackScreen;

    TutorialSteps CurrentStep() const { return currentStep; }
    // Whether this race opened with the tutorial.
    bool WasLaunched() const { return wasLaunched; }

    // Completes the current step; the panels' buttons call it.
    void Next();
    void Launch();
    void Reset();
    void CompleteTutorial();

    void StartGasStep();
    void CompleteGasStep();
    // The player pressed the gas: completes the gas step while it waits for one.
    void GasPressed();
    void StartPerfectStartStep();
    void CompletePerfectStartStep();
    void StartPerfectGearUpStep();
    void CompletePerfectGearUpStep();

    void SetBlackScreenAlpha(float value = 0.65f);
    // Completes the perfect-start step when the flag is true. Nothing subscribes it.
    void OnArrowInGreenZone(bool isPerfectStartReached);
    // Completes the tutorial. Nothing subscribes it to the race camera, so there is no subscription to drop.
    void OnCountdownEnded();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<TutorialController> instance;

    void OnGameStateChanged(GameState state);
    void StopWaitingForGas();
    static void Show(const Engine::Ref<Engine::GameObject>& panel, bool shown);
};

}  // namespace Korvane
