// The sun's shadow map: depth seen from the sun over a square around the camera, drawn before the opaque
// surfaces that sample it. Internal to the renderer.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_pass.h"
#include "engine/render/surface_drawer.h"

namespace Engine {

class ShadowMap {
public:
    // The program is compiled on the first map drawn, or by WarmProgram.
    void Build();
    void Release();
    // Compiles the program if it is not built yet; false when it was.
    bool WarmProgram();
    // Where casters count this frame, or null when the quality draws no shadow map.
    const Frustum* Plan(const FrameContext& frame, Vector3 sunDirection);
    void Render(const std::vector<DrawItem>& casters, GlMeshCache& meshes, RenderStats& stats);
    // Strength 0 while no map was drawn this frame.
    ShadowSampling Sampling() const;

private:
    void Resize(int size);

    GlProgram program_;
    GLint localToClip_ = -1;
    GLuint framebuffer_ = 0, depth_ = 0;
    int size_ = 0;
    bool active_ = false;
    bool soft_ = false;
    Matrix4x4 worldToShadow_;
    Frustum volume_{};
    Vector3 centre_;
    float radius_ = 1.0f;
};

}  // namespace Engine
