/*
 * Builds the race HUD as a tree of UI objects and hands its live parts over to GameplayInterface
 * and InfoLabelsController. BuildRaceHud makes a stretched root, then the dial, the top bar, the
 * combo panels and the world-space canvas, in that order. The builders share small helpers that
 * create, place and style one object each, and they store what changes during a race in the HUD's
 * fields. Later siblings draw over earlier ones, so the order of creation inside a panel is also
 * its layering.
 */
#include "game/scenes/race_hud_layout.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/gage_value.h"
#include "game/hud/gameplay_interface.h"
#include "game/hud/info_labels_controller.h"
#include "game/hud/rotating_gage_value.h"
#include "game/shared/static_data.h"
#include "game/shared/race_state.h"
#include "game/ui/dial_sprites.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// Also the resting x of the combo panels, which is handed to the HUD negated.
constexpr float kMargin = 36;
// The arcs and ticks stretch with this size, but the needle, the digits and their offsets are
// fixed numbers fitted to it and need changing by hand.
constexpr float kDialSize = 380;
// Arcs fill a share of a whole turn; the dial sweeps three quarters of one.
constexpr float kSweepShare = DialSprites::kSweepDegrees / 360.0f;

// Needs an object that already has a RectTransform, since the result is used unchecked;
// UiTheme::UiObject supplies one here.
Engine::RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = go->GetComponent<Engine::RectTransform>();
    rt->AnchorAt(anchor, position, size);
    return rt;
}

GameObject* Child(Engine::Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = UiTheme::UiObject(scene, name, parent);
    Place(go, anchor, position, size);
    return go;
}

// Starts with an empty text and wrapping off, so a value that outgrows its box stays on one line
// instead of breaking into two.
Engine::Text* Label(Engine::Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                    float fontSize, Engine::Color color, Engine::TextAnchor alignment) {
    Engine::Text* text = UiTheme::AddLabel(Child(scene, name, parent, anchor, position, size), "", fontSize, true, color, alignment);
    text->wrap = false;
    return text;
}

// A radially filled arc over the whole dial, its fill starting at `startDegrees` (0 is right, counter-
// clockwise positive) and running clockwise or back.
Engine::Image* Arc(Engine::Scene& scene, const std::string& name, GameObject* dial, Engine::Color color, float startDegrees, bool clockwise) {
    GameObject* go = UiTheme::UiObject(scene, name, dial);
    // Stretched over the dial, the ring shares its centre, so turning it moves only the start of
    // the fill. The turn is the wanted angle minus the bottom's -90: a start at 180 degrees needs
    // 180 + 90 = 270, and -90 + 270 is 180 again.
    go->GetComponent<Engine::RectTransform>()->Stretch();
    // Radial fills start at the bottom; the object turns to start where the arc does.
    go->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, startDegrees + 90.0f));
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = DialSprites::ArcRing();
    image->type = Engine::ImageType::Filled;
    image->fillMethod = Engine::FillMethod::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = clockwise;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// Limits a gauge to the dial's sweep: its full value fills kSweepShare of the ring, not the whole
// circle. The arc starts empty, so nothing shows until a value arrives.
GageValue* Gage(Engine::Image* arc) {
    auto* gage = arc->gameObject()->AddComponent<GageValue>();
    gage->minFill = 0.0f;
    gage->maxFill = kSweepShare;
    arc->fillAmount = 0.0f;
    return gage;
}

