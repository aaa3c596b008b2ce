/*
 * Builds and runs a colour picker whose state is a single Hsv value. Presses and drags reach
 * HsvPickerArea, which turns a canvas point into 0..1 positions and calls one of the picker's Pick
 * methods. These and the colour setters all end in Changed, which stores the value, redraws and
 * then raises the event. Redraw repaints the square only for a new hue, but places both handles
 * each time.
 */
#include "engine/ui/hsv_color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

constexpr int kSquareSize = 64;
constexpr int kHueSize = 128;

std::shared_ptr<Texture> HueStrip() {
    auto texture = std::make_shared<Texture>(1, kHueSize);
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->mipmaps = false;
    // Dividing by kHueSize - 1 puts hue 0 on the first row and exactly 1 on the last, so both ends
    // of the strip are red.
    for (int y = 0; y < kHueSize; ++y)
        texture->SetPixel(0, y, Color32(HsvToRgb({static_cast<float>(y) / (kHueSize - 1), 1.0f, 1.0f})));
    return texture;
}

// A white ring on clear, so a handle reads on any colour under it.
std::shared_ptr<Texture> RingTexture() {
    constexpr int kSize = 32;
    auto texture = std::make_shared<Texture>(kSize, kSize);
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - kSize * 0.5f, y + 0.5f - kSize * 0.5f);
            // Opaque within half a pixel of radius 12 and clear from 1.5 pixels away: a distance
            // of 13 gives alpha 0.5, which smooths both edges of the ring.
            const float a = Mathf::Clamp01(1.5f - std::abs(d - 12.0f));
            texture->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * 255.0f)));
        }
    return texture;
}

// Spans [from, to] of the padded area across, all of it up.
GameObject* Part(GameObject* parent, const char* name, float from, float to, Vector4 padding) {
    GameObject* go = GameObject::Create(name);
    go->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    const Rect area = parent->GetComponent<RectTransform>()->LocalRect();
    const float width = area.width - padding.x - padding.z;
    // Turns fractions into fixed insets using the parent's present width, so the parent needs its
    // RectTransform and size beforehand. With a width of 200, no padding and a span of 0.88 to 1,
    // the left inset is 176 and the right 0, leaving 24.
    rt->Stretch(padding.x + width * from, padding.y, padding.z + width * (1.0f - to), padding.w);
    return go;
}

RectTransform* Handle(GameObject* parent, const std::shared_ptr<Texture>& ring, Vector2 size) {
    GameObject* go = GameObject::Create("Handle");
    go->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->AnchorAt({0.5f, 0.5f}, {0, 0}, size);
    auto* image = go->AddComponent<RawImage>();
    image->texture = ring;
    // The ring hangs over the edge when the handle sits there; as a raycast target it would take
    // touches outside the square or strip.
    image->raycastTarget = false;
    return rt;
}

}  // namespace

Hsv RgbToHsv(Color rgb) {
    const float r = Mathf::Clamp01(rgb.r), g = Mathf::Clamp01(rgb.g), b = Mathf::Clamp01(rgb.b);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float delta = max - min;
    Hsv out{0.0f, max > 0.0f ? delta / max : 0.0f, max};
    // Equal channels leave here with hue 0, before the divisions by delta.
    if (delta <= 0.0f) return out;
    float h;
    // Counts sixths of the wheel, offset by the strongest channel. For (1, 0, 0.5) this is -0.5,
    // then -0.083 after the division by six, which wraps to about 0.917.
    if (max == r)
        h = (g - b) / delta;
    else if (max == g)
        h = 2.0f + (b - r) / delta;
    else
        h = 4.0f + (r - g) / delta;
    h /= 6.0f;
    out.h = h < 0.0f ? h + 1.0f : h;
    return out;
}

