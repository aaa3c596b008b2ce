/*
 * Builds the touch controls of the race and hands them to GameplayInput: turn buttons, two gear
 * changers, brake and gas. AddControl gives every button the same look, a rim around a pane of
 * glass with an icon, and the other helpers set sizes, places and behaviour. The turn buttons and
 * pedals are HoldButtons that GameplayInput is given to read, while the gear buttons are click
 * buttons that call its StepGear. Both gear changers are built on every call, and nothing is
 * hidden here.
 */
#include "game/scenes/race_controls_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/gameplay_input.h"
#include "game/hud/hold_button.h"
#include "game/hud/touch_gear_lever.h"
#include "game/ui/ui_theme.h"
#include "game/vehicle/gear_changer.h"

namespace Korvane {
namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Vector2 kPedalSize{210.0f, 260.0f};
constexpr Vector2 kTurnSize{220.0f, 180.0f};
constexpr float kTurnGap = 60.0f;
constexpr Vector2 kGearButtonSize{140.0f, 124.0f};
constexpr float kGearGap = 16.0f;
constexpr Vector2 kLeverSize{180.0f, 440.0f};
constexpr Vector2 kLeverMargin{40.0f, 36.0f};
constexpr float kLeverInset = 12.0f;

// Dark glass at rest so the road shows through; lit while held.
const Color kRest{0.05f, 0.06f, 0.09f, 0.5f};
const Color kIcon{1.0f, 1.0f, 1.0f, 0.92f};
const Color kRim{1.0f, 1.0f, 1.0f, 0.28f};
constexpr float kRimWidth = 4.0f;

Engine::RectTransform* RectOf(Engine::GameObject* go) { return go->GetComponent<Engine::RectTransform>(); }

// A rounded glass control with an icon; B is the kind of button it is.
template <class B>
B* AddControl(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Icon icon, Vector2 size, Color lit) {
    // The button sits on the outer object with the rim, and the glass is a child that only shows
    // the state. B can be any component with targetGraphic and the normal, pressed and disabled
    // colours; HoldButton and Engine::Button are the ones used here.
    Engine::GameObject* go = UiTheme::UiObject(scene, name, parent);
    RectOf(go)->sizeDelta = size;
    // A light rim keeps the glass readable on dark asphalt; the glass inside it is what lights up.
    UiTheme::AddPanel(go, kRim, 1.6f);
    Engine::GameObject* fill = UiTheme::UiObject(scene, "Glass", go);
    RectOf(fill)->Stretch(kRimWidth, kRimWidth, kRimWidth, kRimWidth);
    // White, because the button's state colours do the colouring.
    Engine::Image* glass = UiTheme::AddPanel(fill, Color::white(), 1.5f);
    // Leaves the touch to the outer object, where the button is.
    glass->raycastTarget = false;
    auto* button = go->AddComponent<B>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(glass);
    button->normalColor = kRest;
    button->pressedColor = lit;
    // Same glass at 40% of its resting alpha: 0.5 * 0.4 = 0.2.
    button->disabledColor = Color{kRest.r, kRest.g, kRest.b, kRest.a * 0.4f};

    Engine::GameObject* iconGo = UiTheme::UiObject(scene, "Icon", go);
    // Sized from the shorter side so the icon fits wide and tall controls alike: 210 * 0.58 =
    // 121.8 on a pedal, 124 * 0.58 = 71.9 on a stacked gear button.
    const float side = (size.x < size.y ? size.x : size.y) * 0.58f;
    RectOf(iconGo)->AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {side, side});
    UiTheme::AddIcon(iconGo, icon, kIcon);
    return button;
}

// Sets the pedal's size and how far it shrinks under the thumb; it gives it no anchor.
HoldButton* AddPedal(Engine::Scene& scene, Engine::GameObject* parent, const char* name, Icon icon, Color lit) {
    auto* pedal = AddControl<HoldButton>(scene, parent, name, icon, kPedalSize, lit);
    pedal->pressedScale = 0.94f;
    return pedal;
}

// Returns the container, not the buttons, since GameplayInput takes the pair through its parent.
Engine::RectTransform* AddTurnButtons(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* container = UiTheme::UiObject(scene, "Steering", parent);
    // Two buttons and the gap between them: 2 * 220 + 60 = 500. Each button is then pinned to its
    // own end of the container.
    const float width = 2.0f * kTurnSize.x + kTurnGap;
    RectOf(container)->AnchorAt({0.0f, 0.0f}, {20.0f, 36.0f}, {width, kTurnSize.y});
    // The left button first, the right one second: the race input finds them in that order.
    auto* left = AddControl<HoldButton>(scene, container, "Left", Icon::ArrowLeft, kTurnSize, UiTheme::kAccent);
    RectOf(left->gameObject())->AnchorAt({0.0f, 0.5f}, {0.0f, 0.0f}, kTurnSize);
    auto* right = AddControl<HoldButton>(scene, container, "Right", Icon::ArrowRight, kTurnSize, UiTheme::kAccent);
    RectOf(right->gameObject())->AnchorAt({1.0f, 0.5f}, {0.0f, 0.0f}, kTurnSize);
    left->pressedScale = right->pressedScale = 0.94f;
    return RectOf(container);
}

