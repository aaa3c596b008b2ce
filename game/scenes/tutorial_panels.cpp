/*
 * Builds the three tutorial panels in code and hands them to a TutorialController. BuildTutorial
 * loads the texts, makes the controller and the canvas root, then calls BuildPanel for gas,
 * perfect start and perfect gear-up in turn. BuildPanel lays out one panel from its texts and a
 * picture drawn with theme sprites, and ties its button to the controller's Next. Missing texts
 * come through as blank strings, so a panel and its button are still built without them.
 */
#include "game/scenes/tutorial_panels.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/content/assets_folder.h"
#include "game/scoring/tutorial_controller.h"
#include "game/ui/fade_animation.h"
#include "game/ui/slide_animation.h"
#include "game/ui/ui_theme.h"

namespace Korvane {
namespace {

constexpr const char* kTextsFile = "tutorial.json";
// Over the HUD and the controls, so the panel takes the touches it covers; the gas pedal stays free.
constexpr int kSortingOrder = 20;
constexpr Engine::Vector2 kPanelSize{1180, 600};
// Width of the picture card; the text column in BuildPanel gives up whatever this gains.
constexpr float kPicture = 440;
// Where the dial's green band lies on its arc, as a share of the arc.
constexpr float kBandFrom = 0.62f, kBandTo = 0.78f;
// Opaque stand-ins for the translucent theme colours: the panel's fade sets every alpha to 1 at its end.
const Engine::Color kCard{0x1B / 255.0f, 0x1F / 255.0f, 0x29 / 255.0f, 1.0f};
const Engine::Color kTrack{0x3A / 255.0f, 0x40 / 255.0f, 0x4E / 255.0f, 1.0f};

Engine::Color Opaque(Engine::Color c) {
    c.a = 1.0f;
    return c;
}

// Texts of one step; empty (with the fault logged once) when the file or the step is unusable.
struct StepTexts {
    std::string title, text, button;
};

// Copies the strings out, so the result does not depend on the JSON document afterwards. Faults
// are handled text by text: a step without a button text still keeps its title.
StepTexts ReadStep(const nlohmann::json* steps, const std::string& stepKey) {
    StepTexts out;
    // No log here: BuildTutorial has already reported a document without 'steps', and it passes
    // the same null for three steps.
    if (!steps) return out;
    const auto it = steps->find(stepKey);
    if (it == steps->end() || !it->is_object()) {
        Engine::Log::Error(std::string("Designer data ") + kTextsFile + " has no step '" + stepKey + "'");
        return out;
    }
    // The first pair is spelled out because bare braces give the compiler no element type to
    // deduce. The pointers aim into out, so a text lands straight in the result.
    for (auto [key, field] : {std::pair{"title", &out.title}, {"text", &out.text}, {"button", &out.button}}) {
        const auto value = it->find(key);
        if (value != it->end() && value->is_string())
            *field = value->get<std::string>();
        else
            Engine::Log::Error(std::string("Designer data ") + kTextsFile + ": step '" + stepKey + "' needs a text '" + key + "'");
    }
    return out;
}

Engine::RectTransform* Place(Engine::GameObject* go, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    auto* rt = go->GetComponent<Engine::RectTransform>();
    rt->AnchorAt(anchor, position, size);
    return rt;
}

// Decoration takes no touches, so a tap on the dial or pedal picture does not stop at these
// images.
Engine::Image* AddSprite(Engine::GameObject* go, std::shared_ptr<Engine::Sprite> sprite, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

void Turn(Engine::GameObject* go, float degrees) { go->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, degrees)); }

// Ring arcs start at the dial's lower left and run clockwise over the top to its lower right (270 degrees).
void AddArc(Engine::Scene& scene, Engine::GameObject* dial, const std::string& name, float from, float to, Engine::Color color) {
    Engine::GameObject* go = UiTheme::UiObject(scene, name, dial);
    go->GetComponent<Engine::RectTransform>()->Stretch();
    Engine::Image* arc = AddSprite(go, UiTheme::Ring(), color);
    arc->type = Engine::ImageType::Filled;
    arc->fillMethod = Engine::FillMethod::Radial360;
    arc->fillOrigin = 0;
    arc->fillClockwise = true;
    // The dial covers three quarters of a circle, hence 0.75. The green band, 0.62 to 0.78, fills
    // 0.12 of the ring, or 43.2 degrees.
    arc->fillAmount = 0.75f * (to - from);
    // The fill begins at the bottom of the ring, and the turn brings that point to the arc's
    // start. From 0 turns it 45 degrees clockwise, to the lower left; from 0.62 turns it 45 +
    // 167.4 = 212.4.
    Turn(go, -(45.0f + 270.0f * from));
}

// The needle points up at rest; a share f of the arc turns it from the lower left.
float NeedleAngle(float f) { return 135.0f - 270.0f * f; }

// Runs on real time: the race is frozen while the tutorial shows.
void Loop(const Engine::Tween& tween) { tween.SetUpdate(true).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine); }

