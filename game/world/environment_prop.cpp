/*
 * Places pooled copies of a prop template on a terrain tile. PlaceOn sets up the pool on first
 * use, asks the virtual GetPropPositions where copies belong, and for each position takes a copy
 * from the pool, sets its transform and records it in the tile's prop list. The pool is kept
 * between tiles, so later calls skip the setup.
 */
#include "game/world/environment_prop.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "game/shared/object_pooler.h"
#include "game/world/terrain_tile.h"

namespace Korvane {

EnvironmentProp::EnvironmentProp() = default;
EnvironmentProp::~EnvironmentProp() = default;
EnvironmentProp::EnvironmentProp(EnvironmentProp&&) noexcept = default;
EnvironmentProp& EnvironmentProp::operator=(EnvironmentProp&&) noexcept = default;

EnvironmentProp::EnvironmentProp(const EnvironmentProp&) = default;
EnvironmentProp& EnvironmentProp::operator=(const EnvironmentProp&) = default;

void EnvironmentProp::Initialize() {
    initialized = true;
    objectsPool = std::make_unique<ObjectPooler>();
    // A missing template is a content error; Load logs it and the kind then places nothing.
    if (const Engine::GameObject* templ = Engine::Resources::Load(kEnvironmentPropsFolder + templateName))
        objectsPool->Add(templ);
}

std::vector<Engine::Vector3> EnvironmentProp::GetPropPositions(const TerrainTile& /*tile*/) {
    return {Engine::Vector3::zero()};
}

void EnvironmentProp::PlaceOn(TerrainTile& tile) {
    if (!isGenerating) return;
    if (!initialized) Initialize();
    Engine::Random& random = Engine::Random::Global();
    for (const Engine::Vector3& position : GetPropPositions(tile)) {
        // A null result ends placement for this tile; copies already placed stay recorded.
        Engine::GameObject* prop = objectsPool->GetAvailableObject();
        if (!prop) return;
        Engine::Transform* t = prop->transform();
        // The offset is added to a world position, so it runs along world axes and a turned tile
        // does not turn it.
        t->SetPosition(position + offset);
        if (randomRotation)
            t->SetRotation(Engine::Quaternion::Euler(0.0f, static_cast<float>(random.Range(0, 360)), 0.0f));
        if (randomScale) {
            const float s = random.Range(1.0f, maxScale);
            t->SetLocalScale({s, s, s});
        }
        tile.Props().emplace_back(prop);
    }
}

}  // namespace Korvane
