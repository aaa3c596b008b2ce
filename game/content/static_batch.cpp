/*
 * Cuts the draws under a root by merging meshes that can share one. Collect walks the tree depth
 * first and sorts eligible parts into groups by material, shadow setting and layer; Batch then
 * builds one merged child for each group of two or more and strips the sources. Creating and
 * destroying wait until the walk is over, so the child lists stay unchanged while they are being
 * iterated.
 */
#include "game/content/static_batch.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace Korvane::StaticBatch {
namespace {

// The pointers are borrowed from the live part and are dead once Batch destroys it.
struct Candidate {
    Engine::MeshFilter* filter;
    Engine::MeshRenderer* renderer;
    Engine::Matrix4x4 toRoot;
};

using Key = std::tuple<const Engine::Material*, bool, int>;

// Also true for an object with only a transform, so plain grouping nodes pass and their children
// are still visited.
bool OnlyDrawsAMesh(const Engine::GameObject& go) {
    for (const auto& component : go.components()) {
        const Engine::Component* c = component.get();
        if (c != go.transform() && !dynamic_cast<const Engine::MeshFilter*>(c) &&
            !dynamic_cast<const Engine::MeshRenderer*>(c))
            return false;
    }
    return true;
}

void Collect(Engine::GameObject& go, const Engine::Matrix4x4& parentToRoot, std::map<Key, std::vector<Candidate>>& groups,
             std::vector<Key>& order) {
    // Returning here drops the whole subtree: a child of a scripted or inactive object depends on
    // that parent, however plain the child is.
    if (!go.activeSelf() || !OnlyDrawsAMesh(go)) return;
    const Engine::Transform* t = go.transform();
    const Engine::Matrix4x4 toRoot = parentToRoot * Engine::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    auto* filter = go.GetComponent<Engine::MeshFilter>();
    auto* renderer = go.GetComponent<Engine::MeshRenderer>();
    if (filter && renderer && renderer->enabled && filter->mesh && Engine::Renderer::ReadMeshBack(*filter->mesh) &&
        !filter->mesh->triangles.empty() &&
        filter->mesh->subMeshCount() == 1 && renderer->materials.size() == 1 && renderer->materials.front() &&
        renderer->materials.front()->shader != Engine::ShaderKind::Transparent) {
        const Key key{renderer->materials.front().get(), renderer->castShadows, go.layer()};
        auto [it, added] = groups.try_emplace(key);
        // The map sorts by material address, which can differ between runs; this list keeps
        // first-seen order, so batches are created in tree order.
        if (added) order.push_back(key);
        it->second.push_back({filter, renderer, toRoot});
    }
    for (const auto& child : go.children()) Collect(*child, toRoot, groups, order);
}

}  // namespace

// The root must not be null, and its own mesh is never a candidate.
int Batch(Engine::GameObject* root) {
    std::map<Key, std::vector<Candidate>> groups;
    std::vector<Key> order;
    // The root's own transform is where the copies go, so it is left out of the parts' placement.
    for (const auto& child : root->children()) Collect(*child, Engine::Matrix4x4::identity(), groups, order);
    int saved = 0;
    for (const Key& key : order) {
        const std::vector<Candidate>& parts = groups[key];
        if (parts.size() < 2) continue;
        std::vector<Engine::MeshMergePart> meshes;
        meshes.reserve(parts.size());
        for (const Candidate& c : parts) meshes.push_back({c.filter->mesh.get(), c.toRoot, 0});
        const std::string name = root->name() + " " + parts.front().renderer->materials.front()->name;
        Engine::GameObject* batch = Engine::GameObject::CreateTemplate("Static Batch " + parts.front().renderer->materials.front()->name);
        batch->SetParent(root, false);
        batch->SetLayer(std::get<2>(key));
        batch->AddComponent<Engine::MeshFilter>()->mesh = Engine::MergeMeshes(meshes, name);
        auto* renderer = batch->AddComponent<Engine::MeshRenderer>();
        renderer->materials = parts.front().renderer->materials;
        renderer->castShadows = std::get<1>(key);
        for (const Candidate& c : parts) {
            Engine::GameObject* part = c.filter->gameObject();
            // Three components means exactly transform, filter and renderer. Parents precede their
            // children within a group, so a parent still has children here and loses only its
            // mesh, keeping its transform for them.
            if (part->children().empty() && part->components().size() == 3) {
                Engine::Runtime::DestroyNow(part);
            } else {
                Engine::Runtime::DestroyNow(c.renderer);
                Engine::Runtime::DestroyNow(c.filter);
            }
        }
        // Each group becomes one draw: groups of five and three parts save 4 + 2 = 6.
        saved += static_cast<int>(parts.size()) - 1;
    }
    return saved;
}

}  // namespace Korvane::StaticBatch