// The revs dial as the HUD draws it, with the needle swinging inside the green band.
void BuildDial(Engine::Scene& scene, Engine::GameObject* parent, Engine::Vector2 position, float size) {
    // Children go in from back to front. The coloured arcs cover parts of the full track, so they
    // have to follow it.
    Engine::GameObject* dial = UiTheme::UiObject(scene, "Dial", parent);
    Place(dial, {0.5f, 0.5f}, position, {size, size});
    AddSprite(dial, UiTheme::Disc(), Opaque(UiTheme::kPanel));
    AddArc(scene, dial, "Revs", 0.0f, 1.0f, kTrack);
    AddArc(scene, dial, "GreenBand", kBandFrom, kBandTo, UiTheme::kPositive);
    AddArc(scene, dial, "Limit", 0.9f, 1.0f, UiTheme::kDanger);

    Engine::GameObject* needle = UiTheme::UiObject(scene, "Needle", dial);
    auto* rt = Place(needle, {0.5f, 0.5f}, {0, 0}, {12, size * 0.42f});
    // With the pivot near its lower end the needle swings its tip instead of spinning about its
    // middle. On a 300 dial it is 126 long and reaches about 116 of the 150 radius.
    rt->pivot = {0.5f, 0.08f};
    UiTheme::AddPanel(needle, UiTheme::kAccent, 0.2f)->raycastTarget = false;
    // The yoyo loop comes back to this angle. Both ends lie 0.02 inside the band: 0.64 gives 135 -
    // 172.8 = -37.8 degrees and 0.76 gives -70.2.
    Turn(needle, NeedleAngle(kBandFrom + 0.02f));
    Loop(Engine::Tweens::LocalRotate(needle->transform(), {0, 0, NeedleAngle(kBandTo - 0.02f)}, 0.7f));

    Engine::GameObject* hub = UiTheme::UiObject(scene, "Hub", dial);
    Place(hub, {0.5f, 0.5f}, {0, 0}, {40, 40});
    AddSprite(hub, UiTheme::Disc(), UiTheme::kText);
}

// A pedal as the race shows it, held down: pressed in, with a pulse round it.
void BuildHeldButton(Engine::Scene& scene, Engine::GameObject* parent, Icon icon, Engine::Vector2 position, float size) {
    // Built before the button, so it lies behind it and shows as a ring. Round the 120 gear pedal
    // it grows from 132 to 165.
    Engine::GameObject* pulse = UiTheme::UiObject(scene, "Pulse", parent);
    Place(pulse, {0.5f, 0.5f}, position, {size * 1.1f, size * 1.1f});
    AddSprite(pulse, UiTheme::Ring(), UiTheme::kAccent);
    Loop(Engine::Tweens::Scale(pulse->transform(), 1.25f, 0.6f));

    Engine::GameObject* button = UiTheme::UiObject(scene, "Held" + std::to_string(static_cast<int>(icon)), parent);
    Place(button, {0.5f, 0.5f}, position, {size, size});
    AddSprite(button, UiTheme::Disc(), UiTheme::kAccent);
    button->transform()->SetLocalScale({0.92f, 0.92f, 1});
    Engine::GameObject* glyph = UiTheme::UiObject(scene, "Icon", button);
    Place(glyph, {0.5f, 0.5f}, {0, 0}, {size * 0.56f, size * 0.56f});
    UiTheme::AddIcon(glyph, icon);
}

void BuildGoLabel(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject* go = UiTheme::UiObject(scene, "Go", parent);
    Place(go, {0.5f, 0.5f}, {0, -150}, {300, 90});
    UiTheme::AddLabel(go, "GO", UiTheme::kScoreSize, true, UiTheme::kPositive);
}

// Picks the drawing for a panel; a new value needs a case in BuildPicture, or its card stays
// empty.
enum class Picture { Gas, PerfectStart, PerfectShift };

void BuildPicture(Engine::Scene& scene, Engine::GameObject* card, Picture picture) {
    switch (picture) {
        case Picture::Gas: BuildHeldButton(scene, card, Icon::Gas, {0, 0}, 200); break;
        case Picture::PerfectStart:
            BuildDial(scene, card, {0, 30}, 300);
            BuildGoLabel(scene, card);
            break;
        case Picture::PerfectShift:
            BuildDial(scene, card, {-55, 40}, 280);
            BuildHeldButton(scene, card, Icon::GearUp, {120, -130}, 120);
            break;
    }
}