// The gear changer's two buttons, stacked, each one gear from the car's.
void AddGearButtons(Engine::Scene& scene, GearChanger* changer, Vector2 size, float inset) {
    Engine::GameObject* go = changer->gameObject();
    // Each handler gets its own copy of this Ref, so it knows which of the two changers it was
    // built for.
    Engine::Ref<GearChanger> widget(changer);
    for (const bool up : {true, false}) {
        auto* button = AddControl<Engine::Button>(scene, go, up ? "GearUp" : "GearDown", up ? Icon::GearUp : Icon::GearDown, size,
                                                  up ? UiTheme::kPositive : UiTheme::kWarning);
        // The inset moves each button inwards from its edge, which is why its sign flips: down
        // from the top for gear up, up from the bottom for gear down.
        RectOf(button->gameObject())->AnchorAt({0.5f, up ? 1.0f : 0.0f}, {0.0f, up ? -inset : inset}, size);
        button->onClick.Subscribe([widget, up] {
            // GameplayInput is looked up at the press, and a press does nothing if either it or
            // the changer is gone.
            if (auto* input = GameplayInput::Instance(); input && widget) input->StepGear(*widget, up ? 1 : -1);
        });
    }
}

GearChanger* AddButtonsGearChanger(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* go = UiTheme::UiObject(scene, "GearButtons", parent);
    // High enough for both buttons and the gap: 2 * 124 + 16 = 264. The buttons are pinned to the
    // top and bottom edges with no inset, so the gap comes from this height alone.
    RectOf(go)->AnchorAt({0.0f, 0.0f}, {0.0f, 0.0f}, {kGearButtonSize.x, 2.0f * kGearButtonSize.y + kGearGap});
    auto* changer = go->AddComponent<GearChanger>();
    AddGearButtons(scene, changer, kGearButtonSize, 0.0f);
    return changer;
}

// One slot that offers both a lever and two buttons filling its halves. With the slot at 180 by
// 440 and an inset of 12, each half is 180 - 24 = 156 wide and 220 - 24 = 196 high, which leaves
// 12 at the outer edges and 24 between the halves.
GearChanger* AddTouchGearChanger(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* go = UiTheme::UiObject(scene, "GearLever", parent);
    // The left thumb's, in the tilt layout where both pedals sit on the right.
    RectOf(go)->AnchorAt({0.0f, 0.0f}, kLeverMargin, kLeverSize);
    Engine::Image* slot = UiTheme::AddPanel(go, kRest, 1.6f);
    // The slot has to take touches itself, as the lever component sits on this same object.
    slot->raycastTarget = true;
    auto* changer = go->AddComponent<GearChanger>();
    auto* lever = go->AddComponent<TouchGearLever>();
    lever->changer = Engine::Ref<GearChanger>(changer);

    Engine::GameObject* groove = UiTheme::UiObject(scene, "Groove", go);
    RectOf(groove)->AnchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, kLeverSize.y - 60.0f});
    // The groove is only drawn; touches on it go to the slot.
    UiTheme::AddPanel(groove, Color{1.0f, 1.0f, 1.0f, 0.16f}, 0.25f)->raycastTarget = false;
    // The halves sit inside the slot, which frames them like a gate.
    AddGearButtons(scene, changer, {kLeverSize.x - 2.0f * kLeverInset, kLeverSize.y * 0.5f - 2.0f * kLeverInset}, kLeverInset);
    return changer;
}

}  // namespace

// Expects a canvas to build under and fills in the references of `input`, replacing what they
// held. The gear buttons don't use `input`; they find GameplayInput through Instance() when
// pressed.
void BuildRaceControls(Engine::Scene& scene, Engine::GameObject* canvas, GameplayInput& input) {
    Engine::GameObject* controls = UiTheme::UiObject(scene, "Controls", canvas);
    RectOf(controls)->Stretch();
    input.steeringButtonsContainer = Engine::Ref<Engine::RectTransform>(AddTurnButtons(scene, controls));
    input.buttonsGearChanger = Engine::Ref<GearChanger>(AddButtonsGearChanger(scene, controls));
    input.buttonsTouchGearChanger = Engine::Ref<GearChanger>(AddTouchGearChanger(scene, controls));
    input.brakeButton = Engine::Ref<HoldButton>(AddPedal(scene, controls, "Brake", Icon::Brake, UiTheme::kDanger));
    input.gasButton = Engine::Ref<HoldButton>(AddPedal(scene, controls, "Gas", Icon::Gas, UiTheme::kPositive));
}

}  // namespace Korvane
