// Puts a sprite in front of (or behind) the others drawn in the same pass.
#pragma once

#include "engine/core/component.h"

namespace Korvane {

class ChangeSortingOrder final : public Engine::Behaviour {
    ENGINE_COMPONENT(ChangeSortingOrder)
public:
    int sortingOrder = 8;

    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    void Apply();
};

}  // namespace Korvane
