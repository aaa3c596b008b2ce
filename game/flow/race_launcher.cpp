/*
 * Sets up everything a race needs and then loads its scene. LaunchRace runs the steps in a fixed
 * order: PrepareGameContent builds the content, the helpers and the profile, SelectRace writes the
 * choices to StaticData, an optional prepare step may adjust them, and MakeRaceCar copies the
 * chosen car. Each step that can fail puts its reason in error and stops the launch before the
 * race scene is requested.
 */
#include "game/flow/race_launcher.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "game/content/car_content.h"
#include "game/content/road_content.h"
#include "game/content/scenery_content.h"
#include "game/content/traffic_content.h"
#include "game/world/road_scriptable.h"
#include "game/flow/persistent_services.h"
#include "game/shared/static_data.h"
#include "game/garage/cars_collection.h"
#include "game/garage/profile_startup.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"

namespace Korvane {

TerrainType TerrainForRoad(RoadType road) {
    switch (road) {
        case RoadType::Highway: return TerrainType::desert;
        case RoadType::HighwayTwoLanes: return TerrainType::farm;
        case RoadType::SingleLaneTwoLanes: return TerrainType::cityDay;
        case RoadType::HighwayNight: return TerrainType::cityNight;
    }
    // Reached only by a value outside the roads listed above, such as one cast from a stray
    // number.
    return TerrainType::desert;
}

CarController* MakeRaceCar(std::string& error) {
    CarsCollection* catalogue = CarsCollection::Instance();
    // The conditional yields a temporary vector, which the const reference keeps alive to the end
    // of the function.
    const auto& cars = catalogue ? catalogue->Collection() : std::vector<Engine::Ref<CarController>>{};
    if (cars.empty()) {
        error = "the car catalogue is empty";
        return nullptr;
    }
    const int count = static_cast<int>(cars.size());
    // The stored index may not fit the present catalogue: with 5 cars, 9 becomes 4 and -1 becomes
    // 0. The empty check above keeps the upper bound from falling below the lower one.
    const int index = std::clamp(Engine::Settings().GetInt(SettingsKeys::kShowroomIndex, 0), 0, count - 1);
    const CarController* templ = cars[static_cast<size_t>(index)].Get();
    if (!templ) {
        error = "the car catalogue holds a destroyed car";
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(templ->gameObject());
    // The copy is switched on explicitly, whatever state the template is kept in.
    copy->SetActive(true);
    auto* car = copy->GetComponent<CarController>();
    // A car without stats is looked up under an empty id.
    const std::string id = car->Stats() ? car->Stats()->id : std::string();
    car->SetUserData(UserData::FindCarData(id));
    return car;
}

bool PrepareGameContent(std::string& error) {
    // Checked data cannot throw here; a field the check does not know yet must still not crash the start.
    try {
        BuildCarContent();
        BuildRoadContent();
        BuildSceneryContent();
        BuildTrafficContent();
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the designer data could not be built: ") + e.what();
        return false;
    }
    CreateMonoStaticData();
    CreatePersistentServices();
    // Only a missing catalogue stops the start, since there would be no car to copy. With a
    // catalogue in place, a profile error is left out of error and the function returns true.
    if (std::string profileError; !LoadProfileAndCatalogue(profileError)) {
        if (!CarsCollection::Instance()) {
            error = profileError;
            return false;
        }
        // The profile is loaded in memory (its error is logged already); the game can go on with it.
    }
    return true;
}

void SelectRace(GameMode mode, RoadType road) {
    StaticData::SetCurrentGameMode(mode);
    StaticData::SetCurrentRoad(road);
    // As the road picker does; without road data the race runs on the fallback folders.
    if (auto picked = FindRoad(road)) {
        StaticData::SetRoadConfig(picked->Config());
        StaticData::SetRoadSetup(picked->Setup());
        StaticData::TerrainType = picked->TerrainType();
        StaticData::SetCurrentEnvironment(picked->TerrainType());
    } else {
        // Clears the road data so that the previous race's road does not carry over into this one.
        StaticData::SetRoadConfig(nullptr);
        StaticData::SetRoadSetup(nullptr);
        StaticData::TerrainType = TerrainForRoad(road);
    }
}

bool LaunchRace(GameMode mode, RoadType road, std::string& error, const std::function<bool(std::string& error)>& prepare) {
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Dummy));
    if (!PrepareGameContent(error)) return false;
    SelectRace(mode, road);
    // Runs after SelectRace, so it can override the selections, and before MakeRaceCar, so a
    // showroom index it writes decides which car is copied.
    if (prepare && !prepare(error)) return false;
    CarController* car = MakeRaceCar(error);
    if (!car) return false;
    // Carried into the race before its first frame, when the car would keep itself.
    Engine::GameObject::DontDestroyOnLoad(car->gameObject());
    Engine::SceneManager::LoadScene(static_cast<int>(ScenesId::Game));
    return true;
}

}  // namespace Korvane
