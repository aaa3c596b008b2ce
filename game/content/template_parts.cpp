/*
 * Small builders for materials and template objects. A child is created as a template, parented,
 * then placed; AddMesh gives an object its mesh filter and renderer, and AddMeshPart chains the
 * two. Every MakeMaterial call allocates a new material, so parts share one only when the caller
 * passes the same pointer on.
 */
#include "game/content/template_parts.h"

namespace Korvane::TemplateParts {

MaterialPtr MakeMaterial(const std::string& name, Engine::Color color, float smoothness, float metallic) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->smoothness = smoothness;
    material->metallic = metallic;
    return material;
}

MaterialPtr MakeGlowing(const std::string& name, Engine::Color color, float smoothness, float glow) {
    MaterialPtr material = MakeMaterial(name, color, smoothness);
    material->shader = Engine::ShaderKind::Emissive;
    // At the default glow of 1 the emission equals the colour.
    material->emission = color * glow;
    return material;
}

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector3 localPosition) {
    Engine::GameObject* child = Engine::GameObject::CreateTemplate(name);
    child->SetParent(parent, false);
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

Engine::MeshRenderer* AddMesh(Engine::GameObject* object, std::shared_ptr<Engine::Mesh> mesh, MaterialPtr material) {
    object->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    // A single material slot, index 0, the slot traffic code records for its painted parts.
    renderer->materials = {std::move(material)};
    return renderer;
}

Engine::GameObject* AddMeshPart(Engine::GameObject* parent, const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                MaterialPtr material) {
    Engine::GameObject* part = Child(parent, name);
    AddMesh(part, std::move(mesh), std::move(material));
    return part;
}

}  // namespace Korvane::TemplateParts
