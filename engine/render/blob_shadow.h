// A soft dark oval on the ground under an object, drawn at the qualities that have no shadow map so cars
// still sit on the road.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Engine {

class BlobShadow final : public Component {
    ENGINE_COMPONENT(BlobShadow)
public:
    // Metres across (x) and along (z) the object, centred under it.
    Vector2 size{2, 4.5f};
    // Height of the ground under the object's origin, in its own space.
    float groundOffset = 0.02f;
    float opacity = 0.75f;
};

}  // namespace Engine
