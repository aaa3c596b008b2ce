// Blob shadows: where the quality draws no shadow map, a soft dark oval under each marked object.
#include <epoxy/gl.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

// Queues one flat quad per blob and draws them all in a single call. It leaves early when a shadow
// map is in use or no blob exists, before touching any GL state.
class BlobShadowPass final : public RenderPass {
public:
    const char* Name() const override { return "Shadows"; }

    void Execute(FrameContext& frame) override {
        if (frame.quality.shadowMapSize > 0) return;
        const auto blobs = FindObjectsOfType<BlobShadow>();
        if (blobs.empty()) return;
        RendererState& s = *CurrentRendererState();
        s.effects.Begin(frame);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the quads towards the viewer in depth, so they do not flicker
        // against the ground they lie on.
        glPolygonOffset(-1.0f, -2.0f);
        for (const BlobShadow* blob : blobs) {
            const Transform* t = blob->transform();
            Vector3 forward = t->forward();
            forward.y = 0.0f;
            // An object pointing straight up or down has no heading left once y is dropped;
            // normalising that would divide by almost zero.
            forward = forward.SqrMagnitude() > 1e-6f ? forward.Normalized() : Vector3::forward();
            const Vector3 right{forward.z, 0.0f, -forward.x};
            const Vector3 centre = t->position() + Vector3::up() * blob->groundOffset;
            // Half extents: the default size of 2 by 4.5 reaches 1 sideways and 2.25 along.
            const Vector3 hx = right * (blob->size.x * 0.5f), hz = forward * (blob->size.y * 0.5f);
            s.effects.Quad(centre - hx - hz, centre - hx + hz, centre + hx + hz, centre + hx - hz,
                           {0, 0, 0, blob->opacity});
        }
        // Quad only queues vertices, so the drawing happens here and must come before the polygon
        // offset is switched off.
        s.effects.Flush(s.effects.ShadowDot(), EffectBlend::Multiply);
        glDisable(GL_POLYGON_OFFSET_FILL);
        s.effects.End();
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeBlobShadowPass() { return std::make_shared<BlobShadowPass>(); }

}  // namespace Engine
