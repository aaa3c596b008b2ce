/*
 * Walks a new player through three panels: gas, perfect start and perfect gear-up. Start launches
 * it while the stored done flag is 0, and each Complete method hides its panel and opens the next.
 * Game time stays frozen from the gas step until CompleteTutorial stores the flag and restores it.
 * The race reaching Playing or the countdown ending also completes it, whatever the step.
 */
#include "game/scoring/tutorial_controller.h"

#include "engine/core/time.h"
#include "engine/storage/settings_store.h"
#include "game/shared/race_state.h"
#include "game/shared/replay_channel.h"

namespace Korvane {

void TutorialController::Awake() {
    instance = this;
    Reset();
}

void TutorialController::Start() {
    if (Engine::Settings().GetInt(IsTutorialDoneKey, 0) == 0) Launch();
}

void TutorialController::OnDestroy() {
    stateSubscription.Reset();
    StopWaitingForGas();
}

// An unset or destroyed panel is skipped, so the steps still advance without it.
void TutorialController::Show(const Engine::Ref<Engine::GameObject>& panel, bool shown) {
    if (auto* p = panel.Get()) p->SetActive(shown);
}

// Touches only the panels and the step; time scale, stored flag and subscription are left to the
// callers.
void TutorialController::Reset() {
    currentStep = TutorialSteps::None;
    Show(tutorialContent, false);
    Show(gasStepContent, false);
    Show(perfectStartStepContent, false);
    Show(perfectGearUpStepContent, false);
}

void TutorialController::Launch() {
    wasLaunched = true;
    // A second launch keeps the existing subscription, so one state change is not handled twice.
    if (!stateSubscription)
        stateSubscription = RaceState::OnGameStateChanged.Listen([this](GameState state) { OnGameStateChanged(state); });
    Show(tutorialContent, true);
    StartGasStep();
}

void TutorialController::OnGameStateChanged(GameState state) {
    if (state != GameState::Playing || !stateSubscription) return;
    // Dropped first so that completion runs once from here. If Next has already finished the
    // tutorial, this only writes the same end values again.
    stateSubscription.Reset();
    CompleteTutorial();
}

void TutorialController::Next() {
    // A press the replay channel does not admit neither advances the step nor gets noted.
    if (!ReplayChannel::Admits()) return;
    ReplayChannel::Note(ReplayInput::TutorialNext);
    switch (currentStep) {
        case TutorialSteps::None:
        case TutorialSteps::Gas:
            CompleteGasStep();
            break;
        case TutorialSteps::PerfectStart:
            CompletePerfectStartStep();
            break;
        case TutorialSteps::PerfectGearUp:
            CompletePerfectGearUpStep();
            break;
    }
}

void TutorialController::StartGasStep() {
    Show(gasStepContent, true);
    currentStep = TutorialSteps::Gas;
    // Everything on game time stops, the opening countdown included; the panels run on.
    Engine::Time::SetTimeScale(0.0f);
    waitingForGas = true;
}

void TutorialController::GasPressed() {
    // Only the first press counts: completing the step clears the flag, so holding or repeating
    // the gas cannot reopen the perfect-start panel.
    if (waitingForGas) CompleteGasStep();
}

void TutorialController::CompleteGasStep() {
    Show(gasStepContent, false);
    StopWaitingForGas();
    StartPerfectStartStep();
}

void TutorialController::StartPerfectStartStep() {
    Show(perfectStartStepContent, true);
    currentStep = TutorialSteps::PerfectStart;
}

void TutorialController::CompletePerfectStartStep() {
    Show(perfectStartStepContent, false);
    StartPerfectGearUpStep();
}

void TutorialController::StartPerfectGearUpStep() {
    Show(perfectGearUpStepContent, true);
    currentStep = TutorialSteps::PerfectGearUp;
}

void TutorialController::CompletePerfectGearUpStep() {
    Show(perfectGearUpStepContent, false);
    CompleteTutorial();
}

void TutorialController::CompleteTutorial() {
    Engine::Settings().SetInt(IsTutorialDoneKey, 1);
    Engine::Time::SetTimeScale(1.0f);
    Reset();
}

void TutorialController::SetBlackScreenAlpha(float) {}

void TutorialController::OnArrowInGreenZone(bool isPerfectStartReached) {
    if (isPerfectStartReached) CompletePerfectStartStep();
}

void TutorialController::OnCountdownEnded() { CompleteTutorial(); }

void TutorialController::StopWaitingForGas() { waitingForGas = false; }

}  // namespace Korvane
