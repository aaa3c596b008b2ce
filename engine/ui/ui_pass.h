// Draws the screen canvases over the finished frame, in their sorting order and, on each, in hierarchy
// order: images (plain, or filled horizontally, vertically or round), raw images and rich text.
#pragma once

#include <memory>

#include "engine/render/render_pass.h"

namespace Engine {

// For Renderer::AddPass(RenderPassSlot::ScreenUi, ...).
std::shared_ptr<RenderPass> MakeUiPass();

}  // namespace Engine
