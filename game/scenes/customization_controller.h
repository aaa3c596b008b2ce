// The customisation screen: the car's paints (with the palette paint's colour picker), unique paints and
// wheel sets. A click previews an item; an open item becomes the car's choice; a locked one offers itself
// for coins. Leaving writes the choices and the bought items into the car's record and saves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/shared/tuning_interfaces.h"

namespace Engine {
class Button;
class GameObject;
class HsvColorPicker;
class Text;
}  // namespace Engine

namespace Korvane {

class CarController;
class IBuyableProduct;

enum class CustomizationState { None = 0, Paint = 1, UniquePaint = 2, Wheels = 3 };

class CustomizationController final : public Engine::Behaviour {
    ENGINE_COMPONENT(CustomizationController)
public:
    CustomizationController() = default;
    CustomizationController(const CustomizationController& other) = default;

    static constexpr const char* kSpecialMaterialName = "#91 Dax Korbel Material";

    static CustomizationController* Instance() { return instance.Get(); }

    // The purchase offer: a panel with its text and confirm button.
    Engine::Ref<Engine::GameObject> confirmPanel;
    Engine::Ref<Engine::Text> confirmDescriptionLabel;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Text> fundsValueText;
    Engine::Ref<Engine::Button> paintButton, uniquePaintButton, wheelsButton;
    Engine::Ref<Engine::GameObject> uniquePaintScrollView, wheelsScrollView;
    Engine::Ref<Engine::HsvColorPicker> colorPicker;
    // The lists' holders, one per tab; an active tab shows its content.
    Engine::Ref<Engine::GameObject> paintTab, uniquePaintTab, wheelsTab;
    Engine::Ref<Engine::GameObject> paintContent, uniquePaintContent, wheelsContent;
    Engine::Ref<Engine::GameObject> tuningElementTemplate;
    Engine::Ref<Engine::GameObject> futureUpgradesPanel;

    CarController* CurrentCar() const { return currentCar.Get(); }
    void SetCurrentCar(CarController* car);
    const std::shared_ptr<Engine::Material>& LastSelectedMaterial() const { return lastSelectedMaterial; }
    void ClearLastSelectedMaterial() { lastSelectedMaterial.reset(); }
    CustomizationState State() const { return state; }
    const std::vector<Engine::Ref<Engine::GameObject>>& TuningWidgets() const { return tuningWidgets; }

    void EnterCustomization(CarController* target);
    void SetCar(CarController* car);
    void ExitCustomization();
    void SetCustomizationState(CustomizationState newState);
    void SetBuyableItem(IBuyableProduct* product, std::function<void()> onSuccesCallback);
    void SetPickerColor(Engine::Color color, bool save);
    void SetMaterial(const std::shared_ptr<Engine::Material>& material);
    void UpdateFundsUI(bool withoutAnimation);
    void FundsWarning();

    // An entry's click, as the entry's button calls it.
    void ClickItem(const std::shared_ptr<ITuning>& item);

    void Awake() override;
    void Start() override;
    // The items' states are looked at once a frame, after everything else has run.
    void LateUpdate() override;

private:
    struct Watched {
        std::shared_ptr<ITuning> item;
        Engine::Ref<Engine::GameObject> lockedStuff, choosedStuff;
        std::optional<bool> open, choosed;
    };

    void ClearLists();
    void FillList(Engine::GameObject* content, const std::vector<std::shared_ptr<ITuning>>& items);
    void Preview(const std::shared_ptr<ITuning>& item);
    void Apply(const std::shared_ptr<ITuning>& item);
    std::vector<std::shared_ptr<ITuning>> ListOf(const std::shared_ptr<ITuning>& item) const;
    void Watch();

    static inline Engine::Ref<CustomizationController> instance;
    Engine::Ref<CarController> currentCar;
    std::shared_ptr<Engine::Material> lastSelectedMaterial;
    std::vector<Engine::Ref<Engine::GameObject>> tuningWidgets;
    std::vector<Watched> watched;
    std::vector<std::shared_ptr<ITuning>> paints, uniquePaints, wheelSets;
    CustomizationState state = CustomizationState::None;
    int soundIndex = -1;
};

}  // namespace Korvane
