/*
 * Draws the frame's UI graphics as textured quads, triangles and glyphs through a ScreenPainter.
 * UiPass::Execute stores the screen size, takes the graphics in draw order from EventSystem and
 * hands each to DrawGraphic, which builds a Placement and picks a drawing function by the
 * graphic's type. Those functions lay things out in the element's local units, y up, and turn
 * points into window pixels through Placement::Pixel only at the end, so the same layout code
 * serves screen and world canvases. The screen size has to be set first, because Placement::Scale
 * reads it.
 */
#include "engine/ui/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/screen_painter.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Where DejaVu's first baseline sits under the top of a line, in em.
constexpr float kAscent = 0.78f;
// Both in em. The gap is split evenly round the icon: Tokens reserves 1.08 em for it and DrawText
// starts its box 0.04 em in, so the two must use the same constants.
constexpr float kInlineSpriteEm = 1.0f, kInlineSpriteGap = 0.08f;

// Maps a point of the element's local rectangle to window pixels: straight for a screen canvas, through the
// camera for one standing in the world.
struct Placement {
    UiMatrix toCanvas;
    const Canvas* canvas;
    // Null for a screen canvas; set, it supplies the camera matrix and the window size for the
    // projection.
    const FrameContext* world = nullptr;

    Vector2 Pixel(Vector2 local) const {
        const Vector2 point = toCanvas.Apply(local);
        if (!world) return canvas->CanvasToScreen(point);
        const Vector3 p = canvas->CanvasToWorld(point);
        const Vector4 clip = world->worldToClip * Vector4{p.x, p.y, p.z, 1.0f};
        // Visible tests only the canvas centre, so a corner can still lie at or behind the lens.
        // The floor keeps the division below from hitting zero or flipping the sign there.
        const float w = std::max(clip.w, 1e-4f);
        // Clip space runs from -1 to 1 with y up, window pixels from 0 with y down, hence the
        // flipped sign on y: a clip.y / w of 1 lands on row 0 and -1 on the bottom edge.
        return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(world->screenWidth),
                (0.5f - clip.y / w * 0.5f) * static_cast<float>(world->screenHeight)};
    }
    // Window pixels per canvas unit round a local point (a world canvas shrinks with distance).
    float Scale(Vector2 local) const {
        if (!world) return canvas->ScaleFactor(Screen::size());
        const Vector2 a = Pixel(local), b = Pixel({local.x, local.y + 1.0f});
        return std::hypot(b.x - a.x, b.y - a.y);
    }
    // A world canvas behind the lens, or at it, is not drawn: its projection would fold over the screen.
    bool Visible() const {
        if (!world) return true;
        const Vector2 size = canvas->CanvasSize();
        const Vector3 centre = canvas->CanvasToWorld({size.x * 0.5f, size.y * 0.5f});
        const Vector4 clip = world->worldToClip * Vector4{centre.x, centre.y, centre.z, 1.0f};
        return clip.w > 0.05f;
    }
};

