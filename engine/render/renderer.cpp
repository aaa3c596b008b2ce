#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/window.h"

namespace Engine {
namespace {

struct SurfaceUniforms {
    GLint localToWorld, normalToWorld, worldToClip, color, blended, emission, smoothness, metallic, cameraPosition;
    GLint toSun, sunColor, ambient, pointCount, pointPosition, pointColor, pointRange;
    GLint fogMode, fogColor, fogParams;

    void Find(const GlProgram& p) {
        localToWorld = p.Uniform("uLocalToWorld");
        normalToWorld = p.Uniform("uNormalToWorld");
        worldToClip = p.Uniform("uWorldToClip");
        color = p.Uniform("uColor");
        blended = p.Uniform("uBlended");
        emission = p.Uniform("uEmission");
        smoothness = p.Uniform("uSmoothness");
        metallic = p.Uniform("uMetallic");
        cameraPosition = p.Uniform("uCameraPosition");
        toSun = p.Uniform("uToSun");
        sunColor = p.Uniform("uSunColor");
        ambient = p.Uniform("uAmbient");
        pointCount = p.Uniform("uPointCount");
        pointPosition = p.Uniform("uPointPosition");
        pointColor = p.Uniform("uPointColor");
        pointRange = p.Uniform("uPointRange");
        fogMode = p.Uniform("uFogMode");
        fogColor = p.Uniform("uFogColor");
        fogParams = p.Uniform("uFogParams");
    }
};

struct Surface {
    GlProgram program;
    SurfaceUniforms u{};
    bool lit = false;
};

struct State {
    Surface litSurface, unlitSurface;
    GlProgram sky;
    GLint skyClipToWorld = -1, skyHorizon = -1, skyZenith = -1;
    GLuint emptyVertexArray = 0;
    GlMeshCache meshes;
    DrawList drawList;
    SceneLighting lighting;
    RenderStats stats;
    bool reportedGlError = false;
};

std::unique_ptr<State> state;
bool shutdownHookAdded = false;

void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVector3(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

// The inverse transpose of the upper 3x3, from the cross products of its columns.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const Vector3 a = m.GetColumn(0).xyz(), b = m.GetColumn(1).xyz(), c = m.GetColumn(2).xyz();
    const Vector3 bc = Vector3::Cross(b, c), ca = Vector3::Cross(c, a), ab = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, bc);
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    const Vector3 cols[3] = {bc * inv, ca * inv, ab * inv};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

void SetFrameUniforms(Surface& s, const Matrix4x4& worldToClip, Vector3 cameraPosition) {
    s.program.Use();
    const SurfaceUniforms& u = s.u;
    glUniformMatrix4fv(u.worldToClip, 1, GL_FALSE, worldToClip.Data());
    SetVector3(u.cameraPosition, cameraPosition);
    const SceneLighting& l = state->lighting;
    SetVector3(u.toSun, -l.sunDirection.Normalized());
    SetColor3(u.sunColor, l.sunColor);
    SetColor3(u.ambient, l.ambient);
    int mode = 0;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear: mode = 1; break;
            case FogMode::Exponential: mode = 2; break;
            case FogMode::ExponentialSquared: mode = 3; break;
        }
    }
    glUniform1i(u.fogMode, mode);
    SetColor3(u.fogColor, RenderSettings::fogColor());
    glUniform3f(u.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
}

void DrawSky(const Camera& camera, const Matrix4x4& projection, const Matrix4x4& worldToCamera) {
    Matrix4x4 rotationOnly = worldToCamera;
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0.0f;
    const Matrix4x4 clipToDirection = (projection * rotationOnly).Inverse();
    // The horizon takes the fog's colour so distant road melts into the sky instead of ending at a line.
    const Color zenith = camera.backgroundColor;
    const Color horizon = RenderSettings::fog() ? RenderSettings::fogColor() : Color::Lerp(zenith, Color::white(), 0.4f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    state->sky.Use();
    glUniformMatrix4fv(state->skyClipToWorld, 1, GL_FALSE, clipToDirection.Data());
    SetColor3(state->skyHorizon, horizon);
    SetColor3(state->skyZenith, zenith);
    glBindVertexArray(state->emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Clear(const Camera& camera, const Matrix4x4& projection, const Matrix4x4& worldToCamera) {
    glDepthMask(GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera, projection, worldToCamera);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

class ItemDrawer {
public:
    void Draw(const DrawItem& item) {
        const Material& material = *item.material;
        Surface& surface = material.shader == ShaderKind::Unlit ? state->unlitSurface : state->litSurface;
        if (&surface != current_) {
            surface.program.Use();
            current_ = &surface;
        }
        if (item.mirrored != mirrored_) {
            glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            mirrored_ = item.mirrored;
        }
        const GlMesh& mesh = state->meshes.Get(*item.mesh);
        const SurfaceUniforms& u = surface.u;
        glUniformMatrix4fv(u.localToWorld, 1, GL_FALSE, item.localToWorld.Data());
        float normal[9];
        NormalMatrix(item.localToWorld, normal);
        glUniformMatrix3fv(u.normalToWorld, 1, GL_FALSE, normal);
        const Color c = material.color;
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        glUniform1i(u.blended, material.shader == ShaderKind::Transparent ? 1 : 0);
        SetColor3(u.emission, material.emission);
        if (surface.lit) {
            glUniform1f(u.smoothness, material.smoothness);
            glUniform1f(u.metallic, material.metallic);
            SetPointLights(u, item);
        }
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++state->stats.drawCalls;
    }

    void Finish() {
        glBindVertexArray(0);
        if (mirrored_) glFrontFace(GL_CW);
    }

private:
    static void SetPointLights(const SurfaceUniforms& u, const DrawItem& item) {
        int picked[GlShaders::kMaxPointLights];
        const SceneLighting& l = state->lighting;
        const int count = PickPointLights(l, item.world.center, item.world.radius, GlShaders::kMaxPointLights, picked);
        glUniform1i(u.pointCount, count);
        if (count == 0) return;
        float position[3 * GlShaders::kMaxPointLights], color[3 * GlShaders::kMaxPointLights],
            range[GlShaders::kMaxPointLights];
        for (int i = 0; i < count; ++i) {
            const PointLightData& p = l.points[static_cast<size_t>(picked[i])];
            position[i * 3] = p.position.x;
            position[i * 3 + 1] = p.position.y;
            position[i * 3 + 2] = p.position.z;
            color[i * 3] = p.color.r;
            color[i * 3 + 1] = p.color.g;
            color[i * 3 + 2] = p.color.b;
            range[i] = p.range;
        }
        glUniform3fv(u.pointPosition, count, position);
        glUniform3fv(u.pointColor, count, color);
        glUniform1fv(u.pointRange, count, range);
    }

    Surface* current_ = nullptr;
    bool mirrored_ = false;
};

void BuildSurface(Surface& s, bool lit) {
    s.program.Build(GlShaders::kSurfaceVertex, GlShaders::kSurfaceFragment, lit ? "#define LIT\n" : "");
    s.u.Find(s.program);
    s.lit = lit;
}

}  // namespace

void Renderer::Install() {
    ENGINE_ASSERT(Window::IsOpen(), "Renderer::Install: open the window first; headless runs have no renderer");
    if (!state) {
        state = std::make_unique<State>();
        BuildSurface(state->litSurface, true);
        BuildSurface(state->unlitSurface, false);
        state->sky.Build(GlShaders::kSkyVertex, GlShaders::kSkyFragment);
        state->skyClipToWorld = state->sky.Uniform("uClipToWorldDirection");
        state->skyHorizon = state->sky.Uniform("uHorizon");
        state->skyZenith = state->sky.Uniform("uZenith");
        // Core profiles draw nothing without a bound vertex array, even one with no attributes.
        glGenVertexArrays(1, &state->emptyVertexArray);
    }
    Runtime::SetRenderHook(&Renderer::RenderFrame);
    if (!shutdownHookAdded) {
        Runtime::AddShutdownHook(&Renderer::Shutdown);
        shutdownHookAdded = true;
    }
}

bool Renderer::IsInstalled() { return state != nullptr; }

void Renderer::RenderFrame() {
    if (!state || !Window::IsOpen()) return;
    state->stats.drawCalls = 0;
    const int width = Window::Width(), height = Window::Height();
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);

    Camera* camera = Camera::main();
    if (!camera) {
        auto cameras = Camera::allCameras();
        camera = cameras.empty() ? nullptr : cameras.front();
    }
    if (!camera) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    camera->aspect = static_cast<float>(width) / static_cast<float>(height);
    const Matrix4x4 projection = camera->projectionMatrix();
    const Matrix4x4 worldToCamera = camera->worldToCameraMatrix();
    const Vector3 cameraPosition = camera->transform()->position();
    Clear(*camera, projection, worldToCamera);

    BuildDrawList(worldToCamera, projection,
                  [](const std::shared_ptr<Mesh>& mesh) { return state->meshes.Get(mesh).bounds; }, state->drawList);
    state->lighting = GatherSceneLighting();
    const Matrix4x4 worldToClip = projection * worldToCamera;
    SetFrameUniforms(state->litSurface, worldToClip, cameraPosition);
    SetFrameUniforms(state->unlitSurface, worldToClip, cameraPosition);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Our meshes wind their front faces clockwise and nothing is mirrored on the way to the screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    ItemDrawer drawer;
    for (const DrawItem& item : state->drawList.opaque) drawer.Draw(item);
    if (!state->drawList.transparent.empty()) {
        glEnable(GL_BLEND);
        // The frame's own alpha stays opaque under glass.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : state->drawList.transparent) drawer.Draw(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    drawer.Finish();

    state->meshes.Sweep();
    state->stats.culled = state->drawList.culled;
    state->stats.meshesOnGpu = state->meshes.size();
    state->stats.meshUploads = state->meshes.uploads();
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !state->reportedGlError) {
        state->reportedGlError = true;
        Log::Error("Renderer: GL error " + std::to_string(error) + " while drawing a frame");
    }
}

void Renderer::Shutdown() {
    if (!state) return;
    if (Window::IsOpen()) {
        state->meshes.Clear();
        state->litSurface.program.Release();
        state->unlitSurface.program.Release();
        state->sky.Release();
        if (state->emptyVertexArray) glDeleteVertexArrays(1, &state->emptyVertexArray);
    }
    state.reset();
}

RenderStats Renderer::lastFrame() { return state ? state->stats : RenderStats{}; }

}  // namespace Engine
