/*
 * Works in two steps: one registers the roadside templates, the other dresses a race scene with
 * them. The scene step finds blocks and effects by the names the first step registered, so the
 * templates must be built before a race scene is set up. Both steps read the same terrain file.
 * The scene step hands its sections to the terrain generator, to inactive parents holding block
 * copies and to the sky, while a second file supplies the environment generator. Data that is
 * absent falls back to values the components already hold or to defaults given at the call.
 */
#include "game/content/scenery_content.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "game/content/assets_folder.h"
#include "game/content/scenery_parts.h"
#include "game/content/surface_textures.h"
#include "game/shared/static_data.h"
#include "game/world/cubemap_rotation.h"
#include "game/world/environment_generator.h"
#include "game/world/light_settings.h"
#include "game/world/terrain_generator.h"

namespace Korvane {
namespace {

using Scenery::Json;

constexpr const char* kTerrainFile = "terrain.json";
constexpr const char* kEnvironmentsFile = "environments.json";

// Gives an empty object when the data is not an object, the key is absent or its value is of
// another type, so callers can query the result by key without checking it first. The section is
// returned as a copy.
Json Section(const Json& data, const char* key) {
    return data.is_object() && data.contains(key) && data[key].is_object() ? data[key] : Json::object();
}

// Looks for the component on root objects only and takes the first match. A generator nested under
// another object is not found, and a new one is created beside it.
TerrainGenerator* FindOrCreateTerrain(Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* terrain = root->GetComponent<TerrainGenerator>()) return terrain;
    return Engine::GameObject::Create("TerrainGenerator", &scene)->AddComponent<TerrainGenerator>();
}

void SetUpTiles(TerrainGenerator& terrain, const Json& generator) {
    const std::string where = std::string(kTerrainFile) + " generator";
    Engine::Transform* t = terrain.transform();
    // The readers get the generator's present values as fallbacks, so a terrain already in the
    // scene keeps its own settings for keys the file leaves out.
    t->SetLocalPosition(Scenery::ReadVector3(generator, "position", t->localPosition(), where));
    t->SetLocalScale(Scenery::ReadVector3(generator, "scale", t->localScale(), where));
    terrain.meshWidth = Scenery::ReadInt(generator, "meshWidth", terrain.meshWidth, where);
    terrain.meshLength = Scenery::ReadInt(generator, "meshLength", terrain.meshLength, where);
    terrain.drawDistance = Scenery::ReadInt(generator, "drawDistance", terrain.drawDistance, where);
    terrain.heightMultiplyer = Scenery::ReadInt(generator, "heightMultiplyer", terrain.heightMultiplyer, where);
    // Both sizes are replaced together, even when one of them was usable: 50 columns by 2 rows
    // becomes 10 by 10.
    if (terrain.meshWidth < 2 || terrain.meshLength < 3) {
        Engine::Log::Error(where + ": a tile needs at least 2 columns and 3 rows; using 10 x 10");
        terrain.meshWidth = terrain.meshLength = 10;
    }

    const Json noise = Section(generator, "noise");
    const std::string noiseWhere = where + ".noise";
    terrain.scale = Scenery::ReadFloat(noise, "scale", terrain.scale, noiseWhere);
    terrain.octaves = Scenery::ReadInt(noise, "octaves", terrain.octaves, noiseWhere);
    terrain.persistance = Scenery::ReadFloat(noise, "persistance", terrain.persistance, noiseWhere);
    terrain.lacunarity = Scenery::ReadFloat(noise, "lacunarity", terrain.lacunarity, noiseWhere);
    terrain.seed = Scenery::ReadInt(noise, "seed", terrain.seed, noiseWhere);
    // The noise offset has two components but goes through the three-component reader, so z is
    // filled with 0 and dropped again on the next line.
    const Engine::Vector3 offset = Scenery::ReadVector3(noise, "offset", {terrain.offset.x, terrain.offset.y, 0}, noiseWhere);
    terrain.offset = {offset.x, offset.y};

    auto sand = std::make_shared<Engine::Material>();
    sand->name = "Desert Sand";
    sand->color = Scenery::ParseColor(generator.value("sand", std::string("#D6B27A")), where + ".sand");
    sand->smoothness = 0.05f;
    sand->mainTexture = SurfaceTextures::Sand();
    // Terrain texture space is in metres; the ripples repeat every eight.
    sand->mainTextureScale = {1.0f / 8.0f, 1.0f / 8.0f};
    terrain.meshMaterial = sand;
}

// A parent holding copies of every block in `folder`, `spacing` apart along z. Kept inactive: the terrain
// generator shows it when the race's terrain asks for it.
Engine::GameObject* PlaceBlocks(Engine::Scene& scene, const char* name, const std::string& folder, const Json& section,
                                float spacing, bool fill, std::vector<Engine::Ref<Engine::GameObject>>& patches) {
    Engine::GameObject* parent = Engine::GameObject::Create(name, &scene);
    parent->SetActive(false);
    parent->transform()->SetLocalPosition(
        Scenery::ReadVector3(section, "parentPosition", {}, std::string(kTerrainFile) + " " + name));
    // The generator may come from the scene with patches of its own, so the list is emptied even
    // when no block is placed.
    patches.clear();
    // Without fill the parent still exists, just with no children, so the generator gets a city
    // parent and a farm parent whatever the terrain.
    if (!fill) return parent;
    const std::vector<Engine::GameObject*> templates = Engine::Resources::LoadAll(std::string(kEnvironmentPropsFolder) + folder);
    if (templates.empty()) Engine::Log::Error("Scenery: no blocks in \"Environment Props/" + folder + "\"; run BuildSceneryContent first");
    for (size_t i = 0; i < templates.size(); ++i) {
        Engine::GameObject* block = Engine::Instantiate(templates[i], parent->transform());
        // Block 0 sits at the parent's origin and the others follow in load order: a spacing of
        // 100 gives z = 0, 100, 200.
        block->transform()->SetLocalPosition({0, 0, spacing * static_cast<float>(i)});
        patches.emplace_back(block);
    }
    return parent;
}

// The sun's colour and the sky per scenery, and the sky's slow turn.
void AddSkyEffects(Engine::Scene& scene, const Json& terrainData) {
    const std::string where = kTerrainFile;
    Engine::GameObject* sky = Engine::GameObject::Create("Scenery Sky", &scene);
    sky->AddComponent<CubemapRotation>()->rotation =
        Scenery::ReadFloat(Section(terrainData, "sky"), "rotation", 1.0f, where + " sky");
    // Without "lights" no LightSettings component is added. A value that is not a list still adds
    // the component, but with no records.
    if (!terrainData.is_object() || !terrainData.contains("lights")) return;
    auto* lights = sky->AddComponent<LightSettings>();
    const Json& records = terrainData["lights"];
    for (size_t i = 0; records.is_array() && i < records.size(); ++i) {
        const std::string at = where + " lights[" + std::to_string(i) + "]";
        LightSettings::Settings record;
        // The position in the list is the terrain type, so the file's order must follow the enum's
        // numbering: lights[2] belongs to the type whose value is 2. Inserting or removing an
        // entry shifts the ones after it to other terrains.
        record.terrainType = static_cast<TerrainType>(i);
        record.directiocalLight = Scenery::ParseColor(records[i].value("directionalLight", std::string("#FFFFFF")), at + ".directionalLight");
        record.skybox = Scenery::ParseColor(records[i].value("skybox", std::string("#000000")), at + ".skybox");
        lights->settings.push_back(record);
    }
}

}  // namespace

