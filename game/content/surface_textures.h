// The grain of the world's big surfaces, made by code at start and shared: asphalt, patched asphalt, sand,
// fields and building façades. Greys around 0.9 that the material's colour tints; they add grain, not detail.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace Korvane::SurfaceTextures {

// Fine aggregate speckle and faint tyre polish; one repeat per lane across and five metres along.
std::shared_ptr<Engine::Texture> Asphalt();
// Coarser, sun-faded fill inside a dark sealed seam, so a repair never reads as a shadow.
std::shared_ptr<Engine::Texture> AsphaltPatch();
// Wind ripples running across x, broken by drifts; one repeat per eight metres.
std::shared_ptr<Engine::Texture> Sand();
// Crop rows along z with clods between; one repeat per four metres.
std::shared_ptr<Engine::Texture> Field();
// Floor bands every three metres and panel seams; one repeat per three metres.
std::shared_ptr<Engine::Texture> Facade();
// Ripples across the flow, for running water; one repeat per texture space unit.
std::shared_ptr<Engine::Texture> Water();

}  // namespace Korvane::SurfaceTextures
