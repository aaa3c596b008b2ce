// Put at the end of an animation: switches its own object off once the animation has played out.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class AnimExit final : public Engine::Behaviour {
    ENGINE_COMPONENT(AnimExit)
public:
    void OnAnimEnd();
};

}  // namespace Korvane
