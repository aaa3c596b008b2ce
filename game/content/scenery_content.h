// The scenery beside the road: desert props and effects, city blocks (day and night) and farm blocks as
// templates, and the race scene's terrain and environment generators set up from assets/terrain.json and
// assets/environments.json.
#pragma once

namespace Engine {
class Scene;
}

namespace Korvane {

// Registers "Environment Props/Desert/<prop>", "Environment Props/Effects/<effect>",
// "Environment Props/City Day/Block NN", "Environment Props/City Night/Block NN" and
// "Environment Props/Farm/Block NN". Registering again replaces them. Bad data is logged with what to fix.
void BuildSceneryContent();

// Adds the terrain generator (or sets up the one the scene already has), its city and farm blocks for the
// selected terrain (StaticData::TerrainType) and the environment generator with that terrain's environments.
void AddSceneryToGameScene(Engine::Scene& scene);

}  // namespace Korvane
