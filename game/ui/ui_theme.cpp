/*
 * Paints the shared sprites in code and assembles screen pieces from them. A shape starts as a
 * distance function, becomes alpha in Coverage and is wrapped by WholeSprite, while the icons are
 * cells cut from one sheet texture. The painted shapes are white, so the Image that shows one
 * decides its colour. The builders start from UiObject, whose RectTransform the placing code
 * needs, and MakeButton combines the sprites, panels, icons and labels into one control.
 */
#include "game/ui/ui_theme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/shared/cached_texture.h"
#include "game/shared/paint_mode.h"

namespace Korvane::UiTheme {
namespace {

using Engine::Color32;

// A white texture whose alpha is the coverage of a shape given as a signed distance (negative inside).
std::shared_ptr<Engine::Texture> Coverage(int width, int height, const std::function<float(float, float)>& distance) {
    auto texture = PaintTarget(width, height);
    texture->wrapMode = Engine::TextureWrapMode::Clamp;
    texture->filterMode = Engine::FilterMode::Bilinear;
    texture->mipmaps = false;
    // A blank target is returned unpainted, but with its sampling settings already in place.
    if (texture->isBlank()) return texture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The half moves the sample from the pixel's corner to its centre.
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Alpha falls from full to none across one pixel at the edge: d = -0.5 gives 1, d = 0
            // gives 0.5 (stored as 128) and d = 0.5 gives 0.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    return texture;
}

std::shared_ptr<Engine::Sprite> WholeSprite(std::string name, std::shared_ptr<Engine::Texture> texture) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = std::move(name);
    // The size has to be read before the move below, which leaves `texture` null.
    sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Engine::Texture> IconTexture() {
    return OncePerMode([] {
        return CachedTexture("Icons", "sheet", [] {
            const IconSheet layout = IconSheetLayout();
            auto t = PaintTarget(layout.width, layout.height);
            t->name = "Icons";
            t->wrapMode = Engine::TextureWrapMode::Clamp;
            t->filterMode = Engine::FilterMode::Trilinear;
            // The target needs only the layout, so a blank one returns before the costlier
            // BuildIconSheet runs.
            if (t->isBlank()) return t;
            const IconSheet sheet = BuildIconSheet();
            for (int y = 0; y < sheet.height; ++y)
                for (int x = 0; x < sheet.width; ++x) t->SetPixel(x, y, sheet.At(x, y));
            return t;
        });
    });
}

// Builds one sprite per Icon value in numeric order, so a sprite's position in the vector equals
// its enum number. IconSprite and RegisterInlineIcons both depend on that order.
const std::vector<std::shared_ptr<Engine::Sprite>>& IconSprites() {
    return OncePerMode([] {
        IconSheet cells;  // the sheet's layout only, to find each icon's cell in the texture
        cells.width = IconTexture()->width();
        cells.height = IconTexture()->height();
        std::vector<std::shared_ptr<Engine::Sprite>> out;
        for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
            auto sprite = std::make_shared<Engine::Sprite>();
            sprite->name = "Icon " + std::to_string(i);
            sprite->texture = IconTexture();
            sprite->rect = cells.CellOf(static_cast<Icon>(i));
            out.push_back(std::move(sprite));
        }
        return out;
    });
}

}  // namespace

std::shared_ptr<Engine::Sprite> RoundedRect() {
    return OncePerMode([] {
        constexpr int kSize = 64;
        constexpr float kRadius = 24;
        auto s = WholeSprite("Rounded", Coverage(kSize, kSize, [](float x, float y) {
            // Distance to a rounded square inset by nothing: the corner circles' centres sit kRadius in.
            const float qx = std::max(std::abs(x - kSize * 0.5f) - (kSize * 0.5f - kRadius), 0.0f);
            const float qy = std::max(std::abs(y - kSize * 0.5f) - (kSize * 0.5f - kRadius), 0.0f);
            // At the middle of the right edge (63.5, 32.5) this is 23.5 - 24 = -0.5, still opaque.
            // At the corner pixel (63.5, 63.5) it is about 33.2 - 24 = 9.2, fully clear.
            return std::sqrt(qx * qx + qy * qy) - kRadius;
        }));
        // Two pixels more than the radius keep the whole curve inside the corner slices, which
        // leaves 64 - 2 * 26 = 12 pixels in the middle to stretch.
        s->border = {kRadius + 2, kRadius + 2, kRadius + 2, kRadius + 2};
        return s;
    });
}

std::shared_ptr<Engine::Sprite> Disc() {
    return OncePerMode([] {
        // A radius of 63 in a half-width of 64 leaves room for the soft edge, so the texture's
        // border does not cut it off.
        return WholeSprite("Disc", Coverage(128, 128, [](float x, float y) { return std::hypot(x - 64.0f, y - 64.0f) - 63.0f; }));
    });
}

std::shared_ptr<Engine::Sprite> Ring() {
    return OncePerMode([] {
        return WholeSprite("Ring", Coverage(256, 256, [](float x, float y) {
            // The inner abs is the distance to a circle of radius 121. Taking 6 from it leaves a
            // band from 115 to 127, just inside the half-width of 128.
            return std::abs(std::hypot(x - 128.0f, y - 128.0f) - 121.0f) - 6.0f;
        }));
    });
}

std::shared_ptr<Engine::Sprite> Gradient() {
    return OncePerMode([] {
        auto texture = PaintTarget(4, 64);
        texture->wrapMode = Engine::TextureWrapMode::Clamp;
        texture->filterMode = Engine::FilterMode::Bilinear;
        texture->mipmaps = false;
        // Alpha drops by 4 a row, from 255 at y = 0 to 3 at y = 63, so it stays within a byte.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x)
                texture->SetPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(255 - y * 4)});
        return WholeSprite("Gradient", texture);
    });
}

