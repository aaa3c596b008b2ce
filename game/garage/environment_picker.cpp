/*
 * Puts the loading canvas under this object first, so keeping this one object alive keeps the
 * canvas too, and stores the scenery before it asks for the race scene.
 */
#include "game/garage/environment_picker.h"

#include "engine/core/time.h"
#include "game/garage/road_picker.h"
#include "game/shared/static_data.h"

namespace Korvane {

void EnvironmentPicker::ChooseRoad(int environment) {
    if (Engine::GameObject* canvas = loadingCanvas.Get()) {
        canvas->SetParent(gameObject(), false);
        canvas->SetActive(true);
    }
    Engine::GameObject::DontDestroyOnLoad(gameObject());
    StaticData::SetCurrentEnvironment(static_cast<TerrainType>(environment));
    Engine::Time::SetTimeScale(1.0f);
    LoadRaceScene();
}

}  // namespace Korvane