void BuildDial(Engine::Scene& scene, GameObject* root, GameplayInterface& hud) {
    // Low, so it covers as little of the car as it can; the speed sits in its open lower third.
    GameObject* dial = Child(scene, "Dial", root, {0.5f, 0.0f}, {0, -34}, {kDialSize, kDialSize});
    auto* face = dial->AddComponent<Engine::Image>();
    face->sprite = UiTheme::Disc();
    face->color = UiTheme::kPanel;
    face->raycastTarget = false;

    const float start = DialSprites::kStartDegrees, end = start - DialSprites::kSweepDegrees;
    // The faint background covers the full sweep and comes first, so that the coloured arcs draw
    // over it.
    Arc(scene, "Track", dial, {1, 1, 1, 0.2f}, start, true)->fillAmount = kSweepShare;
    // The perfect start: needle values 0.4 to 0.52.
    Engine::Image* cone = Arc(scene, "PerfectStart", dial, UiTheme::kPositive, start - 0.4f * DialSprites::kSweepDegrees, true);
    // The width is 0.52 - 0.4 = 0.12 of the sweep, turned into a share of the whole circle. On a
    // 270-degree sweep the cone starts 108 degrees in and fills 0.12 * 0.75 = 0.09 of a turn,
    // about 32 degrees.
    cone->fillAmount = 0.12f * kSweepShare;
    // Both shift arcs fill back from the top of the sweep: green to the zone's low end, the other over it
    // from the zone's high end, so green shows only inside the zone.
    GageValue* green = Gage(Arc(scene, "ShiftGreen", dial, UiTheme::kPositive, end, false));
    // Must be created after the green arc to cover it. For a zone from 0.7 to 0.85, green fills
    // the top 0.3 of the sweep and this one the top 0.15, which leaves green from 0.7 to 0.85.
    GageValue* blue = Gage(Arc(scene, "ShiftLate", dial, UiTheme::kDanger, end, false));

    GameObject* ticks = UiTheme::UiObject(scene, "Ticks", dial);
    ticks->GetComponent<Engine::RectTransform>()->Stretch();
    auto* tickImage = ticks->AddComponent<Engine::Image>();
    tickImage->sprite = DialSprites::Ticks();
    tickImage->color = {1, 1, 1, 0.6f};
    tickImage->raycastTarget = false;

    // A pointer over the outer ring only, so it never crosses the gear digit in the middle.
    GameObject* needle = Child(scene, "Needle", dial, {0.5f, 0.5f}, {0, 0}, {22, 84});
    // The pivot lies 96 below the needle's lower edge, written as a share of its height of 84, and
    // sits on the dial's centre. The needle therefore spans radius 96 to 180 of the dial's 190 and
    // swings round the centre.
    needle->GetComponent<Engine::RectTransform>()->pivot = {0.5f, -96.0f / 84.0f};
    auto* pin = needle->AddComponent<Engine::Image>();
    pin->sprite = DialSprites::Needle();
    pin->raycastTarget = false;
    auto* rotating = needle->AddComponent<RotatingGageValue>();
    // Unturned, the needle points up, which is 90 degrees in the arcs' terms, so 90 comes off both
    // ends. The end angle is the smaller one, so a rising value turns the needle clockwise.
    rotating->minRotate = start - 90.0f;
    rotating->maxRotate = end - 90.0f;
    rotating->SetValue(0.0f);

    Engine::Text* gear = Label(scene, "Gear", dial, {0.5f, 0.5f}, {0, 30}, {160, 96}, 84, UiTheme::kText, Engine::TextAnchor::MiddleCenter);
    Engine::Text* speed = Label(scene, "Speed", dial, {0.5f, 0.5f}, {0, -96}, {360, 120}, UiTheme::kSpeedSize, UiTheme::kText,
                                Engine::TextAnchor::MiddleCenter);
    // The unit never changes, so it is not handed to the HUD.
    Label(scene, "Unit", dial, {0.5f, 0.5f}, {0, -144}, {200, 28}, UiTheme::kCaptionSize, UiTheme::kSecondary, Engine::TextAnchor::MiddleCenter)
        ->text = "km/h";

    hud.widgets.rpm = rotating;
    hud.widgets.rpmGreen = green;
    hud.widgets.rpmBlue = blue;
    // Added directly and not through Gage(), which would reset the fill to zero and wipe out the
    // width set above.
    hud.widgets.rpmPerfectStartCone = cone->gameObject()->AddComponent<GageValue>();
    hud.widgets.gearText = gear;
    hud.widgets.speedText = speed;
    // The perfect-shift colour is the same kPositive as the perfect-start cone and the green shift
    // arc, so needle and zone match.
    hud.pinColor = UiTheme::kAccent;
    hud.perfectShiftingPinColor = UiTheme::kPositive;
}

