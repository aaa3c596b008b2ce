/*
 * Fills a texture's mipmap chain by repeated box filtering on the CPU. UploadMipmapped sends level
 * 0, then feeds each level through HalveTexels to get the next, down to 1x1.
 */
#include "engine/render/gl_mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace Engine {

std::vector<unsigned char> HalveTexels(const unsigned char* texels, int width, int height, int channels) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<unsigned char> out(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(texels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                           static_cast<size_t>(channels) + static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        // Clamping matters when a side is 1: a 4x1 image averages the same row twice and gives
        // 2x1.
        const int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to nearest: texels 0, 0, 1, 1 sum to 2 and give 1, not 0.
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(channels) +
                    static_cast<size_t>(c)] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return out;
}

void UploadMipmapped(GLenum internalFormat, GLenum format, int width, int height, const unsigned char* texels) {
    const int channels = format == GL_RED ? 1 : 4;
    // Rows are tightly packed; the default alignment of 4 would misread one-channel rows 2 or 1
    // texels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    std::vector<unsigned char> level;
    const unsigned char* above = texels;
    for (int lod = 1; width > 1 || height > 1; ++lod) {
        // From the second pass on, above points into level, which is replaced once the new texels
        // are complete.
        level = HalveTexels(above, width, height, channels);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, lod, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                     level.data());
        above = level.data();
    }
}

}  // namespace Engine
