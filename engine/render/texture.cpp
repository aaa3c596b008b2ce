/*
 * Keeps an image's pixels in memory, row by row, and reads or writes them through one index
 * function that applies the wrap mode. Blank textures have no storage, so pixel access tests for
 * that before indexing. Writing a pixel leaves the version unchanged; Apply is what raises it.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

int Wrap(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    // The remainder keeps the sign of i: at size 4, -1 gives -1 and becomes 3.
    const int r = i % size;
    return r < 0 ? r + size : r;
}

}  // namespace

Texture::Texture(int width, int height, TexturePixels storage)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    if (storage == TexturePixels::Stored) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(255, 255, 255, 255));
}

size_t Texture::Index(int x, int y) const {
    return static_cast<size_t>(Wrap(y, height_, wrapMode)) * static_cast<size_t>(width_) +
           static_cast<size_t>(Wrap(x, width_, wrapMode));
}

Color32 Texture::GetPixel(int x, int y) const { return isBlank() ? Color32(255, 255, 255, 255) : pixels_[Index(x, y)]; }

void Texture::SetPixel(int x, int y, Color32 c) {
    if (!isBlank()) pixels_[Index(x, y)] = c;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Texel centres sit at half steps, as in GL.
    const float x = u * static_cast<float>(width_) - 0.5f, y = v * static_cast<float>(height_) - 0.5f;
    // At width 4 and u = 0, x is -0.5, so texel -1 (3 when repeating) and texel 0 blend half and
    // half.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const Color a = GetPixel(x0, y0).ToColor(), b = GetPixel(x0 + 1, y0).ToColor();
    const Color c = GetPixel(x0, y0 + 1).ToColor(), d = GetPixel(x0 + 1, y0 + 1).ToColor();
    return Color::Lerp(Color::Lerp(a, b, tx), Color::Lerp(c, d, tx), ty);
}

}  // namespace Engine