void BuildTopBar(Engine::Scene& scene, GameObject* root, GameplayInterface& hud) {
    // Read once while building, so the game mode must be set before the HUD is built; a later
    // change does not move the score panel.
    const bool clock = StaticData::CurrentGameMode() == GameMode::TimeAttack;
    // Time attack: the clock above the score, the one thing read first.
    GameObject* timer = Child(scene, "TimerPanel", root, {0.5f, 1.0f}, {0, -20}, {240, 88});
    UiTheme::AddPanel(timer)->raycastTarget = false;
    UiTheme::AddIcon(Child(scene, "Icon", timer, {0.0f, 0.5f}, {22, 0}, {52, 52}), Icon::Clock);
    hud.widgets.timerText = Label(scene, "Time", timer, {1.0f, 0.5f}, {-24, 2}, {150, 80}, UiTheme::kScoreSize, UiTheme::kText,
                                  Engine::TextAnchor::MiddleRight);
    // The timer is built in every mode. Outside time attack the score panel takes the same place,
    // so the two must not show together there.
    hud.widgets.timerPanel = timer;

    // Under the clock the offset is 20 + 88 for the timer's margin and height, plus a gap of 12.
    GameObject* score = Child(scene, "ScorePanel", root, {0.5f, 1.0f}, {0, clock ? -120.0f : -20.0f}, {460, 136});
    UiTheme::AddPanel(score)->raycastTarget = false;
    UiTheme::AddIcon(Child(scene, "ScoreIcon", score, {0.0f, 1.0f}, {26, -16}, {54, 54}), Icon::Score, UiTheme::kCoin);
    hud.widgets.scoreText = Label(scene, "Score", score, {0.0f, 1.0f}, {96, -6}, {340, 74}, UiTheme::kScoreSize, UiTheme::kText,
                                  Engine::TextAnchor::MiddleLeft);
    UiTheme::AddIcon(Child(scene, "DistanceIcon", score, {0.0f, 1.0f}, {34, -84}, {38, 38}), Icon::Distance, UiTheme::kSecondary);
    hud.widgets.distanceText = Label(scene, "Distance", score, {0.0f, 1.0f}, {96, -80}, {340, 46}, UiTheme::kLabelSize,
                                     UiTheme::kSecondary, Engine::TextAnchor::MiddleLeft);

    Engine::Button* pause = UiTheme::MakeButton(scene, root, "PauseButton", "", UiTheme::ButtonStyle::Round, {0.0f, 1.0f},
                                                {kMargin, -kMargin}, {112, 112}, Icon::Pause);
    // The handler captures nothing, so it keeps no pointer to the HUD or the scene.
    pause->onClick.Subscribe([] { RaceState::RequestPause(); });
    hud.widgets.pauseButton = pause->gameObject();

    GameObject* coins = Child(scene, "CoinsPanel", root, {1.0f, 1.0f}, {-kMargin, -kMargin}, {300, 84});
    UiTheme::AddPanel(coins)->raycastTarget = false;
    hud.widgets.coinsText = Label(scene, "Coins", coins, {1.0f, 0.5f}, {-22, 2}, {260, 70}, 48, UiTheme::kCoin, Engine::TextAnchor::MiddleRight);
    // A starting text, so the panel is not blank before the first update.
    hud.widgets.coinsText.Get()->text = "0 <sprite=0>";
}

