// Inside the scenery content: shared materials and the builders of each family of templates.
// Only the scenery content's own files include this; the rest of the game sees scenery_content.h.
#pragma once

#include <map>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include "game/content/template_parts.h"
#include "game/shared/game_types.h"
#include "game/world/environment_road.h"

namespace Engine {
class GameObject;
}

namespace Korvane::Scenery {

using Json = nlohmann::json;
using MaterialPtr = std::shared_ptr<Engine::Material>;

// One material per colour and kind, shared by every template that asks for it.
class MaterialSet {
public:
    MaterialPtr Lit(const std::string& hex, float smoothness = 0.15f);
    // Glows at night: its emission equals its colour.
    MaterialPtr Glowing(const std::string& hex);
    // Lit, with `texture` repeating every `metres` of the scenery mesh's planar texture space.
    MaterialPtr Textured(const std::string& hex, const std::shared_ptr<Engine::Texture>& texture, float metres,
                         float smoothness = 0.15f);

private:
    std::map<std::string, MaterialPtr> cache;
};

// A colour written #RRGGBB; logs the place and falls back to grey when it is not one.
Engine::Color ParseColor(const std::string& hex, const std::string& where);
Engine::Vector3 ReadVector3(const Json& json, const char* key, Engine::Vector3 fallback, const std::string& where);
float ReadFloat(const Json& json, const char* key, float fallback, const std::string& where);
int ReadInt(const Json& json, const char* key, int fallback, const std::string& where);

using TemplateParts::AddMeshPart;
// Registers `templ` under "Environment Props/<path>".
void RegisterProp(const std::string& path, Engine::GameObject* templ);

// "Block 01", "Block 02", ...: the names of city and farm block templates, in order.
std::string BlockName(int index);

// "Environment Props/Desert/..." and "Environment Props/Effects/...".
void BuildDesertProps(MaterialSet& materials);
void BuildEffects();
// "Environment Props/City Day/Block N" and "Environment Props/City Night/Block N" from terrain.json's "city".
void BuildCityBlocks(const Json& city, MaterialSet& materials);
// "Environment Props/Farm/Block N" from terrain.json's "farm".
void BuildFarmBlocks(const Json& farm, MaterialSet& materials);

// The roadside environments environments.json gives for `terrain`, and the range of tiles one lasts.
struct EnvironmentSet {
    std::vector<RoadEnvironment> environments;
    Engine::Vector2 lengthMinMax{3, 6};
};
EnvironmentSet LoadEnvironments(const Json& data, TerrainType terrain);

}  // namespace Korvane::Scenery
