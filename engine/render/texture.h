// RGBA8 images made by code: pixels live in memory, the renderer uploads them (with their mipmaps) when a
// material that shows them is drawn, and again after Apply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace Engine {

enum class TextureWrapMode { Repeat, Clamp };
// Trilinear blends mipmaps too, so grain far down the road fades instead of shimmering.
enum class FilterMode { Point, Bilinear, Trilinear };
// A blank texture has its size and settings but stores no pixels: it reads as opaque white and ignores
// writes, for runs that never draw it.
enum class TexturePixels { Stored, Blank };

class Texture {
public:
    // Filled with opaque white. Sizes below 1 become 1.
    Texture(int width, int height, TexturePixels storage = TexturePixels::Stored);

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Trilinear;
    bool mipmaps = true;

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the bottom of the image, where uv.y is 0. Out-of-range coordinates wrap or clamp by wrapMode.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Bilinear lookup at uv, wrapped or clamped like the GPU does.
    Color GetPixelBilinear(float u, float v) const;
    bool isBlank() const { return pixels_.empty(); }
    // Empty when blank.
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Sends the pixels and the sampler settings up again on the next draw.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    size_t Index(int x, int y) const;

    int width_, height_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

}  // namespace Engine