// Builds one panel at height `y` and writes its multiplier label into the caller's slot. The title
// is fixed; the returned transform lets the HUD move the whole panel.
Engine::RectTransform* ComboPanel(Engine::Scene& scene, GameObject* root, const std::string& name, const std::string& title, float y,
                                  Engine::Ref<Engine::Text>& multiplier) {
    GameObject* panel = Child(scene, name, root, {1.0f, 1.0f}, {-kMargin, y}, {300, 112});
    UiTheme::AddPanel(panel)->raycastTarget = false;
    Label(scene, "Title", panel, {0.0f, 1.0f}, {24, -10}, {260, 32}, UiTheme::kCaptionSize, UiTheme::kSecondary, Engine::TextAnchor::MiddleLeft)
        ->text = title;
    multiplier = Label(scene, "Multiplier", panel, {0.0f, 0.0f}, {22, 6}, {260, 70}, UiTheme::kScoreSize, UiTheme::kAccent,
                       Engine::TextAnchor::MiddleLeft);
    return panel->GetComponent<Engine::RectTransform>();
}

void BuildWorldCanvas(Engine::Scene& scene, GameplayInterface& hud, InfoLabelsController& labels) {
    // Floats above the car; the HUD parents it to the car at the start line.
    Engine::Canvas* canvas = UiTheme::MakeCanvas(scene, "World Space Canvas", 0);
    canvas->renderMode = Engine::RenderMode::WorldSpace;
    // At 0.01 units per pixel, 800 by 400 pixels make a canvas of 8 by 4 world units.
    canvas->worldSize = {800, 400};
    canvas->worldUnitsPerPixel = 0.01f;
    GameObject* root = canvas->gameObject();

    GameObject* layer = Child(scene, "Labels", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* label = Child(scene, "Label Template", root, {0.5f, 0.5f}, {0, 0}, {520, 76});
    label->AddComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    // A soft shadow keeps the points readable over a bright sky.
    Label(scene, "Shadow", label, {0.5f, 0.5f}, {4, -4}, {520, 76}, 56, {0, 0, 0, 0.55f}, Engine::TextAnchor::MiddleCenter);
    // Created after the shadow so that it draws on top. The two are separate labels, so a new text
    // has to be written to both.
    Label(scene, "Text", label, {0.5f, 0.5f}, {0, 0}, {520, 76}, 56, UiTheme::kText, Engine::TextAnchor::MiddleCenter);
    // The template stays inactive so that the blank original never shows; a copy has to be
    // switched on.
    label->SetActive(false);

    labels.content = layer->GetComponent<Engine::RectTransform>();
    labels.labelTemplate = label;
    // Starts hidden; the HUD gets the transform below and with it the means to place and show the
    // canvas.
    root->SetActive(false);
    hud.worldSpaceCanvas = root->transform();
}

}  // namespace

void BuildRaceHud(Engine::Scene& scene, GameObject* ui, GameplayInterface& hud, InfoLabelsController& labels) {
    GameObject* root = UiTheme::UiObject(scene, "Hud", ui);
    root->GetComponent<Engine::RectTransform>()->Stretch();
    BuildDial(scene, root, hud);
    BuildTopBar(scene, root, hud);
    // The heights stack under the coins: 36 + 84 + a gap of 20 gives 140, then 112 + a gap of 16
    // gives 268. A change to either panel height has to be carried into these numbers.
    hud.widgets.closeCallComboPanel = ComboPanel(scene, root, "CloseCallCombo", "CLOSE CALLS", -140, hud.widgets.closeCallComboText);
    hud.widgets.closePassComboPanel = ComboPanel(scene, root, "ClosePassCombo", "CLOSE PASSES", -268, hud.widgets.closePassComboText);
    // Must equal the x that ComboPanel builds with, or a panel brought in by the HUD would rest
    // off the margin.
    hud.widgets.comboShownX = -kMargin;
    BuildWorldCanvas(scene, hud, labels);
}

}  // namespace Korvane
