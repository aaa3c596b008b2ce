// World-space text and sprites, after the effects so labels stay readable over smoke.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/renderer_state.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace Engine {
namespace {

// Index 0 is the regular face and 1 the bold one, the same numbering LoadedFont uses for its
// slots.
constexpr const char* kFontPaths[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

}  // namespace

// Loads a face the first time it is asked for. The tried flag is set before the attempt, so a
// missing font is logged once and later calls return null without touching the disk again.
const FontAtlas* LoadedFont(RendererState& s, bool bold) {
    const int i = bold ? 1 : 0;
    if (!s.fontTried[i]) {
        s.fontTried[i] = true;
        std::string error;
        if (!s.fonts[i].Load(kFontPaths[i], error)) Log::Error("Text: " + error + "; install fonts-dejavu-core");
    }
    return s.fonts[i].Loaded() ? &s.fonts[i] : nullptr;
}

namespace {

// Where the anchor puts the block's corner, as shares of its width and height.
Vector2 AnchorShift(TextAnchor anchor) {
    // Relies on the enum running left to right, then top to bottom. LowerCenter is 7, so column is
    // 7 % 3 * 0.5 = 0.5 and row is 7 / 3 * 0.5 = 1. Reordering the enum would move every block of
    // text.
    const int i = static_cast<int>(anchor);
    const float column = static_cast<float>(i % 3) * 0.5f, row = static_cast<float>(i / 3) * 0.5f;
    return {column, row};
}

Matrix4x4 LocalToWorld(const Transform& t) { return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale()); }

void AddText(EffectBatch& batch, const FontAtlas& font, const TextMesh& text) {
    Vector2 size;
    const auto quads = font.Layout(text.text, size);
    // For MiddleCenter and a block 4 wide and 2 high, left comes to -2 and top to 1 - 0.78 = 0.22.
    const Vector2 shift = AnchorShift(text.anchor);
    // The first baseline sits 0.78 em under the block's top, where DejaVu's ascent puts it.
    const float left = -shift.x * size.x, top = shift.y * size.y - 0.78f;
    const Matrix4x4 m = LocalToWorld(*text.transform());
    const float k = text.characterSize;
    for (const GlyphQuad& q : quads) {
        // The anchor offset is added before scaling, so the anchor point stays on the object's
        // origin whatever the character size.
        auto at = [&](float x, float y) { return m.MultiplyPoint3x4({(left + x) * k, (top + y) * k, 0.0f}); };
        batch.Quad(at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y), at(q.max.x, q.min.y), text.color,
                   q.uvMin, q.uvMax);
    }
}

// Depth-tested text goes first and always-on-top text last, so the latter covers the former. Each
// round is split by weight because a flush can bind only one font texture.
void DrawTexts(RendererState& s) {
    for (bool onTop : {false, true}) {
        if (onTop) glDisable(GL_DEPTH_TEST);
        for (bool bold : {false, true}) {
            const FontAtlas* font = nullptr;
            for (TextMesh* text : FindObjectsOfType<TextMesh>()) {
                if (text->text.empty() || text->bold != bold || text->alwaysOnTop != onTop) continue;
                // The font is fetched only when a matching text turns up, so an unused face is
                // never loaded here. If loading fails, font stays null and the flush below is
                // skipped too.
                if (!font && !(font = LoadedFont(s, bold))) break;
                AddText(s.effects, *font, *text);
            }
            if (font) s.effects.Flush(font->texture(), EffectBlend::Alpha, true);
        }
        // Later drawing expects the depth test on again.
        if (onTop) glEnable(GL_DEPTH_TEST);
    }
}

void DrawSprites(RendererState& s, const FrameContext& frame) {
    struct Item {
        SpriteRenderer* sprite;
        float depth;
    };
    std::vector<Item> items;
    for (SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>())
        if (sprite->enabled)
            items.push_back({sprite, frame.worldToCamera.MultiplyPoint3x4(sprite->transform()->position()).z});
    // Sorting order wins over distance, and within one order the larger camera-space z is drawn
    // first. Order 0 at depths 5 and 9 and order 1 at depth 20 come out as 9, 5, 20. The stable
    // sort keeps ties in the order they were found.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder) return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.depth > b.depth;
    });
    GLuint bound = 0;
    bool boundAdditive = false;
    for (const Item& item : items) {
        const SpriteRenderer& r = *item.sprite;
        const GLuint texture = s.textures.Get(r.sprite);
        // Quads already batched belong to the previous texture and blend mode, so they are flushed
        // with those before either changes. Sprites are not grouped by texture, as that would
        // break the sorted order.
        if (!s.effects.Empty() && (texture != bound || r.additive != boundAdditive))
            s.effects.Flush(bound, boundAdditive ? EffectBlend::Additive : EffectBlend::Alpha);
        bound = texture;
        boundAdditive = r.additive;
        const Matrix4x4 m = LocalToWorld(*r.transform());
        const float hx = r.size.x * 0.5f, hy = r.size.y * 0.5f;
        // Flipping swaps texture coordinates and leaves the corners alone, so the quad's winding
        // does not change.
        const Vector2 uv0{r.flipX ? 1.0f : 0.0f, r.flipY ? 1.0f : 0.0f}, uv1{r.flipX ? 0.0f : 1.0f, r.flipY ? 0.0f : 1.0f};
        s.effects.Quad(m.MultiplyPoint3x4({-hx, -hy, 0}), m.MultiplyPoint3x4({-hx, hy, 0}), m.MultiplyPoint3x4({hx, hy, 0}),
                       m.MultiplyPoint3x4({hx, -hy, 0}), r.color, uv0, uv1);
    }
    // Draws the last run. It has to happen before DrawTexts uses the same batch, or these quads
    // would be drawn with a font texture.
    s.effects.Flush(bound, boundAdditive ? EffectBlend::Additive : EffectBlend::Alpha);
}

class WorldTextAndSpritesPass final : public RenderPass {
public:
    const char* Name() const override { return "World text and sprites"; }

    void Execute(FrameContext& frame) override {
        RendererState& s = *CurrentRendererState();
        s.effects.Begin(frame);
        DrawSprites(s, frame);
        DrawTexts(s);
        s.effects.End();
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeWorldTextAndSpritesPass() { return std::make_shared<WorldTextAndSpritesPass>(); }

}  // namespace Engine
