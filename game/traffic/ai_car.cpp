#include "game/traffic/ai_car.h"

#include "engine/core/game_object.h"
#include "game/traffic/ai_cars_controller.h"

namespace Korvane {

void AICar::Destroy() {
    if (auto* spawner = AICarsController::Instance()) spawner->Remove(this);
    gameObject()->SetActive(false);
}

}  // namespace Korvane
