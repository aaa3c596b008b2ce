// The sky behind everything: a gradient from the fog's colour at the horizon to the camera's background
// overhead, with a cloud deck that turns with RenderSettings::skyboxRotation.
#include "engine/camera/camera.h"
#include "engine/math/mathf.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

class SkyPass final : public RenderPass {
public:
    const char* Name() const override { return "Sky"; }

    void Execute(FrameContext& frame) override {
        if (!frame.camera || frame.camera->clearFlags != CameraClearFlags::Skybox) return;
        if (!program_.Built()) Build();
        Matrix4x4 rotationOnly = frame.worldToCamera;
        rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0.0f;
        const Matrix4x4 clipToDirection = (frame.projection * rotationOnly).Inverse();
        // The horizon takes the fog's colour so distant road melts into the sky instead of ending at a line.
        const Color zenith = frame.camera->backgroundColor;
        const Color horizon =
            RenderSettings::fog() ? RenderSettings::fogColor() : Color::Lerp(zenith, Color::white(), 0.4f);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        program_.Use();
        glUniformMatrix4fv(clipToWorld_, 1, GL_FALSE, clipToDirection.Data());
        glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
        glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
        glUniform1f(rotation_, RenderSettings::skyboxRotation() * Mathf::Deg2Rad);
        glUniform1f(clouds_, RenderSettings::skyClouds());
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++frame.stats->drawCalls;
        ++frame.stats->triangles;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void Release() override {
        program_.Release();
        if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
        emptyVertexArray_ = 0;
    }

private:
    void Build() {
        program_.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment);
        clipToWorld_ = program_.Uniform("uClipToWorldDirection");
        horizon_ = program_.Uniform("uHorizon");
        zenith_ = program_.Uniform("uZenith");
        rotation_ = program_.Uniform("uRotation");
        clouds_ = program_.Uniform("uClouds");
        // Core profiles draw nothing without a bound vertex array, even one with no attributes.
        glGenVertexArrays(1, &emptyVertexArray_);
    }

    GlProgram program_;
    GLint clipToWorld_ = -1, horizon_ = -1, zenith_ = -1, rotation_ = -1, clouds_ = -1;
    GLuint emptyVertexArray_ = 0;
};

}  // namespace

std::shared_ptr<RenderPass> MakeSkyPass() { return std::make_shared<SkyPass>(); }

}  // namespace Engine
