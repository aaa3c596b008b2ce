// What a camera sees this frame and in which order: opaque surfaces near to far (cheap on a software
// rasteriser, which skips hidden fragments early), then transparent ones far to near so they blend right.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

struct BoundingSphere {
    Vector3 center;
    float radius = 0.0f;
};

// Centre of the vertices' box and the farthest vertex from it.
BoundingSphere MeshBoundingSphere(const Mesh& mesh);

struct DrawItem {
    // The filter's own pointer: it outlives the frame the list is drawn in.
    const std::shared_ptr<Mesh>* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    BoundingSphere world;
    float viewDepth = 0.0f;
    // A negative scale turns the triangles' winding around.
    bool mirrored = false;
};

struct DrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    int culled = 0;

    void Clear();
};

// The local bounds of a mesh; the renderer answers from its upload cache so vertices are not rescanned.
using MeshBoundsLookup = std::function<BoundingSphere(const std::shared_ptr<Mesh>&)>;

// The material drawn when a renderer has none: plain white, lit.
const Material& DefaultMaterial();

// Walks every loaded scene for enabled MeshRenderers on active objects with a non-empty mesh, drops
// those outside the frustum and sorts the rest.
void BuildDrawList(const Matrix4x4& worldToCamera, const Matrix4x4& projection, const MeshBoundsLookup& bounds,
                   DrawList& out);

}  // namespace Engine
