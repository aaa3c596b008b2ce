#include "game/flow/race_exits.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/loading_controller.h"
#include "game/shared/race_state.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {

void ReplayRace() {
    if (CarController* car = RaceState::CurrentCar()) car->ResetCar();
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) {
        const std::string name = active->name();
        Engine::SceneManager::LoadScene(name);
    }
    Engine::Time::SetTimeScale(1.0f);
}

void LeaveRaceForGarage() {
    if (CarController* car = RaceState::CurrentCar()) Engine::Object::Destroy(car->gameObject());
    LoadingController::Load(ScenesId::Menu, Engine::LoadSceneMode::Single, 0.5f);
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace Korvane
