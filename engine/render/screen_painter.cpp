/*
 * Queues window-space triangles in the renderer's shared effect batch and sends them with alpha
 * blending. The constructor begins the batch and the destructor flushes and ends it, so a
 * painter's lifetime brackets its draws. Each draw first names its texture and kind, and a change
 * of either sends what the previous kind queued. Without an installed renderer, drawing does
 * nothing.
 */
#include "engine/render/screen_painter.h"

#include <epoxy/gl.h>

#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

Vector3 At(Vector2 p) { return {p.x, p.y, 0.0f}; }

}  // namespace

ScreenPainter::ScreenPainter(FrameContext& frame) : state_(CurrentRendererState()) {
    if (!state_) return;
    // Only this copy gets the pixel projection; the caller's frame keeps its own matrix.
    FrameContext screen = frame;
    // y runs down the window as pointer positions do.
    screen.worldToClip = Matrix4x4::Ortho(0.0f, static_cast<float>(frame.screenWidth), static_cast<float>(frame.screenHeight),
                                          0.0f, -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    state_->effects.Begin(screen, false);
}

ScreenPainter::~ScreenPainter() {
    if (!state_) return;
    Flush();
    state_->effects.End();
    glEnable(GL_DEPTH_TEST);
}

void ScreenPainter::Use(Kind kind) {
    // Before the first draw `current_` is just a default, so `any_` keeps a first draw of that
    // same kind from being skipped here and then ignored by Flush.
    if (any_ && kind == current_) return;
    // The queued triangles belong to the old kind, so they must go out before `current_` changes.
    Flush();
    current_ = kind;
    any_ = true;
}

void ScreenPainter::Flush() {
    if (!state_ || !any_) return;
    state_->effects.Flush(current_.texture, EffectBlend::Alpha, current_.coverage);
}

void ScreenPainter::Quad(const Vector2 (&p)[4], const Vector2 (&uv)[4], Color color, const std::shared_ptr<Texture>& texture) {
    if (!state_) return;
    Use({state_->textures.Get(texture), false});
    state_->effects.Triangle(At(p[0]), At(p[1]), At(p[2]), uv[0], uv[1], uv[2], color);
    // The second triangle shares the diagonal from corner 0 to corner 2.
    state_->effects.Triangle(At(p[0]), At(p[2]), At(p[3]), uv[0], uv[2], uv[3], color);
}

void ScreenPainter::Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], Color color, const std::shared_ptr<Texture>& texture) {
    if (!state_) return;
    Use({state_->textures.Get(texture), false});
    state_->effects.Triangle(At(p[0]), At(p[1]), At(p[2]), uv[0], uv[1], uv[2], color);
}

std::vector<GlyphQuad> ScreenPainter::Layout(std::string_view text, bool bold, Vector2& size) {
    size = {};
    const FontAtlas* font = state_ ? LoadedFont(*state_, bold) : nullptr;
    return font ? font->Layout(text, size) : std::vector<GlyphQuad>{};
}

void ScreenPainter::Glyphs(const std::vector<GlyphQuad>& glyphs, Vector2 pen, float em, Color color, bool bold) {
    const FontAtlas* font = state_ ? LoadedFont(*state_, bold) : nullptr;
    if (!font || glyphs.empty()) return;
    Use({font->texture(), true});
    for (const GlyphQuad& g : glyphs) {
        // Glyph y runs up from the baseline; the window's runs down.
        const Vector2 lo{pen.x + g.min.x * em, pen.y - g.min.y * em}, hi{pen.x + g.max.x * em, pen.y - g.max.y * em};
        // With the pen at y 100 and an em of 20, a glyph top 0.5 above the baseline lands at y 90.
        state_->effects.Quad(At(lo), At({lo.x, hi.y}), At(hi), At({hi.x, lo.y}), color, g.uvMin, g.uvMax);
    }
}

}  // namespace Engine