// Nothing is kept here: each call paints a new texture, so a caller that needs the shape often
// should hold on to the sprite.
std::shared_ptr<Engine::Sprite> ShapeSprite(std::string name, int width, int height, const std::function<float(float, float)>& distance) {
    return WholeSprite(std::move(name), Coverage(width, height, distance));
}

std::shared_ptr<Engine::Sprite> IconSprite(Icon icon) {
    const auto& sprites = IconSprites();
    const int index = static_cast<int>(icon);
    // Icon::Count, which MakeButton uses for "no icon", is one past the last sprite and gives
    // null, as does any other number out of range.
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

void RegisterInlineIcons() { Engine::InlineSprites::Set(IconSprites()); }

Engine::GameObject* UiObject(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, &scene);
    if (parent) go->SetParent(parent, false);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

Engine::GameObject* UiObject(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent, Engine::Vector2 anchor,
                             Engine::Vector2 position, Engine::Vector2 size, Engine::Vector2 pivot) {
    Engine::GameObject* go = UiObject(scene, name, parent);
    auto* rt = go->GetComponent<Engine::RectTransform>();
    rt->AnchorAt(anchor, position, size);
    // Written after AnchorAt, so the caller's pivot is the one that stands.
    rt->pivot = pivot;
    return go;
}

Engine::Canvas* MakeCanvas(Engine::Scene& scene, const std::string& name, int sortingOrder) {
    Engine::GameObject* go = UiObject(scene, name, nullptr);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

Engine::Image* AddPanel(Engine::GameObject* go, Engine::Color color, float cornerScale) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = RoundedRect();
    image->type = Engine::ImageType::Sliced;
    image->borderScale = cornerScale;
    image->color = color;
    return image;
}

Engine::Text* AddLabel(Engine::GameObject* go, const std::string& text, float size, bool bold, Engine::Color color,
                       Engine::TextAnchor alignment) {
    auto* label = go->AddComponent<Engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Engine::Image* AddIcon(Engine::GameObject* go, Icon icon, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = IconSprite(icon);
    image->preserveAspect = true;
    image->color = color;
    // The icon takes no pointer hits of its own, leaving them to the graphic beneath it, such as a
    // button's background.
    image->raycastTarget = false;
    return image;
}

// Picks the fill and ink from the style, builds the background the Button uses as its target
// graphic, then adds the icon and text children. The sizes of both children follow from the
// button's height.
Engine::Button* MakeButton(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, const std::string& label,
                           ButtonStyle style, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size, Icon icon) {
    Engine::GameObject* go = UiObject(scene, name, parent);
    go->GetComponent<Engine::RectTransform>()->AnchorAt(anchor, position, size);
    // These are the Primary colours; the other styles override what differs.
    Engine::Color fill = kAccent, ink = kText;
    switch (style) {
        case ButtonStyle::Primary: break;
        case ButtonStyle::Secondary: fill = kSurface; break;
        case ButtonStyle::Coin: fill = kCoin, ink = Engine::Color{0.10f, 0.08f, 0.04f, 1.0f}; break;
        case ButtonStyle::Round: fill = kPanel; break;
    }
    Engine::Image* background = nullptr;
    if (style == ButtonStyle::Round) {
        background = go->AddComponent<Engine::Image>();
        background->sprite = Disc();
        background->color = fill;
    } else {
        // Low buttons get smaller corners so that the top and bottom ones still fit: a height of
        // 32 gives scale 0.5 and 12-unit corners, while 64 or more keeps the full 24.
        background = AddPanel(go, fill, std::min(1.0f, size.y / 64.0f));
    }
    auto* button = go->AddComponent<Engine::Button>();
    button->targetGraphic = Engine::Ref<Engine::Graphic>(background);

    const bool hasIcon = icon != Icon::Count;
    const float iconSize = style == ButtonStyle::Round ? size.y * 0.56f : size.y * 0.6f;
    if (hasIcon) {
        Engine::GameObject* iconGo = UiObject(scene, "Icon", go);
        auto* rt = iconGo->GetComponent<Engine::RectTransform>();
        if (style == ButtonStyle::Round || label.empty())
            rt->AnchorAt({0.5f, 0.5f}, {0, 0}, {iconSize, iconSize});
        else
            rt->AnchorAt({0, 0.5f}, {size.y * 0.35f, 0}, {iconSize, iconSize});
        // With the pivot on its left edge, the icon starts 0.35 of the height in: at height 100 it
        // covers 35 to 95.
        if (!(style == ButtonStyle::Round || label.empty())) rt->pivot = {0, 0.5f};
        AddIcon(iconGo, icon, ink);
    }
    // Only a Round button without text goes without a "Label" child; the other styles get one even
    // when the text is empty.
    if (style != ButtonStyle::Round || !label.empty()) {
        Engine::GameObject* textGo = UiObject(scene, "Label", go);
        auto* rt = textGo->GetComponent<Engine::RectTransform>();
        // Begins the text area where the icon ends, 35 + 60 = 95 for a height of 100, so the two
        // do not overlap.
        const float inset = hasIcon && !label.empty() ? size.y * 0.35f + iconSize : 0.0f;
        rt->Stretch(inset, 0, 0, 0);
        // A height of 100 gives size 36; below about 67 the caption size holds, and above about
        // 155 the cap of 56 does.
        const float textSize = std::clamp(size.y * 0.36f, kCaptionSize, 56.0f);
        AddLabel(textGo, label, textSize, true, ink);
    }
    return button;
}

}  // namespace Korvane::UiTheme
