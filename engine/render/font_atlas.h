// DejaVu Sans glyphs baked into a texture once, for world-space text. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

struct GlyphQuad {
    // In em units (1 = the baked line height), y up, from the pen's start on the first baseline.
    Vector2 min, max;
    Vector2 uvMin, uvMax;
};

class FontAtlas {
public:
    // Bakes the font at `path`; false with a reason when the file is missing or unreadable.
    bool Load(const std::string& path, std::string& error);
    void Release();
    bool Loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    // Glyph quads of `text` (printable ASCII; other bytes are skipped), lines split at '\n'. `size` gets the
    // block's width and height in em.
    std::vector<GlyphQuad> Layout(std::string_view text, Vector2& size) const;

private:
    struct Baked {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    std::vector<Baked> glyphs_;
    GLuint texture_ = 0;
};

}  // namespace Engine
