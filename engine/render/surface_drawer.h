// Draws the draw list's items with the lit and unlit surface programs; internal to the renderer.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_texture_cache.h"
#include "engine/render/render_pass.h"
#include "engine/render/scene_lighting.h"

namespace Engine {

struct RenderStats;

struct SurfaceUniforms {
    GLint localToWorld, normalToWorld, worldToClip, color, blended, emission, shininess, specular, metallic, cameraPosition;
    GLint toSun, sunColor, ambient, pointCount, pointPosition, pointColor, pointRange;
    GLint fogMode, fogColor, fogParams;
    GLint mainTex, mainTexST;
    GLint shadowMap, worldToShadow, shadowStrength, shadowTexel, shadowCentre, shadowRadius, shadowSoft;

    void Find(const GlProgram& p);
};

struct Surface {
    GlProgram program;
    SurfaceUniforms u{};
    bool lit = false;
    bool instanced = false;
    bool perVertex = false;
};

// The sun's shadow map as the surfaces sample it.
struct ShadowSampling {
    GLuint depthTexture = 0;
    Matrix4x4 worldToShadow;
    float strength = 0.0f;
    float texel = 0.0f;
    Vector3 centre;
    float radius = 1.0f;
    bool soft = false;
};

// RenderSettings' fog as the shaders' uFogMode: 0 none, 1 linear, 2 exponential, 3 exponential squared.
int FogShaderMode();

// Texture units the surface programs use.
inline constexpr int kMainTextureUnit = 0;
inline constexpr int kShadowMapUnit = 1;

class SurfaceDrawer {
public:
    // Programs are compiled when first drawn with, or by WarmProgram.
    void Build();
    void Release();
    // Compiles one program not built yet; false when all are.
    bool WarmProgram();
    // Per-frame uniforms of both programs: camera, sun, fog, shadows.
    void BeginFrame(const FrameContext& frame, const SceneLighting& lighting, const ShadowSampling& shadows);
    void Draw(const DrawItem& item, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats);
    // Copies of one sub-mesh with one material in a single draw; each must pass CanInstance.
    void DrawInstanced(const std::vector<const DrawItem*>& copies, GlMeshCache& meshes, GlTextureCache& textures,
                       RenderStats& stats);
    // No mirroring, no shear, no point lights to pick per copy.
    bool CanInstance(const DrawItem& item) const;
    GLuint instanceBuffer() const { return instanceBuffer_; }
    // Back to the default winding with no vertex array bound.
    void Finish();

private:
    void SetPointLights(const Surface& surface, const DrawItem& item);
    Surface& Pick(const Material& material, bool instanced);
    void SetMaterial(const Surface& surface, const Material& material, GlTextureCache& textures);

    Surface lit_, unlit_, litInstanced_, unlitInstanced_, litPerVertex_, litPerVertexInstanced_;
    GLuint instanceBuffer_ = 0;
    std::vector<float> instanceMatrices_;
    const SceneLighting* lighting_ = nullptr;
    // This frame's, for a program first built partway through it.
    FrameContext frame_{};
    ShadowSampling shadows_{};
    Surface* current_ = nullptr;
    bool mirrored_ = false;
    bool perVertex_ = false;
};

}  // namespace Engine
