// Particles and trails: simulated here, as they are drawn, by the frame's game time.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_state.h"
#include "engine/render/trail_renderer.h"

namespace Engine {
namespace {

// Draws in two rounds, alpha-blended systems first and additive ones over them, with one flush per
// round because a flush takes a single blend mode.
void DrawParticles(EffectBatch& batch, const FrameContext& frame) {
    Vector3 right, up;
    CameraAxes(frame, right, up);
    const auto systems = FindObjectsOfType<ParticleSystem>();
    // Simulated ahead of the blend rounds, which walk the list twice, so each system in it
    // advances once per call.
    for (ParticleSystem* ps : systems) ps->Simulate(frame.deltaTime, frame.quality.effectDetail);
    const float farthest = RenderSettings::FogOpaqueDistance();
    for (ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
        for (ParticleSystem* ps : systems) {
            if (ps->blend != blend) continue;
            for (const Particle& p : ps->Particles()) {
                // Stays in 0 to 1: Simulate removes particles that reach their lifetime, and Birth
                // keeps lifetimes at 0.01 or more, so this never divides by zero.
                const float t = p.age / p.lifetime;
                // Half the width, because the billboard extends this far each way from its centre.
                // With size 1 and sizeOverLifetime 2, a particle halfway through its life gets
                // 0.75.
                const float half = 0.5f * p.size * (1.0f + (ps->sizeOverLifetime - 1.0f) * t);
                const float distance = Vector3::Distance(p.position, frame.cameraPosition);
                // Tests the near edge of the puff, so one that only partly reaches into the fog is
                // still drawn. Without fog the limit is infinite and nothing is skipped here.
                if (distance - half > farthest) continue;
                // A puff right at the lens would fill the screen with blending for nothing the player reads:
                // it fades out as it comes within a few of its sizes, and is skipped once gone.
                const float near = std::clamp((distance - 2.0f * half) / (half * 4.0f), 0.0f, 1.0f);
                Color c = p.color;
                // Two fades multiply: age takes the alpha to zero at the end of life, and nearness
                // takes it to zero at the lens. With half at 0.5, the near fade is 0 at a distance
                // of 1 and full from 3 on.
                c.a *= (1.0f - t) * near;
                if (c.a < 0.01f) continue;
                batch.Billboard(p.position, right * half, up * half, c);
            }
        }
        batch.Flush(batch.SoftDot(), blend == ParticleBlend::Alpha ? EffectBlend::Alpha : EffectBlend::Additive);
    }
}

// Makes one quad for each pair of neighbouring points. Width is taken at each end from that
// point's own age, so adjoining quads agree on it where they meet, while colour is a single value
// per quad from the mean age of its ends.
void AddTrail(EffectBatch& batch, const TrailRenderer& trail, Vector3 cameraPosition) {
    const auto& points = trail.Points();
    // The 1 only keeps the divisor above zero; with no trail time, the ages are ignored and the
    // start width and colour hold throughout.
    const float life = trail.time > 0.0f ? trail.time : 1.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const TrailPoint& a = points[i];
        const TrailPoint& b = points[i + 1];
        const Vector3 along = b.position - a.position;
        // Points closer than 0.0001 apart give no usable direction for the cross product.
        if (along.SqrMagnitude() < 1e-8f) continue;
        // Ground trails lie flat whatever the view; others turn their width square to the line to
        // the camera.
        const Vector3 normal = trail.alignment == TrailAlignment::Ground ? Vector3::up() : (cameraPosition - a.position);
        const Vector3 side = Vector3::Cross(normal, along).Normalized();
        auto width = [&](const TrailPoint& p) {
            const float t = trail.time > 0.0f ? p.age / life : 0.0f;
            return 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * t);
        };
        const float t = trail.time > 0.0f ? (a.age + b.age) * 0.5f / life : 0.0f;
        const Color c = Color::Lerp(trail.startColor, trail.endColor, t);
        batch.Quad(a.position - side * width(a), b.position - side * width(b), b.position + side * width(b),
                   a.position + side * width(a), c, {0, 0}, {1, 1});
    }
}

class ParticlesAndTrailsPass final : public RenderPass {
public:
    const char* Name() const override { return "Particles and trails"; }

    void Execute(FrameContext& frame) override {
        RendererState& s = *CurrentRendererState();
        EffectBatch& batch = s.effects;
        batch.Begin(frame);
        // Trails lie on the road: pulled towards the camera so they never fight it for depth.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        for (TrailRenderer* trail : FindObjectsOfType<TrailRenderer>()) {
            trail->Simulate(frame.deltaTime);
            AddTrail(batch, *trail, frame.cameraPosition);
        }
        // Flushed while the polygon offset is still on, so the offset reaches the trails and not
        // the particles drawn next.
        batch.Flush(s.textures.Get(nullptr), EffectBlend::Alpha);
        glDisable(GL_POLYGON_OFFSET_FILL);
        DrawParticles(batch, frame);
        batch.End();
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeParticlesAndTrailsPass() { return std::make_shared<ParticlesAndTrailsPass>(); }

}  // namespace Engine
