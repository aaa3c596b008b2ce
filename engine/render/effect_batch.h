// Geometry built on the CPU each frame (particles, trails, text, sprites, blob shadows), drawn from one
// streaming vertex buffer in as few draws as their textures and blending allow. Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_pass.h"

namespace Engine {

enum class EffectBlend { Alpha, Additive, Multiply };

struct EffectVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// The camera's right and up axes in the world, for quads that face it.
void CameraAxes(const FrameContext& frame, Vector3& right, Vector3& up);

class EffectBatch {
public:
    void Build();
    void Release();
    bool Built() const { return program_.Built(); }
    // Camera, fog and blending for the draws that follow; screen drawing goes without fog.
    void Begin(const FrameContext& frame, bool fog = true);
    // Corners in order round the quad; both faces show.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1});
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 uvA, Vector2 uvB, Vector2 uvC, Color color);
    // A quad facing the camera, `right` and `up` its half extents.
    void Billboard(Vector3 centre, Vector3 right, Vector3 up, Color color);
    // Draws what was queued with one texture and blend mode; coverageInRed for font atlases.
    void Flush(GLuint texture, EffectBlend blend, bool coverageInRed = false);
    void End();
    bool Empty() const { return vertices_.empty(); }

    // A soft round dot, white with alpha falling to zero at the edge: smoke, sparks, blob shadows.
    GLuint SoftDot() const { return softDot_; }
    // Solid to half its radius, then fading: the ground darkening under a car.
    GLuint ShadowDot() const { return shadowDot_; }

private:
    GlProgram program_;
    GLint worldToClip_ = -1, mainTex_ = -1, coverageInRed_ = -1, cameraPosition_ = -1, fogMode_ = -1, fogParams_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, softDot_ = 0, shadowDot_ = 0;
    std::vector<EffectVertex> vertices_;
    RenderStats* stats_ = nullptr;
};

}  // namespace Engine
