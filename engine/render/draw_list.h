// What a camera sees this frame and in which order: opaque surfaces near to far (cheap on a software
// rasteriser, which skips hidden fragments early), then transparent ones far to near so they blend right.
// The sun's shadow casters are gathered in the same walk, against the shadow map's own volume.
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
    // The sub-mesh's range of triangle indices.
    int indexStart = 0;
    int indexCount = 0;
    // A negative scale turns the triangles' winding around.
    bool mirrored = false;
};

struct DrawList {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    // Opaque sub-meshes of renderers that cast shadows, inside the shadow volume.
    std::vector<DrawItem> casters;
    // Renderers skipped this frame: outside the view, or beyond the fog and the far plane.
    int culled = 0;

    void Clear();
};

struct DrawListQuery {
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    // Nothing whose bounds start farther than this from the camera is drawn (fog hides it).
    float maxDistance = 1e30f;
    // Where shadow casters count; null gathers none.
    const Frustum* shadowVolume = nullptr;
};

// The local bounds of a mesh; the renderer answers from its upload cache so vertices are not rescanned.
using MeshBoundsLookup = std::function<BoundingSphere(const std::shared_ptr<Mesh>&)>;

// The material drawn when a renderer has none: plain white, lit.
const Material& DefaultMaterial();

// Walks every loaded scene for enabled MeshRenderers on active objects with a non-empty mesh, drops
// those outside the frustum and sorts the rest. Sub-meshes past the last material reuse the last one.
void BuildDrawList(const DrawListQuery& query, const MeshBoundsLookup& bounds, DrawList& out);

}  // namespace Engine
