/*
 * Works out how a graphic shows and whether it takes a touch, from its own flags and colours, the
 * canvas groups above it and the RectTransform on its object. It also holds the shared table of
 * inline sprites, which Set replaces as a whole.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

namespace {

std::vector<std::shared_ptr<Sprite>>& Inline() {
    static std::vector<std::shared_ptr<Sprite>> sprites;
    return sprites;
}

}  // namespace

void InlineSprites::Set(std::vector<std::shared_ptr<Sprite>> sprites) { Inline() = std::move(sprites); }

// Returns null for an index outside the table. The pointer does not own the sprite, so it should
// not be kept across a later Set.
const Sprite* InlineSprites::Get(int index) {
    const auto& sprites = Inline();
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)].get() : nullptr;
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= CanvasGroup::AlphaOf(*gameObject());
    return c;
}

bool Graphic::IsDrawn() const { return isActiveAndEnabled() && rectTransform() && canvas() && DrawColor().a > 0.0f; }

bool Graphic::Raycast(Vector2 canvasPoint) const {
    const RectTransform* rt = rectTransform();
    // Alpha plays no part here: a fully faded graphic still catches touches unless a flag stops
    // it.
    return raycastTarget && isActiveAndEnabled() && rt && CanvasGroup::BlocksRaycastsOf(*gameObject()) &&
           rt->ContainsCanvasPoint(canvasPoint);
}

}  // namespace Engine
