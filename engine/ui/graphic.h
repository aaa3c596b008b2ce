// What a UI element shows: a tinted sprite, a raw texture or rich text. Every graphic sits on an object with
// a RectTransform under a Canvas, is drawn in hierarchy order (later on top) and, when it is a raycast
// target, catches touches for itself and the objects above it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Texture;
class Canvas;

// A rectangle of a texture, in the texture's pixels (y up), e.g. one icon of a sheet.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    // Sliced images keep these margins (sprite pixels: left, bottom, right, top) unstretched, so rounded
    // corners stay round on a panel of any size.
    Vector4 border{};
};

// The icons rich text shows inline (<sprite=N>); the game registers its sheet at start.
namespace InlineSprites {
void Set(std::vector<std::shared_ptr<Sprite>> sprites);
const Sprite* Get(int index);
}  // namespace InlineSprites

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by the control that owns the graphic (a button's pressed look); multiplies the colour.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on: the nearest one above it.
    Canvas* canvas() const;
    // Its colour and tint with the alpha of the canvas groups above it.
    Color DrawColor() const;
    // Drawn this frame: enabled, on an active object, under a canvas, not faded out entirely.
    bool IsDrawn() const;
    // Catches a touch at this canvas point.
    virtual bool Raycast(Vector2 canvasPoint) const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 starts at the bottom, 1 at the right, 2 at the top, 3 at the left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rectangle, centred.
    bool preserveAspect = false;
    // Sliced: canvas units per sprite pixel of the border (0.5 draws the corners at half size).
    float borderScale = 1.0f;
};

class RawImage final : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in uv (0..1).
    Rect uvRect{0, 0, 1, 1};
};

// A label shown to the player (counters, messages, titles), with rich-text tags (see rich_text.h).
class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    // Canvas units from one line to the next.
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Lines longer than the rectangle break between words.
    bool wrap = true;
    float lineSpacing = 1.0f;
};

}  // namespace Engine
