/*
 * Derives view planes from a matrix and tests spheres against them.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace Engine {

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    // Inside means -w <= x, or w + x >= 0, so row 3 plus row 0 is the plane itself.
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (Vector4& p : f.planes) {
        const float len = p.xyz().Magnitude();
        if (len > 0.0f) p = p * (1.0f / len);
    }
    return f;
}

// A sphere near a corner may pass while outside; one that just touches a plane also passes.
bool Frustum::IntersectsSphere(Vector3 center, float radius) const {
    for (const Vector4& p : planes)
        if (Vector3::Dot(p.xyz(), center) + p.w < -radius) return false;
    return true;
}

}  // namespace Engine
