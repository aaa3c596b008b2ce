// The opaque and transparent surfaces of the draw list.
#include <unordered_map>
#include <vector>

#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

// Copies of one sub-mesh with one material (road segments, city blocks, traffic of one model) go in one
// instanced draw, placed where the nearest copy comes in the near-to-far order.
class OpaquePass final : public RenderPass {
public:
    // The returned name is a fixed string literal, so callers can hold the pointer for as long as
    // they like.
    const char* Name() const override { return "Opaque"; }
    void Execute(FrameContext&) override {
        RendererState& s = *CurrentRendererState();
        // Both containers hold pointers into this frame's draw list, and steps point into groups_,
        // so the two are emptied together before anything is added.
        groups_.clear();
        order_.clear();
        for (const DrawItem& item : s.drawList.opaque) {
            if (!s.surfaces.CanInstance(item)) {
                order_.push_back({&item, nullptr});
                continue;
            }
            // try_emplace leaves an existing group alone, so only the first copy adds a step.
            // Items A1, B1, A2 that can be instanced give two steps: A with two copies, then B.
            // The step may keep the vector's address because unordered_map does not move its
            // elements when it rehashes.
            auto [it, added] = groups_.try_emplace(Key{item.mesh->get(), item.material, item.indexStart});
            it->second.push_back(&item);
            if (added) order_.push_back({nullptr, &it->second});
        }
        for (const Step& step : order_) {
            // A group that ended up with one item takes the plain path, so DrawInstanced gets two
            // copies or more.
            if (step.single)
                s.surfaces.Draw(*step.single, s.meshes, s.textures, s.stats);
            else if (step.copies->size() == 1)
                s.surfaces.Draw(*step.copies->front(), s.meshes, s.textures, s.stats);
            else
                s.surfaces.DrawInstanced(*step.copies, s.meshes, s.textures, s.stats);
        }
        s.surfaces.Finish();
    }

private:
    // Mesh and material are compared by address, so equal materials held in two objects form two
    // groups. indexStart keeps sub-meshes of one mesh apart.
    struct Key {
        const Mesh* mesh;
        const Material* material;
        int indexStart;
        bool operator==(const Key&) const = default;
    };
    // A collision costs only time, since operator== still decides which group an item joins.
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) * 31u) ^
                   static_cast<size_t>(k.indexStart) * 131u;
        }
    };
    // One of the two pointers is set and the other is null; Execute tells the kinds apart by
    // testing single.
    struct Step {
        const DrawItem* single;
        const std::vector<const DrawItem*>* copies;
    };
    std::unordered_map<Key, std::vector<const DrawItem*>, KeyHash> groups_;
    std::vector<Step> order_;
};

class TransparentPass final : public RenderPass {
public:
    const char* Name() const override { return "Transparent"; }
    void Execute(FrameContext&) override {
        RendererState& s = *CurrentRendererState();
        if (s.drawList.transparent.empty()) return;
        glEnable(GL_BLEND);
        // The frame's own alpha stays opaque under glass.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Without depth writes a transparent surface cannot hide another one behind it that is
        // drawn later. The list is drawn in the order it comes, so blending depends on how it was
        // sorted.
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : s.drawList.transparent) s.surfaces.Draw(item, s.meshes, s.textures, s.stats);
        s.surfaces.Finish();
        // The mask must go back on, because it also governs glClear: left off, the next depth
        // clear would do nothing.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

class PostProcessingPass final : public RenderPass {
public:
    const char* Name() const override { return "Post-processing"; }
    void Execute(FrameContext& frame) override {
        RendererState& s = *CurrentRendererState();
        s.targets.Composite(frame, s.post);
    }
};

}  // namespace

std::shared_ptr<RenderPass> MakeOpaquePass() { return std::make_shared<OpaquePass>(); }
std::shared_ptr<RenderPass> MakeTransparentPass() { return std::make_shared<TransparentPass>(); }
std::shared_ptr<RenderPass> MakePostProcessingPass() { return std::make_shared<PostProcessingPass>(); }

}  // namespace Engine
