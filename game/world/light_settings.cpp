/*
 * Colours the directional light and the camera background to suit the current terrain. Start reads
 * the terrain type from the generator and passes it to Apply, which looks up the record, then sets
 * the light and the camera independently, so a missing one does not hold back the other.
 */
#include "game/world/light_settings.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "game/world/terrain_generator.h"

namespace Korvane {

bool LightSettings::Apply(TerrainType type) {
    const int i = static_cast<int>(type);
    // The record is chosen by its place in the list; its own terrainType is not compared. With
    // three records, type 3 is refused and nothing is changed.
    if (i < 0 || i >= static_cast<int>(settings.size())) {
        Engine::Log::Error("LightSettings on \"" + gameObject()->name() + "\": no settings for terrain type " + std::to_string(i) +
                           "; add one record per terrain type in order");
        return false;
    }
    const Settings& s = settings[static_cast<size_t>(i)];
    // Without a light of its own it colours the scene's sun, if the scene has one.
    Engine::Light* light = directionalLight ? directionalLight->GetComponent<Engine::Light>() : Engine::Light::sun();
    if (light)
        light->color = s.directiocalLight;
    else if (directionalLight)
        Engine::Log::Error("LightSettings on \"" + gameObject()->name() + "\": \"" + directionalLight->name() + "\" has no light to colour");
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) camera = Engine::FindObjectOfType<Engine::Camera>();
    if (camera) camera->backgroundColor = s.skybox;
    return true;
}

void LightSettings::Start() {
    if (TerrainGenerator* terrain = TerrainGenerator::Instance()) Apply(terrain->terrainType);
}

}  // namespace Korvane
