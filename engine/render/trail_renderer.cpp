/*
 * Ages and drops old points before adding a new one at the end, so the list runs from oldest to
 * newest.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Engine {

void TrailRenderer::Simulate(float dt) {
    if (time > 0.0f) {
        for (TrailPoint& p : points) p.age += dt;
        std::erase_if(points, [this](const TrailPoint& p) { return p.age >= time; });
    }
    const GameObject* go = gameObject();
    // Ageing has already run, so a stopped trail still fades.
    if (!emitting || !go || !go->activeInHierarchy()) return;
    const Vector3 here = transform()->position();
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, 0.0f});
}

}  // namespace Engine