Color HsvToRgb(Hsv hsv) {
    const float h = Mathf::Repeat(hsv.h, 1.0f) * 6.0f, s = Mathf::Clamp01(hsv.s), v = Mathf::Clamp01(hsv.v);
    // Capped at 5 so that a product rounded up to 6 still falls in the last sector.
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    // With hue 0.25 and full saturation and value, h is 1.5, so the sector is 1 and f is 0.5; p is
    // 0 and q is 0.5, giving (0.5, 1, 0).
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void HsvColorPicker::Awake() {
    // A copy draws into a square of its own.
    squareTexture_ = std::make_shared<Texture>(kSquareSize, kSquareSize);
    squareTexture_->wrapMode = TextureWrapMode::Clamp;
    squareTexture_->mipmaps = false;
    // No hue is negative, so the Redraw below must paint. A copied picker would otherwise carry
    // over the drawn hue and leave its new square unpainted.
    drawnHue_ = -1.0f;
    if (auto* hue = hueImage.Get(); hue && !hue->texture) hue->texture = HueStrip();
    Redraw();
}

// The other two channels are computed back from the stored HSV, and RgbToHsv clamps the new one to
// 0..1. SetG and SetB work the same way.
void HsvColorPicker::SetR(float value) {
    Color c = CurrentColor();
    c.r = value;
    SetColor(c);
}

void HsvColorPicker::SetG(float value) {
    Color c = CurrentColor();
    c.g = value;
    SetColor(c);
}

void HsvColorPicker::SetB(float value) {
    Color c = CurrentColor();
    c.b = value;
    SetColor(c);
}

void HsvColorPicker::SetColor(Color value) {
    // Black comes back with saturation 0 as well; of the old value only the hue is kept.
    Hsv next = RgbToHsv(value);
    // A grey has no hue of its own: keep the strip where the player left it.
    if (next.s <= 0.0f || next.v <= 0.0f) next.h = hsv_.h;
    Changed(next);
}

void HsvColorPicker::SetHsv(Hsv value) {
    // Clamped rather than wrapped, so hue 1 stays 1 and the handle rests at the top of the strip
    // instead of jumping to the bottom.
    value.h = Mathf::Clamp01(value.h);
    value.s = Mathf::Clamp01(value.s);
    value.v = Mathf::Clamp01(value.v);
    Changed(value);
}

void HsvColorPicker::PickSaturationValue(float s, float v) { SetHsv({hsv_.h, s, v}); }

void HsvColorPicker::PickHue(float h) { SetHsv({h, hsv_.s, hsv_.v}); }

// The value and handles are updated before listeners run, so they read the new state. There is no
// test for an unchanged value, so a listener that calls a setter raises the event again.
void HsvColorPicker::Changed(Hsv value) {
    hsv_ = value;
    Redraw();
    onValueChanged.Raise(CurrentColor());
}

void HsvColorPicker::Redraw() {
    // Skips painting 64 by 64 pixels while only saturation or value moves. Before Awake there is
    // no texture to paint.
    if (squareTexture_ && drawnHue_ != hsv_.h) {
        for (int y = 0; y < kSquareSize; ++y)
            for (int x = 0; x < kSquareSize; ++x)
                squareTexture_->SetPixel(x, y, Color32(HsvToRgb({hsv_.h, x / float(kSquareSize - 1), y / float(kSquareSize - 1)})));
        squareTexture_->Apply();
        drawnHue_ = hsv_.h;
    }
    if (auto* square = saturationValueImage.Get()) square->texture = squareTexture_;
    auto place = [](RectTransform* handle, Vector2 at) {
        if (!handle) return;
        // Putting both anchors at the value makes the position a fraction of the parent, so the
        // handle stays right when the square or strip is resized.
        handle->anchorMin = handle->anchorMax = at;
        handle->anchoredPosition = {0, 0};
    };
    place(saturationValueHandle.Get(), {hsv_.s, hsv_.v});
    place(hueHandle.Get(), {0.5f, hsv_.h});
}

HsvColorPicker* HsvColorPicker::Create(GameObject* root, Vector4 padding) {
    auto* picker = root->AddComponent<HsvColorPicker>();
    const auto ring = RingTexture();
    GameObject* square = Part(root, "SaturationValue", 0.0f, 0.82f, padding);
    picker->saturationValueImage = square->AddComponent<RawImage>();
    auto* squareArea = square->AddComponent<HsvPickerArea>();
    squareArea->picker = picker;
    picker->saturationValueHandle = Handle(square, ring, {44, 44});

    GameObject* hue = Part(root, "Hue", 0.88f, 1.0f, padding);
    picker->hueImage = hue->AddComponent<RawImage>();
    picker->hueImage->texture = HueStrip();
    auto* hueArea = hue->AddComponent<HsvPickerArea>();
    hueArea->part = HsvPickerArea::Part::Hue;
    hueArea->picker = picker;
    picker->hueHandle = Handle(hue, ring, {52, 52});
    return picker;
}

void HsvPickerArea::Pick(const PointerEventData& data) {
    HsvColorPicker* target = picker.Get();
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!target || !rt) return;
    UiMatrix inverse;
    // An element scaled to zero has no inverse, so no position can be worked out and the touch is
    // ignored.
    if (!rt->LocalToCanvas().Inverse(inverse)) return;
    const Rect local = rt->LocalRect();
    if (local.width <= 0 || local.height <= 0) return;
    const Vector2 p = inverse.Apply(data.canvasPosition);
    // Clamping lets a drag that leaves the element go on along its edge. With x = -50 and width
    // 100, a point at 25 gives 0.75 and one at 80 gives 1.
    const float u = Mathf::Clamp01((p.x - local.x) / local.width), v = Mathf::Clamp01((p.y - local.y) / local.height);
    if (part == Part::Hue)
        target->PickHue(v);
    else
        target->PickSaturationValue(u, v);
}

}  // namespace Engine
