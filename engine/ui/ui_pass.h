// Draws the UI over the finished frame: first the world-space canvases, projected through the camera and
// over the scene, then the screen canvases; each set in sorting order and, on a canvas, in hierarchy order:
// images (plain, sliced, or filled horizontally, vertically or round), raw images and rich text.
#pragma once

#include <memory>

#include "engine/render/render_pass.h"

namespace Engine {

// For Renderer::AddPass(RenderPassSlot::ScreenUi, ...).
std::shared_ptr<RenderPass> MakeUiPass();

}  // namespace Engine
