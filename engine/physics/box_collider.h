/*
 * Box collider described by its full edge lengths, one unit each by default; CreateShape halves
 * them after scaling.
 */
#pragma once

#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
