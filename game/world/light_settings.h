// The sun's colour and the sky for each scenery, picked on the first frame from the race's terrain.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "game/shared/game_types.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class LightSettings final : public Engine::Behaviour {
    ENGINE_COMPONENT(LightSettings)
public:
    struct Settings {
        TerrainType terrainType = TerrainType::desert;
        Engine::Color FOG = Engine::Color::white();
        float fogDensity = 0.0f;
        Engine::Color directiocalLight = Engine::Color::white();
        // The sky overhead: the main camera's background, which the sky pass fades into the horizon.
        Engine::Color skybox = Engine::Color::black();
    };

    // Indexed by the TerrainType value.
    std::vector<Settings> settings;
    // Null takes the scene's sun.
    Engine::Ref<Engine::GameObject> directionalLight;

    // Applies the record of `type`; false (and a logged scene error) when there is none.
    bool Apply(TerrainType type);

    void Start() override;
};

}  // namespace Korvane
