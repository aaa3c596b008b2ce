// Small pieces every content builder uses to put templates together: materials, children, mesh parts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane::TemplateParts {

using MaterialPtr = std::shared_ptr<Engine::Material>;

MaterialPtr MakeMaterial(const std::string& name, Engine::Color color, float smoothness, float metallic = 0.0f);
// Lit by itself: lamps, lit windows, glowing paint. `glow` scales the colour into the emission.
MaterialPtr MakeGlowing(const std::string& name, Engine::Color color, float smoothness, float glow = 1.0f);

// A template child of `parent` at a local position.
Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector3 localPosition = {});
// Shows `mesh` with `material` on `object`.
Engine::MeshRenderer* AddMesh(Engine::GameObject* object, std::shared_ptr<Engine::Mesh> mesh, MaterialPtr material);
// Child + AddMesh.
Engine::GameObject* AddMeshPart(Engine::GameObject* parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                MaterialPtr material);

}  // namespace Korvane::TemplateParts
