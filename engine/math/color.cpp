/*
 * Converts colours between float channels, hue/saturation/value, bytes and hex text. Float colours
 * reach text through Color32, whose constructor clamps and rounds each channel; parsed text comes
 * back the same way, with the float overload of TryParseHexColor delegating to the byte one. Both
 * HSV directions divide the hue circle into six sectors, so their sector numbering has to stay in
 * step.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Engine {

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

float Color::MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = rgb.MaxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue; leaving here with 0 also avoids dividing by a zero delta below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    // The largest channel picks the base position on the circle (red 0, green 2, blue 4) and the
    // other two shift it by up to one sixth. For (1, 0, 0.5), sixths is -0.5, wrapped to 5.5, so h
    // is about 0.917.
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / delta;
        if (sixths < 0.0f) sixths += 6.0f;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sixths / 6.0f;
    // A tiny negative value plus 6 can round to exactly 6, which would make h 1 instead of 0.
    if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s > 0.0f) {
        float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
        int sector = static_cast<int>(std::floor(sixths));
        float f = sixths - static_cast<float>(sector);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        // Repeat can return exactly 1, which makes sector 6; the modulo sends it back to the red
        // sector.
        switch (sector % 6) {
            case 0: c = {v, t, p, 1.0f}; break;
            case 1: c = {q, v, p, 1.0f}; break;
            case 2: c = {p, v, t, 1.0f}; break;
            case 3: c = {p, q, v, 1.0f}; break;
            case 4: c = {t, p, v, 1.0f}; break;
            default: c = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

namespace {

// Clamping before scaling keeps the result within 0 to 255, so the narrowing cast cannot wrap.
// Halves round to even: 0.5 becomes 127.5, then 128.
std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f)); }

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

bool TryParseHexColor(std::string_view text, Color32& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts opaque and is overwritten only when there are eight digits.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

bool TryParseHexColor(std::string_view text, Color& out) {
    Color32 c;
    if (!TryParseHexColor(text, c)) return false;
    out = c.ToColor();
    return true;
}

std::string ToHexString(Color32 c, bool withAlpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = "#";
    for (std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
        // Seven characters are '#' plus six digits, so the loop stops just before alpha.
        if (!withAlpha && s.size() == 7) break;
        s += kDigits[byte >> 4];
        s += kDigits[byte & 15];
    }
    return s;
}

}  // namespace Engine
