// What the renderer's own passes share within a frame; internal to engine/render.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/effect_batch.h"
#include "engine/render/font_atlas.h"
#include "engine/render/frame_targets.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_texture_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/shadow_map.h"
#include "engine/render/surface_drawer.h"

namespace Engine {

struct RendererState {
    SurfaceDrawer surfaces;
    ShadowMap shadowMap;
    FrameTargets targets;
    EffectBatch effects;
    // Loaded on the first text drawn; a font that cannot load is logged once and its text skipped.
    FontAtlas fonts[2];
    bool fontTried[2] = {false, false};
    GlMeshCache meshes;
    GlTextureCache textures;
    DrawList drawList;
    SceneLighting lighting;
    RenderStats stats;
    PostSettings post;
    std::array<std::vector<std::shared_ptr<RenderPass>>, kRenderPassSlots> passes;
    bool reportedGlError = false;
};

// The installed renderer's state; null before Install and after Shutdown.
RendererState* CurrentRendererState();
// DejaVu Sans (or Bold), baked on first use; null when the font cannot be read (logged once).
const FontAtlas* LoadedFont(RendererState& state, bool bold);

// The renderer's own passes, one file each; Install adds them in slot order.
std::shared_ptr<RenderPass> MakeSkyPass();
std::shared_ptr<RenderPass> MakeOpaquePass();
std::shared_ptr<RenderPass> MakeBlobShadowPass();
std::shared_ptr<RenderPass> MakeTransparentPass();
std::shared_ptr<RenderPass> MakeLightPoolPass();
std::shared_ptr<RenderPass> MakeParticlesAndTrailsPass();
std::shared_ptr<RenderPass> MakeWorldTextAndSpritesPass();
std::shared_ptr<RenderPass> MakePostProcessingPass();
std::shared_ptr<RenderPass> MakeSpeedLinesPass();

}  // namespace Engine
