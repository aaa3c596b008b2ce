// One material slot of the car body that receives the base material and the paint colour.
#pragma once

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane {

struct MaterialCorelation {
    Engine::Ref<Engine::MeshRenderer> renderer;
    int materialIndex = 0;
};

}  // namespace Korvane
