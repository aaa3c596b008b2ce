// Short floating labels of the race (trick points, "Perfect start!") that rise and fade on game time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace Korvane {

class InfoLabelsController final : public Engine::Behaviour {
    ENGINE_COMPONENT(InfoLabelsController)
public:
    struct Label {
        std::string message;
        Engine::Vector3 position;
        float age = 0.0f;  // seconds of game time
    };
    static constexpr float kLabelLifetime = 1.5f;

    static InfoLabelsController* Instance() { return instance.Get(); }

    void ShowMessage(const std::string& message) { ShowMessage(message, Engine::Vector3{}); }
    void ShowMessage(const std::string& message, Engine::Vector3 position);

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
    Engine::Subscription startSubscription;
    Engine::Subscription trickSubscription;
    std::vector<Label> labels;
    std::vector<std::string> history;
};

}  // namespace Korvane
