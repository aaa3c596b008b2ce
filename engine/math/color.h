// Linear float colour and its 8-bit form; hue, saturation and value all in [0, 1].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // A warm yellow (#FFEB04), not pure #FFFF00: content was tuned against it.
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr bool operator==(const Color&) const = default;

    // Alpha is interpolated too.
    static Color Lerp(Color from, Color to, float t);
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Alpha is 1. With hdr false the result is clamped to [0, 1]; with hdr a value above 1 brightens past white.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // Max of r, g and b.
    float MaxColorComponent() const;
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline constexpr Color operator*(float s, Color c) { return c * s; }

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Components are clamped to [0, 1] and rounded to the nearest step.
    explicit Color32(Color c);

    constexpr bool operator==(const Color32&) const = default;
    Color ToColor() const;
};

// "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out, either case of hex digit); alpha defaults to opaque.
// On failure out is left as it was.
[[nodiscard]] bool TryParseHexColor(std::string_view text, Color32& out);
[[nodiscard]] bool TryParseHexColor(std::string_view text, Color& out);
// "#RRGGBBAA", or "#RRGGBB" without alpha; upper-case digits.
std::string ToHexString(Color32 c, bool withAlpha = true);

}  // namespace Engine
