// The opaque and transparent surfaces of the draw list.
#include "engine/render/renderer_state.h"

namespace Engine {
namespace {

class OpaquePass final : public RenderPass {
public:
    const char* Name() const override { return "Opaque"; }
    void Execute(FrameContext&) override {
        RendererState& s = *CurrentRendererState();
        for (const DrawItem& item : s.drawList.opaque) s.surfaces.Draw(item, s.meshes, s.textures, s.stats);
        s.surfaces.Finish();
    }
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
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : s.drawList.transparent) s.surfaces.Draw(item, s.meshes, s.textures, s.stats);
        s.surfaces.Finish();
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
