#include "game/hud/info_labels_controller.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "game/scoring/driving_tricks_controller.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void InfoLabelsController::Awake() {
    instance = this;
    startSubscription = CarController::OnStartJudged.Listen([this](bool perfect) {
        if (perfect && Instance() == this) ShowMessage("Perfect start!", {-0.35f, 0.0f, 0.0f});
    });
    trickSubscription = DrivingTricksController::OnTrickScored.Listen([this](const DrivingTricksController::TrickScored& trick) {
        if (Instance() != this) return;
        ShowMessage(trick.perfectShift ? Engine::FormatComposite("Shifting +{0}", trick.points) : "+" + std::to_string(trick.points),
                    trick.position);
    });
}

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
