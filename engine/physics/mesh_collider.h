#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace Engine {

// A triangle mesh for static geometry, or its convex hull, which may also move with a Rigidbody.
// A concave mesh under a Rigidbody is carried along kinematically and never adds mass.
class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    // Three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const;
    const std::vector<int>& indices() const;
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool IsConcave() const override { return !convex_; }

private:
    struct Mesh {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
    };
    // Copies made by Instantiate share the data.
    std::shared_ptr<const Mesh> mesh_;
    bool convex_ = false;
};

}  // namespace Engine
