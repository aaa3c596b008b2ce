#include "game/flow/race_exits.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/log.h"
#include "game/flow/loading_controller.h"
#include "game/flow/race_launcher.h"
#include "game/shared/race_state.h"
#include "game/vehicle/car_controller.h"

namespace Korvane {
namespace {

Engine::Ref<Engine::GameObject> heldCar;

}  // namespace

void ReplayRace() {
    // The race again starts as the first did, with a fresh car: one carried over keeps its engine's state
    // and its pedals from the race before, and its replay would not play out the same. The fresh car is
    // held back until the race scene is built, so it takes no step in the race that ends.
    CarController* old = RaceState::CurrentCar();
    std::string error;
    if (CarController* fresh = old ? MakeRaceCar(error) : nullptr) {
        Engine::Object::Destroy(old->gameObject());
        HoldCarForRace(fresh);
    } else if (old) {
        Engine::Log::Warning("The race starts again with its car put back to the start: " + error);
        old->ResetCar();
    }
    // Before the load, which a click from outside a frame makes at once: the new race starts unfrozen.
    Engine::Time::SetTimeScale(1.0f);
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) {
        const std::string name = active->name();
        Engine::SceneManager::LoadScene(name);
    }
}

void HoldCarForRace(CarController* car) {
    car->gameObject()->SetActive(false);
    Engine::GameObject::DontDestroyOnLoad(car->gameObject());
    heldCar = car->gameObject();
}

void ReleaseCarForRace() {
    if (Engine::GameObject* car = heldCar.Get()) car->SetActive(true);
    heldCar = nullptr;
}

void LeaveRaceForGarage() {
    RaceState::OnRaceLeft.Raise();
    if (CarController* car = RaceState::CurrentCar()) Engine::Object::Destroy(car->gameObject());
    LoadingController::Load(ScenesId::Menu, Engine::LoadSceneMode::Single, 0.5f);
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace Korvane
