// Flat drawing in window pixels (x right, y down from the top-left) over the finished frame, for the
// passes of the ScreenUi slot: tinted quads and triangles of a texture (or plain colour), and text in the
// renderer's DejaVu fonts. Draws keep their order; the texture or the kind changing starts a new draw.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_pass.h"

namespace Engine {

class Texture;
struct RendererState;

class ScreenPainter {
public:
    // Begins drawing over the window; the renderer must be installed (inside a ScreenUi pass it is).
    explicit ScreenPainter(FrameContext& frame);
    ~ScreenPainter();
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;

    bool Ready() const { return state_ != nullptr; }
    // Corners in order round the quad, with their uv; a null texture draws the plain colour.
    void Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], Color color, const std::shared_ptr<Texture>& texture);
    void Triangle(const Vector2 (&corners)[3], const Vector2 (&uvs)[3], Color color, const std::shared_ptr<Texture>& texture);

    // Glyphs of text in em units (see FontAtlas::Layout); empty without a font.
    std::vector<GlyphQuad> Layout(std::string_view text, bool bold, Vector2& size);
    // Draws laid-out glyphs with the pen's start at `pen` (pixels, on the first baseline), `em` pixels tall.
    void Glyphs(const std::vector<GlyphQuad>& glyphs, Vector2 pen, float em, Color color, bool bold);

    // Sends what is queued; the destructor does it too.
    void Flush();

private:
    struct Kind {
        unsigned texture = 0;
        bool coverage = false;
        bool operator==(const Kind&) const = default;
    };
    void Use(Kind kind);
    RendererState* state_ = nullptr;
    Kind current_{};
    bool any_ = false;
};

}  // namespace Engine
