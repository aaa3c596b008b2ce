/*
 * Works out what the race HUD shows, keeps it in members and writes it to whichever widgets exist.
 * LateUpdate handles the dial and the speed and ends in ApplyDial; FixedUpdate handles gear,
 * score, clock and coins and ends in ApplyTexts. Game-state events decide whether the dial means
 * revs or speed within the gear, and trick events slide the combo panels in and out. Both update
 * methods leave the display as it was while there is no current car.
 */
#include "game/hud/gameplay_interface.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/hud/gage_value.h"
#include "game/hud/rotating_gage_value.h"
#include "game/shared/race_state.h"
#include "game/shared/static_data.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/scoring/score_controller.h"
#include "game/scoring/time_attack_controller.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_controller_extensions.h"
#include "game/vehicle/car_stats.h"
#include "game/audio/sound_effects.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

// Share of the remaining gap the needle closes per second: at 60 frames a second that is 20/60, a
// third of the gap each frame. Frames of 0.05 s or longer close it completely.
constexpr float kNeedleRate = 20.0f;
// The single-precision value just below 0.2 that the dial was tuned with.
constexpr float kShiftArcBase = 0.19999999f;
// With the beeps a second apart, five of them starting at 6 s sound at about 6, 5, 4, 3 and 2 s
// left.
constexpr float kWarningSeconds = 6.0f;
constexpr int kWarningBeeps = 5;
constexpr float kClockWarningSeconds = 10.0f, kClockDangerSeconds = 5.0f;
constexpr float kComboSlideIn = 0.35f, kComboSlideOut = 0.25f;

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.Get()) t->text = text;
}

