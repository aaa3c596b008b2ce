// Mipmap chains worked out on the CPU. A software rasteriser builds a shader for glGenerateMipmap on its
// first call for each texel format, which costs more than a whole start-up frame.
#pragma once

#include <epoxy/gl.h>

#include <vector>

namespace Engine {

// The next level down: each texel the rounded mean of the (up to) 2x2 texels above it.
std::vector<unsigned char> HalveTexels(const unsigned char* texels, int width, int height, int channels);

// Uploads level 0 and every level below it to the bound GL_TEXTURE_2D; `format` is GL_RED or GL_RGBA.
void UploadMipmapped(GLenum internalFormat, GLenum format, int width, int height, const unsigned char* texels);

}  // namespace Engine
