// What a template's meshes fill, in the template's own space: for checking models against their colliders.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane::ContentTest {

struct Extent {
    Engine::Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Engine::Vector3 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool Empty() const { return lo.x > hi.x; }
    void Add(Engine::Vector3 p) {
        lo = Engine::Vector3::Min(lo, p);
        hi = Engine::Vector3::Max(hi, p);
    }
};

// Every vertex of every mesh under `object`, placed by its transform; the template root stands at the origin.
inline Extent MeshExtent(const Engine::GameObject* object) {
    Extent extent;
    for (auto* filter : object->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->mesh) continue;
        for (const Engine::Vector3& v : filter->mesh->vertices) extent.Add(filter->transform()->TransformPoint(v));
    }
    return extent;
}

}  // namespace Korvane::ContentTest
