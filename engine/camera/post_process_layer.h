// Marks a camera for the post-processing pass (bloom, grading); the renderer runs the pass only while
// this component is enabled. Games switch it with SetEnabled.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class PostProcessLayer final : public Behaviour {
    ENGINE_COMPONENT(PostProcessLayer)
public:
    PostProcessLayer() = default;
    PostProcessLayer(const PostProcessLayer& other) = default;

    float bloomIntensity = 0.6f;
    float vignette = 0.25f;
};

}  // namespace Engine
