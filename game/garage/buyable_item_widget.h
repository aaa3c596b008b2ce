// One entry of a product list (a road, a paint, a wheel set): what a list shows of its product.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace Korvane {

class BuyableItemWidget final : public Engine::Component {
    ENGINE_COMPONENT(BuyableItemWidget)
public:
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::Text> priceLabel;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RawImage> rawIcon;
    Engine::Ref<Engine::Image> icon;
    // Shown while the product is locked, and while it is the chosen one.
    Engine::Ref<Engine::GameObject> lockedStuff;
    Engine::Ref<Engine::GameObject> choosedStuff;

    Engine::Text* NameLabel() const { return nameLabel.Get(); }
    Engine::Text* PriceLabel() const { return priceLabel.Get(); }
    Engine::Button* Button() const { return button.Get(); }
    Engine::RawImage* RawIcon() const { return rawIcon.Get(); }
    Engine::Image* Icon() const { return icon.Get(); }
    Engine::GameObject* LockedStuff() const { return lockedStuff.Get(); }
    Engine::GameObject* ChoosedStuff() const { return choosedStuff.Get(); }
};

}  // namespace Korvane
