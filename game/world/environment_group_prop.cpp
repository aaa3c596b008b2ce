/*
 * Decides by chance whether a tile gets a group, then scatters its members around one random
 * vertex of the tile. The result is a list of world positions, empty when there is no group.
 */
#include "game/world/environment_group_prop.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "game/shared/object_pooler.h"
#include "game/world/terrain_tile.h"

namespace Korvane {
namespace {

// Members of a group sit a little lower than its first one, so they sink into the slope.
constexpr float kMemberDrop = -0.3f;

}  // namespace

void GroupProp::Initialize() {
    EnvironmentProp::Initialize();
    for (const std::string& name : supportingTemplates)
        if (const Engine::GameObject* templ = Engine::Resources::Load(kEnvironmentPropsFolder + name)) objectsPool->Add(templ);
}

std::vector<Engine::Vector3> GroupProp::GetPropPositions(const TerrainTile& tile) {
    Engine::Random& random = Engine::Random::Global();
    // The cast drops the fraction: with 2.0, values below 1 become 0, so about half of the tiles
    // stay empty. A larger spawnProbability makes groups more frequent.
    if (static_cast<int>(random.Range(0.0f, spawnProbability)) == 0) return {};
    // Both sizes are possible group sizes.
    const int count = random.Range(groupMinSize, groupMaxSize + 1);
    if (count <= 0) return {};
    std::vector<Engine::Vector3> positions;
    positions.reserve(static_cast<size_t>(count));
    const Engine::Vector3 first = tile.transform()->TransformPoint(tile.GetMeshData().GetRandomVert(distanceFromRoad));
    positions.push_back(first);
    // Integer division, so the radius grows by one for every two members: 4 give 3, 7 give 4 and
    // 10 give 6.
    const float radius = static_cast<float>(count / 2 + 1);
    for (int i = 1; i < count; ++i) {
        const Engine::Vector2 u = random.InsideUnitCircle();
        // Heights come from the first member, not from the terrain under each position.
        positions.push_back(first + Engine::Vector3(radius * u.x, kMemberDrop, radius * u.y));
    }
    return positions;
}

}  // namespace Korvane
