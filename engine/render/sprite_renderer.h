// Flat pictures in the world (signs, icons, glows), sorted by their order, then far to near.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {

class Texture;

class SpriteRenderer final : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    bool enabled = true;
    // Null draws a plain quad in `color`.
    std::shared_ptr<Texture> sprite;
    Color color = Color::white();
    // Metres, in the object's xy plane, centred on it.
    Vector2 size{1, 1};
    // Higher orders draw later, over lower ones; ties go far to near.
    int sortingOrder = 0;
    bool additive = false;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace Engine
