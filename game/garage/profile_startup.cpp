/*
 * Runs catalogue and profile start-up in sequence and writes the error string only when it returns
 * false. A catalogue that already exists is reused, but its list is still loaded again.
 */
#include "game/garage/profile_startup.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/garage/cars_collection.h"
#include "game/profile/user_data.h"

namespace Korvane {

bool LoadProfileAndCatalogue(std::string& error) {
    CarsCollection* catalogue = CarsCollection::Instance();
    if (!catalogue) {
        Engine::Scene* scene = Engine::SceneManager::SceneBeingBuilt();
        if (!scene) scene = Engine::SceneManager::GetActiveScene();
        if (!scene) {
            error = "no scene is loaded to hold the car catalogue";
            return false;
        }
        // Takes the component from AddComponent, because Instance() is filled in only by the
        // catalogue's Awake.
        catalogue = Engine::GameObject::Create("CarsCollection", scene)->AddComponent<CarsCollection>();
    }
    catalogue->LoadData();

    UserData::Initialize();
    if (!UserData::LastSaveError().empty()) {
        error = "the profile could not be saved: " + UserData::LastSaveError();
        return false;
    }
    return true;
}

}  // namespace Korvane
