// Paints, unique paints and wheel sets as the car and the customisation screen see them.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/shared/product_interfaces.h"
#include "game/shared/game_types.h"

namespace Engine {
class GameObject;
}

namespace Korvane {

class ITuning : public virtual IBuyableProduct, public virtual IChoosable {
public:
    virtual TuningId Id() const = 0;
};

class IPaintTuning : public virtual ITuning {
public:
    virtual Engine::Color Color() const = 0;
};

// The free-colour paint: its colour comes from the picker or from the car record.
class IPaletteTuning : public virtual IPaintTuning {};

class IUniquePaintTuning : public virtual IPaintTuning {
public:
    virtual const std::shared_ptr<Engine::Material>& Material() const = 0;
};

class IWheelTuning : public virtual ITuning {
public:
    // Templates of the low-detail (with a WheelController) and high-detail wheel models.
    virtual Engine::GameObject* LQTemplate() const = 0;
    virtual Engine::GameObject* HQTemplate() const = 0;
};

}  // namespace Korvane
