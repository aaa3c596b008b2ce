// One roadside environment: its prop kinds and the optional particle effect that runs along the road.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_on_copy.h"
#include "game/world/environment_group_prop.h"
#include "game/world/environment_linear_prop.h"
#include "game/world/environment_prop.h"
#include "game/world/environment_random_prop.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class ObjectPooler;
class TerrainTile;

// What one race has made of a RoadEnvironment; a copy starts afresh.
struct RoadEnvironmentState {
    bool initialized = false;
    std::unique_ptr<ObjectPooler> particlesPool;
    std::vector<EnvironmentProp*> props;
};

class RoadEnvironment : private Engine::ResetOnCopy<RoadEnvironmentState> {
public:
    RoadEnvironment();
    // Copies take the designer's values only; pools and the prop list belong to the race that made them.
    RoadEnvironment(const RoadEnvironment& other);
    RoadEnvironment& operator=(const RoadEnvironment& other);
    RoadEnvironment(RoadEnvironment&&) noexcept;
    RoadEnvironment& operator=(RoadEnvironment&&) noexcept;
    ~RoadEnvironment();

    std::string environmentName;
    // Template with a particle system, or empty.
    Engine::Ref<Engine::GameObject> particleSistem;
    // Keep these fixed once the environment has been used: `Props` points into them.
    std::vector<RandomProp> randomProps;
    std::vector<GroupProp> groupProps;
    std::vector<LinearProp> linearProps;

    bool Initialized() const { return initialized; }
    ObjectPooler* ParticlesPool() const { return particlesPool.get(); }
    // The random props, then the group props, then the linear props.
    const std::vector<EnvironmentProp*>& Props() const { return props; }

    // Once, on first use.
    void Initialize();
    void PlaceProps(TerrainTile& tile);
};

}  // namespace Korvane
