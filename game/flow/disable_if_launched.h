// Shows its object on the first visit of its scene in a run of the application only.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class DisableIfLaunched final : public Engine::Behaviour {
    ENGINE_COMPONENT(DisableIfLaunched)
public:
    void Start() override;
};

}  // namespace Korvane
