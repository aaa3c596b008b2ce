// The six planes of a camera's view volume, for skipping objects that cannot be on screen.
#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"

namespace Engine {

struct Frustum {
    // xyz the unit inward normal, w the offset: a point p is inside when dot(xyz, p) + w >= 0.
    Vector4 planes[6];

    // From a world-to-clip matrix in GL's convention (-w <= x, y, z <= w inside).
    static Frustum FromViewProjection(const Matrix4x4& viewProjection);
    bool IntersectsSphere(Vector3 center, float radius) const;
};

}  // namespace Engine