// Turns the sprite's pixel rectangle into texture fractions: a rectangle 32 wide at x 64 in a
// texture 256 wide gives x 0.25 and width 0.125. Without a sprite or a texture of real size it
// answers the full 0 to 1 range, which also avoids dividing by zero.
Rect SpriteUv(const Sprite* sprite) {
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// Corners go round from lower left by upper left and upper right to lower right, and the uvs must
// keep that same order. Each corner is projected on its own, so a rotated element comes out as a
// rotated quad.
void DrawRect(ScreenPainter& painter, const Placement& at, Rect r, Rect uv, Color color, const std::shared_ptr<Texture>& texture) {
    const Vector2 corners[4] = {at.Pixel({r.x, r.y}), at.Pixel({r.x, r.y + r.height}), at.Pixel({r.x + r.width, r.y + r.height}),
                                at.Pixel({r.x + r.width, r.y})};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    painter.Quad(corners, uvs, color, texture);
}

// Where the ray from the centre at `angle` leaves the rectangle.
Vector2 EdgePoint(const Rect& r, float angle) {
    const Vector2 c = r.center();
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Distances along the ray to the vertical and the horizontal sides; the nearer one is where it
    // leaves. A ray almost parallel to a pair of sides gets a huge distance for them, so the other
    // pair wins: at angle 0 in a 100 by 50 rectangle tx is 50, ty is 1e9 and the point lies 50
    // right of the centre.
    const float tx = std::abs(dx) > 1e-6f ? (r.width * 0.5f) / std::abs(dx) : 1e9f;
    const float ty = std::abs(dy) > 1e-6f ? (r.height * 0.5f) / std::abs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// Fills a share of the rectangle with a fan of triangles from its centre. The outer points come
// from EdgePoint, so the fan follows the rectangle's outline rather than a circle.
void DrawRadial(ScreenPainter& painter, const Placement& at, const Image& image, Rect r, Rect uv, Color color) {
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    // With y up, angles grow counter-clockwise, so a clockwise fill sweeps negative: a quarter
    // from the bottom goes from -90 to -180 degrees and covers the lower left.
    const float sweep = 2.0f * kPi * fill * (image.fillClockwise ? -1.0f : 1.0f);
    // 64 steps for a full turn, fewer in proportion, but at least 4: a fill of 0.25 uses 16.
    const int segments = std::max(4, static_cast<int>(std::ceil(64.0f * fill)));
    // Gives a point the uv at the same fraction of the rectangle, so the picture stays still while
    // the fill grows.
    auto uvOf = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    const Vector2 c = r.center();
    Vector2 previous = EdgePoint(r, start);
    for (int i = 1; i <= segments; ++i) {
        const Vector2 next = EdgePoint(r, start + sweep * static_cast<float>(i) / static_cast<float>(segments));
        const Vector2 corners[3] = {at.Pixel(c), at.Pixel(previous), at.Pixel(next)};
        const Vector2 uvs[3] = {uvOf(c), uvOf(previous), uvOf(next)};
        painter.Triangle(corners, uvs, color, image.sprite ? image.sprite->texture : nullptr);
        previous = next;
    }
}

// Nine pieces: corners at their own size, edges stretched along one axis, the centre along both. Margins
// shrink together when the rectangle is smaller than the two borders.
void DrawSliced(ScreenPainter& painter, const Placement& at, const Image& image, Rect r, Rect uv, Color color) {
    // The sprite must not be null here; DrawImage draws a plain rectangle when there is none.
    const Sprite& sprite = *image.sprite;
    const Vector4 b = sprite.border;
    const float scale = std::max(image.borderScale, 0.0f);
    float left = b.x * scale, bottom = b.y * scale, right = b.z * scale, top = b.w * scale;
    // Two margins of 30 in a width of 40 get k = 2/3 and become 20 each, so they meet instead of
    // overlapping. The second test keeps k from dividing by zero.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    // Texture fraction per sprite pixel. The uv cuts below use the unscaled border while the
    // positions use the scaled one, so borderScale changes how large a corner is drawn, not which
    // part of the sprite it shows.
    const float du = sprite.rect.width > 0 ? uv.width / sprite.rect.width : 0, dv = sprite.rect.height > 0 ? uv.height / sprite.rect.height : 0;
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const float us[4] = {uv.x, uv.x + b.x * du, uv.x + uv.width - b.z * du, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + b.y * dv, uv.y + uv.height - b.w * dv, uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A zero border or margins that meet leave an empty row or column, which is skipped.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            DrawRect(painter, at, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color,
                     sprite.texture);
        }
}

void DrawImage(ScreenPainter& painter, const Placement& at, const Image& image, Rect r) {
    const Sprite* sprite = image.sprite.get();
    Rect uv = SpriteUv(sprite);
    const Color color = image.DrawColor();
    // Shrinks the rectangle to the sprite's proportions and centres it: a 2:1 sprite in 100 by 100
    // gets a height of 50, moved up by 25. The height tests guard both divisions.
    if (image.preserveAspect && sprite && sprite->rect.height > 0 && r.height > 0) {
        const float aspect = sprite->rect.width / sprite->rect.height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    const std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
    if (image.type == ImageType::Simple) return DrawRect(painter, at, r, uv, color, texture);
    if (image.type == ImageType::Sliced) {
        // The borders live in the sprite, so without one there is nothing to slice.
        if (!sprite) return DrawRect(painter, at, r, uv, color, texture);
        return DrawSliced(painter, at, image, r, uv, color);
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == FillMethod::Radial360) return DrawRadial(painter, at, image, r, uv, color);
    // A bar: the rectangle and its uv cut along one axis, from the origin's end.
    const bool across = image.fillMethod == FillMethod::Horizontal;
    // Pointers to the cut axis of the rectangle and of its uv, so one loop trims both by the same
    // share and the picture is uncovered, not squeezed.
    float* const start[2] = {across ? &r.x : &r.y, across ? &uv.x : &uv.y};
    float* const length[2] = {across ? &r.width : &r.height, across ? &uv.width : &uv.height};
    for (int i = 0; i < 2; ++i) {
        // The start has to move before the length shrinks, as it needs the full length: 200 wide
        // at fill 0.25 from the far end starts 150 further along and is 50 long.
        if (image.fillOrigin == 1) *start[i] += *length[i] * (1 - fill);
        *length[i] *= fill;
    }
    DrawRect(painter, at, r, uv, color, texture);
}

// The smallest piece that DrawText moves between lines. Its width is in em, so line breaking
// doesn't depend on the pixel scale.
struct Token {
    enum class Kind { Word, Space, Sprite, Break } kind;
    std::string text;
    int sprite = -1;
    Color color;
    bool bold = false;
    float width = 0;  // em
};

std::vector<Token> Tokens(ScreenPainter& painter, const Text& text) {
    std::vector<RichTextRun> runs;
    if (text.richText) {
        runs = ParseRichText(text.text, text.DrawColor(), text.bold);
    } else {
        // Plain text becomes a single run so that the loop below serves both cases; its tags are
        // shown as written.
        RichTextRun run;
        run.text = text.text;
        run.color = text.DrawColor();
        run.bold = text.bold;
        runs.push_back(run);
    }
    std::vector<Token> tokens;
    for (const RichTextRun& run : runs) {
        if (run.kind == RichTextRun::Kind::LineBreak) {
            tokens.push_back({Token::Kind::Break, {}, -1, run.color, run.bold});
            continue;
        }
        if (run.kind == RichTextRun::Kind::Sprite) {
            tokens.push_back({Token::Kind::Sprite, {}, run.sprite, run.color, run.bold, kInlineSpriteEm + kInlineSpriteGap});
            continue;
        }
        // Splits the run into alternating stretches of spaces and non-spaces: "go  now" gives
        // "go", two spaces together, and "now".
        size_t i = 0;
        while (i < run.text.size()) {
            const bool space = run.text[i] == ' ';
            size_t j = i;
            while (j < run.text.size() && (run.text[j] == ' ') == space) ++j;
            Token t{space ? Token::Kind::Space : Token::Kind::Word, run.text.substr(i, j - i), -1, run.color, run.bold};
            Vector2 size;
            // Called for the measured size alone; DrawText lays the word out again when it draws
            // it.
            painter.Layout(t.text, t.bold, size);
            t.width = size.x;
            tokens.push_back(std::move(t));
            i = j;
        }
    }
    return tokens;
}

// Works in two stages: first packs tokens into lines by their em widths, then places the lines by
// the alignment and draws them. The scale is in window pixels per canvas unit.
void DrawText(ScreenPainter& painter, const Placement& at, const Text& text, Rect r, float scale) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const float lineUnits = text.fontSize * text.lineSpacing;
    // The rectangle's width in em, to compare with token widths directly: 240 units at font size
    // 24 hold 10 em.
    const float maxWidthEm = r.width / text.fontSize;
    std::vector<std::vector<Token>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (Token& t : Tokens(painter, text)) {
        if (t.kind == Token::Kind::Break) {
            lines.emplace_back();
            widths.push_back(0.0f);
            continue;
        }
        // Spaces never start a wrap, and neither does the first token of a line, so a word wider
        // than the rectangle stays whole on its own line instead of wrapping forever.
        if (text.wrap && t.kind != Token::Kind::Space && !lines.back().empty() && widths.back() + t.width > maxWidthEm) {
            // Spaces left at the end of a wrapped line would count in its width and push centred
            // or right-aligned words off their place.
            while (!lines.back().empty() && lines.back().back().kind == Token::Kind::Space) {
                widths.back() -= lines.back().back().width;
                lines.back().pop_back();
            }
            lines.emplace_back();
            widths.push_back(0.0f);
        }
        // Later lines drop their leading spaces; the first line keeps them as an indent.
        if (t.kind == Token::Kind::Space && lines.back().empty() && lines.size() > 1) continue;
        widths.back() += t.width;
        lines.back().push_back(std::move(t));
    }
    const int anchor = static_cast<int>(text.alignment);
    // The alignment counts across three columns, then down three rows: 5 gives column 1 and row
    // 0.5, the right edge at middle height. Both serve as the share of free space put before the
    // text.
    const float column = static_cast<float>(anchor % 3) * 0.5f, row = static_cast<float>(anchor / 3) * 0.5f;
    const float blockHeight = lineUnits * static_cast<float>(lines.size());
    // Canvas units inside the rectangle: y up, top line first.
    float top = r.y + r.height - (r.height - blockHeight) * row;
    // Glyphs follow the element's scale as its rectangle does, so a label popping in grows with its button.
    const UiMatrix& m = at.toCanvas;
    // The square root of the determinant is the scale of lengths: a scale of 2 on both axes gives
    // 4 and so 2, while a rotation gives 1. A flattened element gives 0 and is left out by the
    // next line.
    const float em = text.fontSize * scale * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    if (em <= 0.0f) return;
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = r.x + (r.width - widths[i] * text.fontSize) * column;
        const float baseline = top - text.fontSize * kAscent;
        for (const Token& t : lines[i]) {
            if (t.kind == Token::Kind::Word) {
                Vector2 size;
                const auto glyphs = painter.Layout(t.text, t.bold, size);
                // Only the word's starting point on the baseline is projected; the size of its
                // glyphs comes from em.
                painter.Glyphs(glyphs, at.Pixel({x, baseline}), em, t.color, t.bold);
            } else if (t.kind == Token::Kind::Sprite) {
                // An index with no sprite draws nothing, yet x still advances by the token's width
                // below, so the text after it keeps its place.
                if (const Sprite* sprite = InlineSprites::Get(t.sprite)) {
                    // An icon sits on the baseline, as tall as the capitals and a little more.
                    const float size = text.fontSize * kInlineSpriteEm;
                    const Rect box{x + text.fontSize * kInlineSpriteGap * 0.5f, baseline - text.fontSize * 0.18f, size, size};
                    // White keeps the icon's own colours; taking the text's alpha lets it fade
                    // with the label.
                    DrawRect(painter, at, box, SpriteUv(sprite), Color{1, 1, 1, t.color.a}, sprite->texture);
                }
            }
            x += t.width * text.fontSize;
        }
        // Goes down one line even after an empty one, matching blockHeight, which counts every
        // line.
        top -= lineUnits;
    }
}

// A null world means a screen canvas. A graphic of none of the types tested here draws nothing.
void DrawGraphic(ScreenPainter& painter, Graphic& graphic, const FrameContext* world) {
    if (!graphic.IsDrawn()) return;
    const RectTransform* rt = graphic.rectTransform();
    const Placement at{rt->LocalToCanvas(), graphic.canvas(), world};
    if (!at.Visible()) return;
    const Rect r = rt->LocalRect();
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        DrawImage(painter, at, *image, r);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        DrawRect(painter, at, r, raw->uvRect, raw->DrawColor(), raw->texture);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        DrawText(painter, at, *text, r, at.Scale(r.center()));
    }
}

class UiPass final : public RenderPass {
public:
    const char* Name() const override { return "screen UI"; }
    void Execute(FrameContext& frame) override {
        Screen::SetSize(frame.screenWidth, frame.screenHeight);
        // World canvases (labels over the car) first: they belong to the scene, the screen's HUD lies over it.
        const std::vector<Graphic*> world = EventSystem::DrawOrder(RenderMode::WorldSpace);
        const std::vector<Graphic*> screen = EventSystem::DrawOrder();
        // With nothing to draw, no painter is set up for the frame.
        if (world.empty() && screen.empty()) return;
        ScreenPainter painter(frame);
        if (!painter.Ready()) return;
        for (Graphic* graphic : world) DrawGraphic(painter, *graphic, &frame);
        for (Graphic* graphic : screen) DrawGraphic(painter, *graphic, nullptr);
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeUiPass() { return std::make_shared<UiPass>(); }

}  // namespace Engine
