// The one look of every screen: the palette, the type sizes, the shared sprites (rounded panel, disc, ring,
// the icon sheet) and builders for the pieces screens are made of. Screens build with these so a panel on
// the results screen and one in the garage are the same panel.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/text_anchor.h"
#include "game/ui/icon_sheet.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
struct Sprite;
}  // namespace Engine

namespace Korvane::UiTheme {

// Palette (sRGB).
inline const Engine::Color kPanel{0x10 / 255.0f, 0x13 / 255.0f, 0x1A / 255.0f, 0.85f};
inline const Engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const Engine::Color kSecondary{0xAA / 255.0f, 0xB2 / 255.0f, 0xC0 / 255.0f, 1.0f};
inline const Engine::Color kCoin{0xFF / 255.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f};
inline const Engine::Color kPositive{0x4C / 255.0f, 0xD9 / 255.0f, 0x64 / 255.0f, 1.0f};
inline const Engine::Color kWarning{0xFF / 255.0f, 0x9F / 255.0f, 0x1C / 255.0f, 1.0f};
inline const Engine::Color kDanger{0xFF / 255.0f, 0x3B / 255.0f, 0x30 / 255.0f, 1.0f};
inline const Engine::Color kAccent{0xFF / 255.0f, 0x5A / 255.0f, 0x1F / 255.0f, 1.0f};
// A dark, lifted surface for secondary buttons and cards on a panel.
inline const Engine::Color kSurface{0x24 / 255.0f, 0x29 / 255.0f, 0x35 / 255.0f, 0.95f};

// Type sizes at the 1920x1080 reference.
inline constexpr float kSpeedSize = 120, kTitleSize = 72, kScoreSize = 64, kLabelSize = 40, kBodySize = 32, kCaptionSize = 24;

// Shared sprites, white so an Image tints them. Made once, on first use.
std::shared_ptr<Engine::Sprite> RoundedRect();  // 9-sliced, 24-unit corners at borderScale 1
std::shared_ptr<Engine::Sprite> Disc();
std::shared_ptr<Engine::Sprite> Ring();       // a 12-unit stroke round a 256-unit circle
std::shared_ptr<Engine::Sprite> Gradient();   // opaque at the bottom, clear at the top
std::shared_ptr<Engine::Sprite> IconSprite(Icon icon);
// A white sprite of a shape given by its signed distance in pixels (negative inside), anti-aliased.
std::shared_ptr<Engine::Sprite> ShapeSprite(std::string name, int width, int height, const std::function<float(float x, float y)>& distance);
// Makes the icon sheet what rich text's <sprite=N> shows (N = the Icon's number). Cheap to call again.
void RegisterInlineIcons();

// An object with a RectTransform under `parent` (anchored at its centre, 100x100 until placed).
Engine::GameObject* UiObject(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent);
// The same, anchored at `anchor` of the parent with its pivot at `pivot`, at `position` and of `size`.
Engine::GameObject* UiObject(Engine::Scene& scene, const std::string& name, Engine::GameObject* parent, Engine::Vector2 anchor,
                             Engine::Vector2 position, Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f});
// A screen-space canvas root with the event system's reference layout.
Engine::Canvas* MakeCanvas(Engine::Scene& scene, const std::string& name, int sortingOrder);

// A rounded panel in `color` filling the object's rectangle.
Engine::Image* AddPanel(Engine::GameObject* go, Engine::Color color = kPanel, float cornerScale = 1.0f);
Engine::Text* AddLabel(Engine::GameObject* go, const std::string& text, float size, bool bold = false,
                       Engine::Color color = kText, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
Engine::Image* AddIcon(Engine::GameObject* go, Icon icon, Engine::Color color = kText);

enum class ButtonStyle {
    Primary,    // accent orange, white bold text: the one action a screen leads to
    Secondary,  // dark surface, white text
    Coin,       // gold, dark text: buying
    Round,      // a disc with an icon only (pause, arrows, settings)
};
// A button at `position` (anchored at `anchor` of the parent) of `size`, with a "Label" text child and,
// when `icon` is given, an "Icon" child left of the text (or centred on a Round button).
Engine::Button* MakeButton(Engine::Scene& scene, Engine::GameObject* parent, const std::string& name, const std::string& label,
                           ButtonStyle style, Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size,
                           Icon icon = Icon::Count);

}  // namespace Korvane::UiTheme
