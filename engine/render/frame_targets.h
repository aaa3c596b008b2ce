// Where a frame is drawn: straight into the window when nothing needs more, otherwise an offscreen target
// (scaled, multisampled or post-processed) that is resolved and composited into the window at the end.
// Internal to the renderer.
#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "engine/render/render_pass.h"

namespace Engine {

struct PostSettings {
    bool enabled = false;
    float bloomIntensity = 0.0f;
    float vignette = 0.0f;
};

class FrameTargets {
public:
    // The bloom and composite programs are compiled when first drawn with, or by WarmProgram.
    void Build();
    void Release();
    // Compiles one program not built yet; false when all are.
    bool WarmProgram();
    // Binds the scene's target for `frame` (its size already scaled) and says whether it is offscreen.
    bool Begin(const FrameContext& frame, bool postProcessing);
    // Resolves the samples and binds the window, ready for post-processing and the screen UI.
    void EndScene();
    // Draws the scene into the window with bloom and vignette when asked; nothing to do on-screen.
    void Composite(const FrameContext& frame, const PostSettings& post);
    bool offscreen() const { return offscreen_; }

private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    static void Make(Target& t, int width, int height, int samples, bool withDepth);
    static void Free(Target& t);
    void Bloom(const FrameContext& frame);
    void BuildBloom();

    Target scene_, multisampled_, bloomA_, bloomB_;
    struct CompositeProgram {
        GlProgram program;
        GLint scene = -1, bloom = -1, bloomIntensity = -1, vignette = -1;
        void Build(std::string_view defines);
    };
    GlProgram bloom_;
    GLint bloomSource_ = -1, bloomStep_ = -1, bloomThreshold_ = -1;
    CompositeProgram composite_, compositeBloom_;
    GLuint emptyVertexArray_ = 0;
    bool offscreen_ = false;
    bool multisampling_ = false;
};

}  // namespace Engine