void BuildSceneryContent() {
    Json terrain;
    // A missing file is logged; the blocks then use their built-in look where they can.
    LoadAssetJson(kTerrainFile, terrain);
    // One material set is passed to the desert, city and farm builders. The effects are particle
    // systems without meshes and take none.
    Scenery::MaterialSet materials;
    Scenery::BuildEffects();
    Scenery::BuildDesertProps(materials);
    Scenery::BuildCityBlocks(Section(terrain, "city"), materials);
    Scenery::BuildFarmBlocks(Section(terrain, "farm"), materials);
}

void AddSceneryToGameScene(Engine::Scene& scene) {
    Json terrainData, environmentData;
    LoadAssetJson(kTerrainFile, terrainData);
    LoadAssetJson(kEnvironmentsFile, environmentData);
    // Read once, so the terrain, the blocks, and the environments follow the same selection.
    const TerrainType terrainType = StaticData::TerrainType;

    TerrainGenerator* terrain = FindOrCreateTerrain(scene);
    // Readers that come before the terrain's own initialisation see the scene value.
    terrain->terrainType = terrainType;
    SetUpTiles(*terrain, Section(terrainData, "generator"));

    // Only the blocks this race can show are copied into the scene.
    const Json city = Section(terrainData, "city");
    const bool isCity = terrainType == TerrainType::cityDay || terrainType == TerrainType::cityNight;
    terrain->cityPatchOffset = Scenery::ReadFloat(city, "patchOffset", terrain->cityPatchOffset, std::string(kTerrainFile) + " city");
    // The folder counts only when isCity is true. On other terrains PlaceBlocks returns before
    // loading anything, so the "City Day" picked here has no effect.
    terrain->cityParent = PlaceBlocks(scene, "City", terrainType == TerrainType::cityNight ? "City Night" : "City Day", city,
                                      terrain->cityPatchOffset, isCity, terrain->cityPatches);
    const Json farm = Section(terrainData, "farm");
    // The farm builder reads this same key as its block length, which is what lets copies placed
    // this far apart meet end to end.
    terrain->farmPatchOffset = Scenery::ReadFloat(farm, "patchOffset", terrain->farmPatchOffset, std::string(kTerrainFile) + " farm");
    terrain->farmParent = PlaceBlocks(scene, "Farm", "Farm", farm, terrain->farmPatchOffset, terrainType == TerrainType::farm,
                                      terrain->farmPatches);

    Scenery::EnvironmentSet environments = Scenery::LoadEnvironments(environmentData, terrainType);
    auto* generator = Engine::GameObject::Create("EnvironmentGenerator", &scene)->AddComponent<EnvironmentGenerator>();
    generator->roadEnvironments = std::move(environments.environments);
    // Only the vector was moved out above, so the length range in the same struct is still intact.
    generator->environmentLengthMinMax = environments.lengthMinMax;
    AddSkyEffects(scene, terrainData);
}

}  // namespace Korvane
