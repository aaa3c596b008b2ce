// Headlight pools and lamp glare, added over the lit scene after the transparent surfaces.
#include <epoxy/gl.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/light_pool.h"
#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

class LightPoolPass final : public RenderPass {
public:
    const char* Name() const override { return "Light pools"; }

    // Draws in two batches, because the polygon offset must cover the pools on the ground but not
    // the glares. Each Flush therefore comes before the state changes for what follows, and both
    // sit between Begin and End.
    void Execute(FrameContext& frame) override {
        RendererState& s = *CurrentRendererState();
        const bool dark = s.lighting.sunColor.Grayscale() < LightPool::kDarkSun;
        const auto pools = FindObjectsOfType<LightPool>();
        if (pools.empty()) return;
        EffectBatch& batch = s.effects;
        batch.Begin(frame);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the pools towards the viewer in depth, so they do not flicker
        // against the ground they lie almost flush with.
        glPolygonOffset(-1.0f, -2.0f);
        std::vector<const LightPool*> shown;
        for (const LightPool* pool : pools) {
            if (!pool->enabled || (pool->onlyInTheDark && !dark)) continue;
            shown.push_back(pool);
            // A pool without area is skipped only after joining `shown`, so its lamps still glare.
            if (pool->size.x <= 0.0f || pool->size.y <= 0.0f) continue;
            const Transform* t = pool->transform();
            Vector3 forward = t->forward();
            forward.y = 0.0f;
            // An object pointing straight up or down has no horizontal direction left to
            // normalise, so the world's forward stands in.
            forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::forward();
            const Vector3 right{forward.z, 0.0f, -forward.x};
            const Vector3 centre = t->position() + forward * pool->forwardOffset + Vector3::up() * pool->groundOffset;
            const Vector3 hx = right * (pool->size.x * 0.5f), hz = forward * (pool->size.y * 0.5f);
            Color c = pool->color;
            c.a = pool->intensity;
            // The lamp end of the pool is narrower, like the spread of a beam.
            const Vector3 nearX = hx * 0.45f;
            // With the default size of 5 by 26 and an offset of 15, the pool runs from 2 m to 28 m
            // ahead, 2.25 m wide at the near end and 5 m at the far one.
            batch.Quad(centre - nearX - hz, centre - hx + hz, centre + hx + hz, centre + nearX - hz, c);
        }
        batch.Flush(batch.SoftDot(), EffectBlend::Additive);
        glDisable(GL_POLYGON_OFFSET_FILL);
        Vector3 right, up;
        CameraAxes(frame, right, up);
        for (const LightPool* pool : shown) {
            const Transform* t = pool->transform();
            Color c = pool->color;
            c.a = 0.9f;
            const float h = pool->glareSize * 0.5f;
            for (const Vector3& lamp : pool->lamps) batch.Billboard(t->TransformPoint(lamp), right * h, up * h, c);
        }
        batch.Flush(batch.SoftDot(), EffectBlend::Additive);
        batch.End();
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeLightPoolPass() { return std::make_shared<LightPoolPass>(); }

}  // namespace Engine
