#include "engine/core/world_origin.h"

#include <vector>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Engine::WorldOrigin {
namespace {

Offset total;

// An object the move brings nearer the origin moves with all it holds. A container that the move would
// carry away (a road or terrain root at the origin whose children lie far along the road) stays, and its
// children are considered in its place: moving it would leave their local coordinates large, and the
// precision lost with them.
void MoveNearer(GameObject& go, Vector3 delta) {
    Transform* t = go.transform();
    const Vector3 p = t->position();
    if ((p + delta).SqrMagnitude() < p.SqrMagnitude()) {
        t->SetPosition(p + delta);
        return;
    }
    for (const auto& child : go.children()) MoveNearer(*child, delta);
}

void TellComponents(GameObject& go, Vector3 delta) {
    for (const auto& component : go.components()) component->OnOriginShifted(delta);
    for (const auto& child : go.children()) TellComponents(*child, delta);
}

}  // namespace

Event<Vector3>& Shifted() {
    static Event<Vector3> event;
    return event;
}

Offset Total() { return total; }

void ResetTotal() { total = {}; }

void Shift(Vector3 delta) {
    ENGINE_ASSERT(!Time::inFixedTimeStep(), "WorldOrigin::Shift: shift from Update or later, not inside a physics step");
    std::vector<GameObject*> roots;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
    for (GameObject* root : roots) MoveNearer(*root, delta);
    total.x -= delta.x;
    total.y -= delta.y;
    total.z -= delta.z;
    for (GameObject* root : roots) TellComponents(*root, delta);
    Shifted().Raise(delta);
}

}  // namespace Engine::WorldOrigin
