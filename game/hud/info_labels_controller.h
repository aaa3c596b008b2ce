// Short floating labels of the race (trick points, "Perfect start!") that rise and fade on game time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Korvane {

class InfoLabelsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(InfoLabelsController)
public:
    struct Label {
        std::string message;
        Engine::Vector3 position;
        float age = 0.0f;  // seconds of game time
        // Where it was put in the label layer: at its offset, or a line above a label still standing there.
        Engine::Vector2 placed{};
    };
    // The rise waits 0.2 s and takes 1.2 s; the fade starts at 1 s and takes 0.8 s.
    static constexpr float kRiseDelay = 0.2f, kRiseTime = 1.2f, kRise = 50.0f;
    static constexpr float kFadeDelay = 1.0f, kFadeTime = 0.8f;
    static constexpr float kLabelLifetime = kFadeDelay + kFadeTime;

    static InfoLabelsController* Instance() { return instance.Get(); }

    // An inactive object with a CanvasGroup and Text children ("Text", and a "Shadow" behind it); each label
    // is a copy of it under `content`.
    Engine::Ref<Engine::GameObject> labelTemplate;
    Engine::Ref<Engine::RectTransform> content;
    // Labels that praise the driving itself ("Perfect start!", perfect shifts).
    Engine::Color positiveColor{0.298f, 0.851f, 0.392f, 1.0f};

    void ShowMessage(const std::string& message) { ShowMessage(message, Engine::Vector3{}); }
    // x and y of `position` are the label's offset from its anchor in the label layer.
    void ShowMessage(const std::string& message, Engine::Vector3 position) { Show(message, position, false); }

    const std::vector<Label>& Labels() const { return labels; }
    void OnOriginShifted(Engine::Vector3 delta) override {
        for (Label& label : labels) label.position += delta;
    }
    // Every message shown in this race, in order.
    const std::vector<std::string>& History() const { return history; }

    // Listens to the car's start and to the trick scorer for as long as it lives.
    void Awake() override;
    void Update() override;

private:
    static inline Engine::Ref<InfoLabelsController> instance;
    void Show(const std::string& message, Engine::Vector3 position, bool positive);
    Engine::Vector2 FreePlace(Engine::Vector2 at, Engine::Vector2 size) const;

    Engine::Subscription startSubscription;
    Engine::Subscription trickSubscription;
    std::vector<Label> labels;
    std::vector<std::string> history;
};

}  // namespace Korvane
