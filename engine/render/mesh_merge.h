// Many small meshes that never move against each other made into one, so they cost one draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/mesh.h"

namespace Engine {

struct MeshMergePart {
    const Mesh* mesh = nullptr;
    // Into the merged mesh's space.
    Matrix4x4 transform = Matrix4x4::identity();
    // A sub-mesh of `mesh`, or -1 for all its triangles.
    int subMesh = -1;
};

// One mesh holding every part's triangles with their vertices moved by the part's transform. Normals turn
// with the inverse transpose, so a stretched part keeps them square to its faces; a mirroring transform
// turns its triangles' winding back; a part without normals gets smooth ones. Colours are kept (white where a part has none) when any part has
// them, uvs likewise (zero). Indices are 32-bit, so the merge may pass 65,535 vertices.
std::shared_ptr<Mesh> MergeMeshes(const std::vector<MeshMergePart>& parts, std::string name);

}  // namespace Engine