// Touches the object only when its own active flag differs, so repeated calls with the same value
// cost nothing.
void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (Engine::GameObject* g = go.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void SetShown(const Engine::Ref<GageValue>& gage, bool shown) {
    if (GageValue* g = gage.Get(); g && g->gameObject()->activeSelf() != shown) g->gameObject()->SetActive(shown);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces has to leave here, since substr throws when its start is npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void GameplayInterface::Awake() {
    instance = this;
    closeCallComboPanelShown = false;
    closePassComboPanelShown = false;
    // Placed without a tween, so no panel is seen sliding out as the scene opens.
    ShowComboPanel(widgets.closeCallComboPanel, false, false);
    ShowComboPanel(widgets.closePassComboPanel, false, false);
    timerPanelShown = StaticData::CurrentGameMode() == GameMode::TimeAttack;
    SetShown(widgets.timerPanel, timerPanelShown);
    if (RotatingGageValue* needle = widgets.rpm.Get()) rpmPin = needle->GetComponentInChildren<Engine::Image>(true);
    // The car's name tag rides on the car from the start line; the newest interface is the one on screen.
    cinematicSubscription = CarController::OnCinematicStarted.Listen([this] {
        if (Instance() == this) AttachWorldSpaceCanvas();
    });
    resetSubscription = CarController::OnReset.Listen([this] {
        if (Instance() == this) DestroyWorldSpaceCanvas();
    });
}

void GameplayInterface::Start() {
    // Without a tricks controller at this point nothing is subscribed, and the combo panels stay
    // hidden as Awake left them.
    if (auto* tricks = DrivingTricksController::Instance()) {
        closeCallSubscription = tricks->OnCloseCallComboMultiplierChanged.Listen([this](int m) { OnCloseCallMultiplierChanged(m); });
        closePassSubscription = tricks->OnClosePassComboMultiplierChanged.Listen([this](int m) { OnClosePassMultiplierChanged(m); });
    }
    stateSubscription = RaceState::OnGameStateChanged.Listen([this](GameState s) { OnGameStateChanged(s); });
}

void GameplayInterface::UnsubscribeTricks() {
    closeCallSubscription.Reset();
    closePassSubscription.Reset();
}

void GameplayInterface::OnDisable() {
    UnsubscribeTricks();
    stateSubscription.Reset();
}

void GameplayInterface::OnDestroy() { stateSubscription.Reset(); }

// Gives the dial its countdown look: revs on the needle, the perfect-start cone shown, both shift
// arcs hidden.
void GameplayInterface::InitializeInterface() {
    carController = RaceState::CurrentCar();
    rpmPerfectStartConeShown = true;
    rpmGreenShown = false;
    speedometerType = SpeedometerType::EngineTorque;
    SetShown(widgets.rpmPerfectStartCone, true);
    SetShown(widgets.rpmGreen, false);
    SetShown(widgets.rpmBlue, false);
}

void GameplayInterface::OnGameStateChanged(GameState state) {
    // The intro cinematic is the one state with the rev dial; the others, game over included, show
    // speed within the gear.
    speedometerType = state == GameState::IntroCinematic ? SpeedometerType::EngineTorque : SpeedometerType::Speed;
    rpmPerfectStartConeShown = speedometerType == SpeedometerType::EngineTorque;
    rpmGreenShown = speedometerType == SpeedometerType::Speed;
    SetShown(widgets.rpmPerfectStartCone, rpmPerfectStartConeShown);
    SetShown(widgets.rpmGreen, rpmGreenShown);
    // The far end of the shift band goes with it: the two arcs bound one zone.
    SetShown(widgets.rpmBlue, rpmGreenShown);
    SetShown(widgets.pauseButton, state != GameState::GameOver);
}

void GameplayInterface::OnCloseCallMultiplierChanged(int multiplier) {
    closeCallComboPanelShown = multiplier >= 2;
    // The number changes only while the combo stands. When it falls from 3 to 1 the text stays
    // "x3" during the slide out.
    if (closeCallComboPanelShown) closeCallComboText = std::to_string(multiplier);
    SetText(widgets.closeCallComboText, "x" + closeCallComboText);
    ShowComboPanel(widgets.closeCallComboPanel, closeCallComboPanelShown, true);
}

void GameplayInterface::OnClosePassMultiplierChanged(int multiplier) {
    closePassComboPanelShown = multiplier >= 2;
    if (closePassComboPanelShown) closePassComboText = std::to_string(multiplier);
    SetText(widgets.closePassComboText, "x" + closePassComboText);
    ShowComboPanel(widgets.closePassComboPanel, closePassComboPanelShown, true);
}

// Shown, a panel sits at comboShownX from the right edge; hidden, its whole width beyond it.
void GameplayInterface::ShowComboPanel(const Engine::Ref<Engine::RectTransform>& panel, bool shown, bool animated) {
    Engine::RectTransform* rt = panel.Get();
    if (!rt) return;
    // A hidden panel goes 40 units further than its width: one 200 wide rests at x = 240.
    const Engine::Vector2 to{shown ? widgets.comboShownX : rt->sizeDelta.x + 40.0f, rt->anchoredPosition.y};
    // A slide still under way must end first, or an earlier hide could pull against the new one
    // and switch off a panel that has just been shown again.
    Engine::Tweens::Kill(rt);
    if (!animated) {
        rt->anchoredPosition = to;
        rt->gameObject()->SetActive(shown);
        return;
    }
    if (shown) rt->gameObject()->SetActive(true);
    auto tween = Engine::UiTweens::AnchorPos(rt, to, shown ? kComboSlideIn : kComboSlideOut)
                     .SetEase(shown ? Engine::Ease::OutBack : Engine::Ease::InQuad);
    // The panel stays active until it has slid out. The callback holds its own copy of the
    // reference and looks the panel up again, as it may be gone by then.
    if (!shown) tween.OnComplete([panel] {
        if (Engine::RectTransform* r = panel.Get()) r->gameObject()->SetActive(false);
    });
}

std::string GameplayInterface::FormatScore(double score, float speed, float distanceTraveled) {
    // A distance of 15000 gives 150 / 15 = 10.0 km. The line break written below is what
    // ApplyTexts splits on when the distance has its own label.
    const float km = distanceTraveled * 0.01f / 15.0f;
    return std::string("<color=") + (speed > 100.0f ? "green" : "white") + ">" + std::to_string(static_cast<int64_t>(score)) +
           "</color> \n " + Engine::Format(km, "F1") + " km ";
}

Engine::Color GameplayInterface::TimerColor(float timeLeft) {
    // The smaller limit is tested first, because 3 s left would also pass the warning test. Both
    // limits are inclusive.
    if (timeLeft <= kClockDangerSeconds) return UiTheme::kDanger;
    if (timeLeft <= kClockWarningSeconds) return UiTheme::kWarning;
    return UiTheme::kText;
}

std::string GameplayInterface::FormatSpeed(float value) {
    // Pads to three digits with faded zeros: 7.9 becomes "00" and "7", 64 becomes "0" and "64".
    // The fraction is cut off, not rounded, so 9.9 reads 9 and still needs two zeros.
    const char* prefix = value < 10.0f ? "00" : (value < 100.0f ? "0" : "");
    return std::string("<color=#00000088>") + prefix + "</color>" + std::to_string(static_cast<int>(value));
}

void GameplayInterface::LateUpdate() {
    carController = RaceState::CurrentCar();
    CarController* car = carController.Get();
    if (!car) return;

    const float target = speedometerType == SpeedometerType::EngineTorque
                             ? car->CurrentRevs()
                             : CarControllerExtensions::GetCurrentRelativeToGearSpeedValue(*car);
    // Moves the needle part of the way to its target: from 0.2 towards 0.8 at 60 frames a second
    // it reaches 0.4 in the first frame.
    float value = rpmValue + (target - rpmValue) * Engine::Mathf::Clamp01(kNeedleRate * Engine::Time::deltaTime());
    // Each value builds on the last, so a single NaN would stay on the dial for good; it restarts
    // the needle at 0 instead.
    rpmValue = std::isnan(value) ? 0.0f : Engine::Mathf::Clamp01(value);
    speedText = FormatSpeed(car->CurrentSpeed());

    // Half the width of the shift band, narrower with each higher gear. Gears count from 0, so the
    // second gear (1) gets 0.035 and the third (2) gets 0.028.
    const float w = 0.035f - 0.007f * static_cast<float>(car->CurrentGear() - 1);
    const int gearbox = car->Stats() ? car->Stats()->Gearbox() : 0;
    // The top gear has nothing to shift up to, so its arc falls to 0; a car without stats counts
    // as having no gears and ends up the same.
    const float a = car->CurrentGear() < gearbox - 1 ? kShiftArcBase + w : 0.0f;
    // Tested on the smoothed needle rather than the target, so the zone agrees with what the
    // player sees.
    const bool inZone = CarControllerExtensions::IsPerfectStartRevs(rpmValue);
    OnArrowInGreenZone.Raise(inZone);
    needleInPerfectColor =
        (speedometerType == SpeedometerType::Speed && CarControllerExtensions::IsPerfectShiftingTime(*car, true)) ||
        (speedometerType == SpeedometerType::EngineTorque && inZone);
    rpmGreenValue = Engine::Mathf::Clamp01(a);
    // The band lies evenly around 0.2: in second gear green ends at 0.235 and blue at 0.235 - 0.07
    // = 0.165. In top gear the difference drops below 0 and the clamp brings it back.
    rpmBlueValue = Engine::Mathf::Clamp01(a - 2.0f * w);
    ApplyDial();
}

void GameplayInterface::ApplyDial() {
    if (RotatingGageValue* needle = widgets.rpm.Get()) needle->SetValue(rpmValue);
    if (Engine::Image* pin = rpmPin.Get()) pin->color = needleInPerfectColor ? perfectShiftingPinColor : pinColor;
    if (GageValue* green = widgets.rpmGreen.Get()) green->SetValue(rpmGreenValue);
    if (GageValue* blue = widgets.rpmBlue.Get()) blue->SetValue(rpmBlueValue);
    SetText(widgets.speedText, speedText);
}

void GameplayInterface::ApplyTexts() {
    SetText(widgets.gearText, gearText);
    // Score and distance are one text; with a label for each, each line goes to its own.
    if (widgets.distanceText.Get()) {
        const size_t lineBreak = scoreText.find('\n');
        // FormatScore closes its colour tag before the line break, so neither half is left with an
        // open tag. Without a line break the whole text goes to the score label.
        SetText(widgets.scoreText, Trimmed(scoreText.substr(0, lineBreak)));
        SetText(widgets.distanceText, lineBreak == std::string::npos ? std::string() : Trimmed(scoreText.substr(lineBreak + 1)));
    } else {
        SetText(widgets.scoreText, scoreText);
    }
    SetText(widgets.timerText, timerText);
    if (Engine::Text* clock = widgets.timerText.Get()) clock->color = timerColor;
    SetText(widgets.coinsText, coinsText);
}

void GameplayInterface::FixedUpdate() {
    CarController* car = RaceState::CurrentCar();
    if (!car) return;
    // Gear -1 is neutral; the others count from 0 and are shown one higher.
    gearText = car->CurrentGear() == -1 ? "N" : std::to_string(car->CurrentGear() + 1);
    const double score = ScoreController::Instance() ? ScoreController::Instance()->Score() : 0.0;
    scoreText = FormatScore(score, car->CurrentSpeed(), RaceState::DistanceTraveled());
    auto* clock = TimeAttackController::Instance();
    // Without a clock the time left reads 0, which passes the warning limit below; the game mode
    // check keeps other modes from beeping.
    const float timeLeft = clock ? clock->TimeLeft() : 0.0f;
    timerText = Engine::Format(timeLeft, "0");
    timerColor = TimerColor(timeLeft);
    const int64_t coins = ScoreController::Instance() ? ScoreController::Instance()->FundsAtTheEnd() : 0;
    coinsText = std::to_string(coins) + " <sprite=0>";
    // The stored routine id stops the next physics steps from starting the beeps again while the
    // time is still under the limit.
    if (timeLeft <= kWarningSeconds && warningRoutine == 0 && RaceState::CurrentGameState() == GameState::Playing &&
        StaticData::CurrentGameMode() == GameMode::TimeAttack)
        warningRoutine = StartCoroutine(WarningRoutine());
    ApplyTexts();
}

Engine::Coroutine GameplayInterface::WarningRoutine() {
    for (int i = 0; i < kWarningBeeps; ++i) {
        // Looked up for each beep, so a missing sound player skips the sound but keeps the rhythm.
        if (auto* sounds = SoundEffects::Instance()) sounds->Play("beep_tick");
        co_await Engine::WaitForSeconds(1.0f);
    }
}

void GameplayInterface::AttachWorldSpaceCanvas() {
    Engine::Transform* canvas = worldSpaceCanvas.Get();
    if (!canvas) return;
    canvas->gameObject()->SetActive(true);
    // During a race the race's own car counts, since the stored one is only as fresh as the last
    // LateUpdate or InitializeInterface.
    CarController* car = RaceState::Active() ? RaceState::CurrentCar() : carController.Get();
    if (!car) return;
    canvas->SetParent(car->transform(), false);
    canvas->SetLocalPosition(worldSpaceCanvasOffset);
    // The scale has to be read before it is zeroed, as it is the size the tag grows back to over
    // one second.
    const Engine::Vector3 scale = canvas->localScale();
    canvas->SetLocalScale(Engine::Vector3{});
    Engine::Tweens::Scale(canvas, scale, 1.0f).SetEase(Engine::Ease::InOutQuad);
}

// Hides the canvas but keeps it for a later attach, unlike DestroyWorldSpaceCanvas.
void GameplayInterface::DetachWorldSpaceCanvas() {
    Engine::Transform* canvas = worldSpaceCanvas.Get();
    if (!canvas) return;
    canvas->SetParent(nullptr, true);
    canvas->gameObject()->SetActive(false);
}

void GameplayInterface::DestroyWorldSpaceCanvas() {
    if (Engine::Transform* canvas = worldSpaceCanvas.Get()) Engine::Object::Destroy(canvas->gameObject());
}

}  // namespace Korvane
