#include "game/hud/info_labels_controller.h"

#include "engine/core/time.h"

namespace Korvane {

void InfoLabelsController::Awake() { instance = this; }

void InfoLabelsController::ShowMessage(const std::string& message, Engine::Vector3 position) {
    labels.push_back({message, position, 0.0f});
    history.push_back(message);
}

void InfoLabelsController::Update() {
    float dt = Engine::Time::deltaTime();
    for (auto& l : labels) l.age += dt;
    std::erase_if(labels, [](const Label& l) { return l.age >= kLabelLifetime; });
}

}  // namespace Korvane
