/*
 * Bakes a font's printable ASCII into a one-channel coverage texture and turns strings into quads
 * that sample it. Load fills both the glyph table and the texture, and Layout then works from the
 * table alone, without GL. Baking measures rows downward in pixels, while the texture and the
 * quads have y up, so the flip in Load and the subtractions in Layout have to change together.
 */
#include "engine/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/render/gl_mipmaps.h"

namespace Engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr float kPixelHeight = 96.0f;
constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;

}  // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "could not open the font " + path;
        return false;
    }
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCharCount);
    if (ttf.empty() || stbtt_BakeFontBitmap(ttf.data(), 0, kPixelHeight, coverage.data(), kAtlasSize, kAtlasSize,
                                            kFirstChar, kCharCount, baked.data()) == 0) {
        error = "could not read the font " + path;
        return false;
    }
    glyphs_.clear();
    for (const stbtt_bakedchar& b : baked) glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
    // Rows are flipped so v runs up, like every other texture of ours.
    std::vector<unsigned char> flipped(coverage.size());
    for (int y = 0; y < kAtlasSize; ++y)
        std::copy_n(&coverage[static_cast<size_t>(y) * kAtlasSize], kAtlasSize,
                    &flipped[static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize]);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The minifying filter below reads mipmaps, so the texture needs its whole chain, not level 0
    // alone.
    UploadMipmapped(GL_R8, GL_RED, kAtlasSize, kAtlasSize, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Glyph metrics stay behind, so Layout still answers after this while Loaded says false.
void FontAtlas::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, Vector2& size) const {
    std::vector<GlyphQuad> quads;
    size = {0, 0};
    if (glyphs_.empty()) return quads;
    const float em = kPixelHeight, atlas = static_cast<float>(kAtlasSize);
    float penX = 0.0f, baseline = 0.0f;
    // Counts from one, so empty text is zero wide but one em high, and a trailing newline adds a
    // line.
    int lines = 1;
    for (char ch : text) {
        if (ch == '\n') {
            size.x = std::max(size.x, penX / em);
            penX = 0.0f;
            baseline -= 1.0f;
            ++lines;
            continue;
        }
        // 'A' (65) gives 33; DEL (127) gives 95, the first index past the table.
        const int index = static_cast<unsigned char>(ch) - kFirstChar;
        if (index < 0 || index >= kCharCount) continue;
        const Baked& g = glyphs_[static_cast<size_t>(index)];
        GlyphQuad q;
        // yoff runs down from the baseline to the glyph's top: with yoff -70 and a box 70 pixels
        // high on the first line, the quad spans 0 to 70/96, about 0.73 em.
        q.min = {(penX + g.xoff) / em, baseline - (g.yoff + static_cast<float>(g.y1 - g.y0)) / em};
        q.max = {(penX + g.xoff + static_cast<float>(g.x1 - g.x0)) / em, baseline - g.yoff / em};
        // The flip swaps the edges: y1, the glyph's lower edge, gives the smaller v.
        q.uvMin = {static_cast<float>(g.x0) / atlas, 1.0f - static_cast<float>(g.y1) / atlas};
        q.uvMax = {static_cast<float>(g.x1) / atlas, 1.0f - static_cast<float>(g.y0) / atlas};
        quads.push_back(q);
        penX += g.xadvance;
    }
    size.x = std::max(size.x, penX / em);
    size.y = static_cast<float>(lines);
    return quads;
}

}  // namespace Engine
