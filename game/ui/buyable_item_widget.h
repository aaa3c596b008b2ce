// One entry of a product list: name, price, an icon (from a sprite or a texture), the lock shown while
// the product is locked and the mark shown while it is chosen.
#pragma once

#include "engine/core/component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace Engine

namespace Korvane {

class BuyableItemWidget final : public Engine::Behaviour {
    ENGINE_COMPONENT(BuyableItemWidget)
public:
    BuyableItemWidget() = default;
    BuyableItemWidget(const BuyableItemWidget& other) = default;

    Engine::Ref<Engine::Text> nameLabel, priceLabel;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RawImage> rawIcon;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> lockedStuff, choosedStuff;

    Engine::Text* NameLabel() const { return nameLabel.Get(); }
    Engine::Text* PriceLabel() const { return priceLabel.Get(); }
    Engine::Button* Button() const { return button.Get(); }
    Engine::RawImage* RawIcon() const { return rawIcon.Get(); }
    Engine::Image* Icon() const { return icon.Get(); }
    Engine::GameObject* LockedStuff() const { return lockedStuff.Get(); }
    Engine::GameObject* ChoosedStuff() const { return choosedStuff.Get(); }
};

}  // namespace Korvane
