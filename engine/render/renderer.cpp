/*
 * Owns the renderer's single state object and drives each frame. Install builds the state,
 * registers the built-in passes and hooks RenderFrame into the runtime; RenderFrame finds a camera
 * and hands over to DrawScene, or draws only the screen UI when there is none. DrawScene fills a
 * FrameContext, gathers lights and the draw list, renders the shadow map, then runs the pass slots
 * in a fixed order. Shutdown undoes Install, and the entry points that need the state check for
 * it, since it is null before the first and after the second.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/auto_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_state.h"
#include "engine/render/window.h"

namespace Engine {
namespace {

std::unique_ptr<RendererState> state;
std::optional<Renderer::ViewPose> viewOverride;
// Outlives the state, so installing again after a shutdown does not register a second hook.
bool shutdownHookAdded = false;

// Falls back to the first listed camera when none is the main one; null sends RenderFrame down its
// path without a world.
Camera* FindCamera() {
    if (Camera* camera = Camera::main()) return camera;
    auto cameras = Camera::allCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Clear(const Camera& camera) {
    // glClear obeys the depth mask, so a pass that left depth writes off would otherwise keep last
    // frame's depth.
    glDepthMask(GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::Depth:
            // The sky pass paints every pixel a Skybox camera leaves.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// A camera without an object, without a layer or with a disabled one gets the default settings;
// the layer's values are copied only when it is in force.
PostSettings PostFor(const Camera& camera) {
    PostSettings post;
    const auto* layer = camera.gameObject() ? camera.gameObject()->GetComponent<PostProcessLayer>() : nullptr;
    if (!layer || !layer->enabled()) return post;
    post.enabled = true;
    post.bloomIntensity = layer->bloomIntensity;
    post.vignette = layer->vignette;
    return post;
}

void RunSlot(RenderPassSlot slot, FrameContext& frame) {
    // A pass may add or remove passes; the copy keeps this walk valid.
    const auto passes = state->passes[static_cast<size_t>(slot)];
    for (const auto& pass : passes) pass->Execute(frame);
}

void DrawScene(Camera& camera, int width, int height) {
    FrameContext frame;
    frame.camera = &camera;
    frame.quality = RenderQuality::ForLevel(Application::qualityLevel());
    frame.screenWidth = width;
    frame.screenHeight = height;
    // A 1280 by 720 window at a scale of 0.6 gives a scene of 768 by 432; the floor of 1 keeps a
    // tiny window from rounding to an empty target.
    frame.sceneWidth = std::max(1, static_cast<int>(std::lround(width * frame.quality.resolutionScale)));
    frame.sceneHeight = std::max(1, static_cast<int>(std::lround(height * frame.quality.resolutionScale)));
    frame.deltaTime = Time::deltaTime();
    frame.stats = &state->stats;
    // Has to come before the projection matrix is read, so that it is built for the current window
    // shape. RenderFrame has already turned away a zero height.
    camera.aspect = static_cast<float>(width) / static_cast<float>(height);
    frame.projection = camera.projectionMatrix();
    // The override replaces only where the view is and how it is turned; the projection still
    // comes from the camera.
    if (viewOverride) {
        frame.worldToCamera = Matrix4x4::View(viewOverride->position, viewOverride->rotation);
        frame.cameraPosition = viewOverride->position;
        frame.cameraForward = viewOverride->rotation * Vector3::forward();
    } else {
        frame.worldToCamera = camera.worldToCameraMatrix();
        frame.cameraPosition = camera.transform()->position();
        frame.cameraForward = camera.transform()->forward();
    }
    frame.worldToClip = frame.projection * frame.worldToCamera;

    state->lighting = GatherSceneLighting();
    DrawListQuery query;
    query.worldToCamera = frame.worldToCamera;
    query.projection = frame.projection;
    query.cameraPosition = frame.cameraPosition;
    query.maxDistance = RenderSettings::FogOpaqueDistance();
    // Planned before the draw list is built, because the query carries the shadow volume; the map
    // itself can only be drawn afterwards, from the casters that list collects.
    query.shadowVolume = state->shadowMap.Plan(frame, state->lighting.sunDirection);
    BuildDrawList(query, [](const std::shared_ptr<Mesh>& mesh) { return state->meshes.Get(mesh).bounds; },
                  state->drawList);
    state->post = PostFor(camera);

    state->shadowMap.Render(state->drawList.casters, state->meshes, state->stats);
    state->targets.Begin(frame, state->post.enabled);
    Clear(camera);
    // Set afresh each frame, so state left by last frame's passes or by the shadow map does not
    // leak into this one.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Our meshes wind their front faces clockwise and nothing is mirrored on the way to the screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    state->surfaces.BeginFrame(frame, state->lighting, state->shadowMap.Sampling());
    // Written out by hand because the enum lists Sky before Opaque, while the sky must run after
    // it.
    for (RenderPassSlot slot : {RenderPassSlot::Opaque, RenderPassSlot::Sky, RenderPassSlot::Shadows,
                                RenderPassSlot::Transparent, RenderPassSlot::ParticlesAndTrails,
                                RenderPassSlot::WorldTextAndSprites})
        RunSlot(slot, frame);
    state->targets.EndScene();
    // The scene may have been drawn at a reduced size; the remaining slots cover the whole window.
    glViewport(0, 0, width, height);
    RunSlot(RenderPassSlot::PostProcessing, frame);
    RunSlot(RenderPassSlot::ScreenUi, frame);
}

}  // namespace

// Null until Install and again after Shutdown; passes may dereference it because they run only
// while the state exists.
RendererState* CurrentRendererState() { return state.get(); }

// May be called again: an existing state is kept, and only the render hook is set anew.
void Renderer::Install() {
    ENGINE_ASSERT(Window::IsOpen(), "Renderer::Install: open the window first; headless runs have no renderer");
    if (!state) {
        // The state has to exist before the AddPass calls below, which assert it.
        state = std::make_unique<RendererState>();
        state->surfaces.Build();
        // The surfaces must be built first, as they supply the buffer handed over here.
        state->meshes.SetInstanceBuffer(state->surfaces.instanceBuffer());
        state->shadowMap.Build();
        state->targets.Build();
        state->effects.Build();
        AddPass(RenderPassSlot::Sky, MakeSkyPass());
        AddPass(RenderPassSlot::Opaque, MakeOpaquePass());
        AddPass(RenderPassSlot::Shadows, MakeBlobShadowPass());
        // Passes in one slot run in the order added, so the light pools follow the transparent
        // surfaces, as the speed lines follow post-processing below.
        AddPass(RenderPassSlot::Transparent, MakeTransparentPass());
        AddPass(RenderPassSlot::Transparent, MakeLightPoolPass());
        AddPass(RenderPassSlot::ParticlesAndTrails, MakeParticlesAndTrailsPass());
        AddPass(RenderPassSlot::WorldTextAndSprites, MakeWorldTextAndSpritesPass());
        AddPass(RenderPassSlot::PostProcessing, MakePostProcessingPass());
        AddPass(RenderPassSlot::PostProcessing, MakeSpeedLinesPass());
        // glGetString may return null, in which case the quality session is not told of a
        // renderer.
        if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            AutoQualitySession::RendererReady(name);
    }
    Runtime::SetRenderHook(&Renderer::RenderFrame);
    if (!shutdownHookAdded) {
        Runtime::AddShutdownHook(&Renderer::Shutdown);
        shutdownHookAdded = true;
    }
}

void Renderer::SetViewOverride(std::optional<ViewPose> pose) { viewOverride = pose; }

bool Renderer::IsInstalled() { return state != nullptr; }

// Appends to the slot, so a pass added after Install runs behind the built-in ones there.
void Renderer::AddPass(RenderPassSlot slot, std::shared_ptr<RenderPass> pass) {
    ENGINE_ASSERT(state != nullptr, "Renderer::AddPass: Install the renderer first");
    ENGINE_ASSERT(pass != nullptr, "Renderer::AddPass: pass a pass, not null");
    state->passes[static_cast<size_t>(slot)].push_back(std::move(pass));
}

// Matches by pointer and clears every slot, so a pass added to several leaves them all; an unknown
// pass changes nothing.
void Renderer::RemovePass(const std::shared_ptr<RenderPass>& pass) {
    if (!state) return;
    for (auto& slot : state->passes) std::erase(slot, pass);
}

void Renderer::RenderFrame() {
    if (!state || !Window::IsOpen()) return;
    const auto started = std::chrono::steady_clock::now();
    // Upload counts run on across frames while the other figures restart, so the count is carried
    // over the reset; otherwise the early return below would leave it at zero.
    const uint64_t uploads = state->stats.meshUploads;
    state->stats = {};
    state->stats.meshUploads = uploads;
    const int width = Window::Width(), height = Window::Height();
    // Leaves before the aspect ratio would divide by a zero height.
    if (width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);

    if (Camera* camera = FindCamera()) {
        DrawScene(*camera, width, height);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Screens with no world behind them (the start scene, the loading cover) still draw.
        FrameContext frame;
        // Only quality, window size and stats are filled in. The camera stays null and the delta
        // time zero, so a ScreenUi pass must cope with both.
        frame.quality = RenderQuality::ForLevel(Application::qualityLevel());
        frame.screenWidth = width;
        frame.screenHeight = height;
        frame.stats = &state->stats;
        RunSlot(RenderPassSlot::ScreenUi, frame);
    }

    state->meshes.Sweep();
    state->textures.Sweep();
    // Sizes are read after the sweeps, so they count what remains on the GPU once the frame is
    // over.
    state->stats.culled = state->drawList.culled;
    state->stats.meshesOnGpu = state->meshes.size();
    state->stats.texturesOnGpu = state->textures.size();
    state->stats.meshUploads = state->meshes.uploads();
    state->stats.renderMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // glGetError runs even after a report, taking a pending error flag off each frame, but only
    // the first error in the life of this state is logged.
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !state->reportedGlError) {
        state->reportedGlError = true;
        Log::Error("Renderer: GL error " + std::to_string(error) + " while drawing a frame");
    }
}

void Renderer::Shutdown() {
    if (!state) return;
    // Freeing GL objects needs a live context, which goes with the window; once that is closed,
    // only the state object is dropped. A second call finds no state and does nothing.
    if (Window::IsOpen()) {
        state->meshes.Clear();
        state->textures.Clear();
        state->surfaces.Release();
        state->shadowMap.Release();
        state->targets.Release();
        state->effects.Release();
        for (FontAtlas& font : state->fonts) font.Release();
        for (auto& slot : state->passes)
            for (auto& pass : slot) pass->Release();
    }
    state.reset();
}

// Stops at the first part that reports work done, so each call costs about one program and a
// loading screen can spread them over frames. False means nothing is left, or there is no renderer
// to warm.
bool Renderer::WarmNextProgram() {
    if (!state || !Window::IsOpen()) return false;
    if (state->surfaces.WarmProgram() || state->shadowMap.WarmProgram() || state->targets.WarmProgram()) return true;
    for (auto& slot : state->passes)
        for (auto& pass : slot)
            if (pass->WarmProgram()) return true;
    return false;
}

// Blocks until nothing is left, so it relies on each WarmProgram eventually returning false.
void Renderer::WarmPrograms() {
    while (WarmNextProgram()) {
    }
}

// Returns a copy, with default values when no renderer is installed.
RenderStats Renderer::lastFrame() { return state ? state->stats : RenderStats{}; }

bool Renderer::ReadMeshBack(Mesh& mesh) {
    // A mesh that was not released needs no reading back, so this succeeds even without a
    // renderer; a released one needs the state.
    if (!mesh.released()) return true;
    return state && state->meshes.ReadBack(mesh);
}

}  // namespace Engine
