// A rectangle of `size`, centred on the collider's offset.
#pragma once

#include "engine/physics2d/collider2d.h"

namespace Engine {

class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    std::unique_ptr<b2Shape> CreateShape(Vector2 center, float angle, Vector2 scale) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace Engine
