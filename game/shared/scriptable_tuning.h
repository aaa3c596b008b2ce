// Tuning items: data assets shared by every car that lists them, so their bought and chosen states
// are shared too and last for the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "game/shared/tuning_interfaces.h"

namespace Korvane {

// The owned, chosen and open flags are independent: buying an item does not open it, and locking
// it leaves it owned and chosen.
class ScriptableTuning : public virtual ITuning {
public:
    TuningId id = TuningId::None;
    std::string _name;
    std::string description;
    int32_t price = 0;
    bool isOpenByDefault = false;
    std::string icon;

    TuningId Id() const override { return id; }
    const std::string& Name() const override { return _name; }
    int32_t Price() const override { return price; }
    const std::string& Icon() const override { return icon; }
    void Own() override { isOwned = true; }
    bool IsOpen() const override { return isOpen; }
    // Only reports the field; isOpen starts false whatever it says and changes through Unlock and
    // Lock.
    bool IsOpenByDefault() const override { return isOpenByDefault; }
    void Unlock() override { isOpen = true; }
    void Lock() override { isOpen = false; }
    bool IsChoosed() const override { return isChoosed; }
    // Affects this item alone, so keeping a single choice among several items is up to the caller.
    void SetChoosed(bool isChoosedValue = true) override { isChoosed = isChoosedValue; }
    const std::string& Description() const { return description; }
    bool IsOwned() const { return isOwned; }
    void SetIsOwned(bool value) { isOwned = value; }
    void UnOwn() { isOwned = false; }

private:
    bool isOwned = false;
    bool isChoosed = false;
    bool isOpen = false;
};

// ITuning is a virtual base on both sides, so there is one copy of it and ScriptableTuning's
// overrides also serve IPaintTuning. Without that the class would stay abstract.
class PaintScriptableTuning : public ScriptableTuning, public virtual IPaintTuning {
public:
    Engine::Color color = Engine::Color::white();
    Engine::Color Color() const override { return color; }
};

class PalettePaintScriptableTuning : public PaintScriptableTuning, public virtual IPaletteTuning {
public:
    // Ignores the inherited color field, so setting it on a palette paint has no effect here.
    Engine::Color Color() const override { return Engine::Color::white(); }
};

// Has no color field: the look is in the material, and white merely answers the Color that
// IPaintTuning demands.
class UniquePaintScriptableTuning : public ScriptableTuning, public virtual IUniquePaintTuning {
public:
    std::shared_ptr<Engine::Material> material;
    Engine::Color Color() const override { return Engine::Color::white(); }
    const std::shared_ptr<Engine::Material>& Material() const override { return material; }
};

class WheelScriptableTuning : public ScriptableTuning, public virtual IWheelTuning {
public:
    Engine::Ref<Engine::GameObject> lqTemplate;
    Engine::Ref<Engine::GameObject> hqTemplate;
    Engine::GameObject* LQTemplate() const override { return lqTemplate.Get(); }
    Engine::GameObject* HQTemplate() const override { return hqTemplate.Get(); }
};

}  // namespace Korvane