// Returns the panel's body, which the controller holds as the step's content. The three panels
// share one hide point, so moving it changes how they all rise.
Engine::GameObject* BuildPanel(Engine::Scene& scene, Engine::GameObject* root, const std::string& name, const StepTexts& texts,
                               Picture picture, int stepNumber, TutorialController* tutorial, Engine::RectTransform* hidePoint) {
    Engine::GameObject* body = UiTheme::UiObject(scene, name, root);
    auto* bodyRect = Place(body, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    UiTheme::AddPanel(body, Opaque(UiTheme::kPanel), 1.5f);

    Engine::GameObject* pictureCard = UiTheme::UiObject(scene, "Picture", body);
    Place(pictureCard, {0, 0.5f}, {40, 0}, {kPicture, kPicture + 40});
    UiTheme::AddPanel(pictureCard, kCard)->raycastTarget = false;
    BuildPicture(scene, pictureCard, picture);

    // Margin, card and gap make 40 + 440 + 50 = 530, which leaves 1180 - 530 - 50 = 600 for the
    // text.
    const float textLeft = 40 + kPicture + 50;
    const float textWidth = kPanelSize.x - textLeft - 50;
    Engine::GameObject* step = UiTheme::UiObject(scene, "Step", body);
    Place(step, {0, 1}, {textLeft, -50}, {textWidth, 40});
    UiTheme::AddLabel(step, std::to_string(stepNumber) + " / 3", UiTheme::kCaptionSize, true, UiTheme::kAccent,
                      Engine::TextAnchor::UpperLeft);
    Engine::GameObject* title = UiTheme::UiObject(scene, "Title", body);
    Place(title, {0, 1}, {textLeft, -92}, {textWidth, 80});
    UiTheme::AddLabel(title, texts.title, 56, true, UiTheme::kText, Engine::TextAnchor::UpperLeft);
    Engine::GameObject* text = UiTheme::UiObject(scene, "Text", body);
    // Ends 190 + 250 = 440 below the top edge. The button starts at 600 - 50 - 96 = 454, so a
    // taller box would run into it.
    Place(text, {0, 1}, {textLeft, -190}, {textWidth, 250});
    UiTheme::AddLabel(text, texts.text, UiTheme::kBodySize, false, UiTheme::kSecondary, Engine::TextAnchor::UpperLeft)
        ->lineSpacing = 1.2f;

    Engine::Button* ok = UiTheme::MakeButton(scene, body, "OkButton", texts.button, UiTheme::ButtonStyle::Primary, {1, 0},
                                             {-50, 50}, {300, 96});
    // The reference is looked up at the click, so a press after the controller is gone does
    // nothing.
    ok->onClick.Subscribe([target = Engine::Ref<TutorialController>(tutorial)] {
        if (auto* t = target.Get()) t->Next();
    });

    // The panel rises in and fades up each time the tutorial shows this step.
    auto* slide = body->AddComponent<SlideAnimation>();
    slide->content = bodyRect;
    slide->hidePoint = hidePoint;
    slide->showDuration = 0.35f;
    slide->showEaseType = Engine::Ease::OutBack;
    // On game time the slide would stand still with the race and the panel would not arrive.
    slide->realTime = true;
    slide->showOnEnable = true;
    auto* fade = body->AddComponent<FadeAnimation>();
    fade->fadeSpeed = 1.0f / 0.3f;
    return body;
}

}  // namespace

// The caller gets a controller with its panels even when the texts fail to load. No panel is
// switched on or off here.
TutorialController* BuildTutorial(Engine::Scene& scene, Engine::GameObject* ui) {
    nlohmann::json document;
    // Points into document, which must stay alive and unchanged until the last ReadStep below.
    // Null means there are no usable texts.
    const nlohmann::json* steps = nullptr;
    if (LoadAssetJson(kTextsFile, document)) {
        if (document.is_object() && document.contains("steps") && document["steps"].is_object())
            steps = &document["steps"];
        else
            Engine::Log::Error(std::string("Designer data ") + kTextsFile + " needs an object 'steps'");
    }

    // The controller stays active while the panels it hides are off.
    auto* tutorial = Engine::GameObject::Create("TutorialController", &scene)->AddComponent<TutorialController>();
    Engine::GameObject* root = UiTheme::UiObject(scene, "Tutorial", ui);
    root->AddComponent<Engine::Canvas>()->sortingOrder = kSortingOrder;
    tutorial->tutorialContent = root;
    // Dims the frozen race; lets touches through to the gas pedal the first step asks for.
    Engine::GameObject* dim = UiTheme::UiObject(scene, "BlackScreen", root);
    // Added to the root before the panels, so it darkens the race and not the panels.
    dim->GetComponent<Engine::RectTransform>()->Stretch();
    auto* dimImage = dim->AddComponent<Engine::Image>();
    dimImage->color = {0, 0, 0, 0.55f};
    dimImage->raycastTarget = false;
    tutorial->blackScreen = dim;
    Engine::GameObject* hidden = UiTheme::UiObject(scene, "HidePoint", root);
    // Lies 160 below the panels' resting place, so a panel travels that far upward.
    auto* hidePoint = Place(hidden, {0.5f, 0.5f}, {0, -160}, kPanelSize);
    // Key, object name, picture and step number are matched by hand; the total in "1 / 3" is fixed
    // in BuildPanel.
    tutorial->gasStepContent = BuildPanel(scene, root, "GasPanel", ReadStep(steps, "gas"), Picture::Gas, 1, tutorial, hidePoint);
    tutorial->perfectStartStepContent =
        BuildPanel(scene, root, "PerfectStartPanel", ReadStep(steps, "perfectStart"), Picture::PerfectStart, 2, tutorial, hidePoint);
    tutorial->perfectGearUpStepContent =
        BuildPanel(scene, root, "PerfectGearUpPanel", ReadStep(steps, "perfectGearUp"), Picture::PerfectShift, 3, tutorial, hidePoint);
    return tutorial;
}

}  // namespace Korvane
