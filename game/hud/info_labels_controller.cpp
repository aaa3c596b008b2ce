/*
 * Turns perfect starts and scored tricks into short labels that rise and fade. Show finds a free
 * place, records the message and then clones the template, whose tweens end by destroying the
 * clone. The records in labels are separate from those clones: Update ages and drops them by time,
 * and FreePlace checks new labels against them.
 */
#include "game/hud/info_labels_controller.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void InfoLabelsController::Awake() {
    instance = this;
    startSubscription = CarController::OnStartJudged.Listen([this](bool perfect) {
        if (perfect && Instance() == this) Show("Perfect start!", {-0.35f, 0.0f, 0.0f}, true);
    });
    trickSubscription = DrivingTricksController::OnTrickScored.Listen([this](const DrivingTricksController::TrickScored& trick) {
        if (Instance() != this) return;
        Show(trick.perfectShift ? Engine::FormatComposite("Shifting +{0}", trick.points) : "+" + std::to_string(trick.points),
             trick.position, trick.perfectShift);
    });
}

// A perfect start and the first shift, or two close calls, come within a moment of each other at nearly the
// same offset: the newer label goes a line above the one still standing there, so both can be read.
Engine::Vector2 InfoLabelsController::FreePlace(Engine::Vector2 at, Engine::Vector2 size) const {
    // Moving above one label can land on another, so the scan repeats until nothing moves. The
    // number of labels caps the passes.
    for (size_t pass = 0; pass < labels.size(); ++pass) {
        bool moved = false;
        for (const Label& other : labels)
            // The one standing there may have risen by up to kRise.
            if (other.age < kFadeDelay && std::abs(other.placed.x - at.x) < size.x && at.y > other.placed.y - size.y &&
                at.y < other.placed.y + size.y + kRise) {
                // With a height of 40 and a rise of 30, a label placed at 0 sends the newcomer to
                // 70. The comparison is strict, so that spot no longer counts as taken.
                at.y = other.placed.y + size.y + kRise;
                moved = true;
            }
        if (!moved) break;
    }
    return at;
}

void InfoLabelsController::Show(const std::string& message, Engine::Vector3 position, bool positive) {
    Engine::GameObject* original = labelTemplate.Get();
    Engine::RectTransform* layer = content.Get();
    const Engine::RectTransform* shape = original ? original->GetComponent<Engine::RectTransform>() : nullptr;
    const Engine::Vector2 at = shape && layer ? FreePlace({position.x, position.y}, shape->sizeDelta) : Engine::Vector2{position.x, position.y};
    // Recorded before the scene check, so the message is kept even without a template or layer.
    // The place was chosen first, so a label never dodges itself.
    labels.push_back({message, position, 0.0f, at});
    history.push_back(message);
    if (!original || !layer) return;

    Engine::GameObject* label = Engine::Instantiate(original, layer->transform());
    auto* rt = label->GetComponent<Engine::RectTransform>();
    auto* group = label->GetComponent<Engine::CanvasGroup>();
    // A clone without both components could not be moved and faded, so it is removed at once.
    if (!rt || !group) {
        Engine::Object::Destroy(label);
        return;
    }
    label->SetActive(true);
    label->transform()->SetLocalRotation(Engine::Quaternion::identity());
    rt->anchoredPosition = at;
    for (Engine::Text* text : label->GetComponentsInChildren<Engine::Text>(true)) {
        text->text = message;
        // The shadow behind the letters keeps its own colour.
        if (positive && text->gameObject()->name() == "Text") text->color = positiveColor;
    }
    Engine::Tweens::Kill(rt);
    Engine::Tweens::Kill(group);
    Engine::UiTweens::AnchorPos(rt, {at.x, at.y + kRise}, kRiseTime).SetDelay(kRiseDelay).SetEase(Engine::Ease::OutExpo);
    // The fade's end is what removes the clone; the reference is checked in case it has gone
    // earlier.
    Engine::UiTweens::Fade(group, 0.0f, kFadeTime).SetDelay(kFadeDelay).SetEase(Engine::Ease::OutExpo).OnComplete([label = Engine::Ref<Engine::GameObject>(label)] {
        if (Engine::GameObject* go = label.Get()) Engine::Object::Destroy(go);
    });
}

void InfoLabelsController::Update() {
    float dt = Engine::Time::deltaTime();
    for (auto& l : labels) l.age += dt;
    // Drops only the record, which frees its place; the clone on screen follows its own tweens.
    std::erase_if(labels, [](const Label& l) { return l.age >= kLabelLifetime; });
}

}  // namespace Korvane
