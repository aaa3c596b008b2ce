// The frame as an ordered list of passes. Each slot runs its passes in the order they were added; a new
// effect is a new pass in its slot, not an edit of the frame.
#pragma once

#include <memory>

#include "engine/math/matrix4x4.h"
#include "engine/render/render_quality.h"

namespace Engine {

class Camera;
struct RenderStats;

// In drawing order but for Sky, which runs right after Opaque behind the depth test, so only the pixels
// no surface covered are shaded. The sun's shadow map is drawn before Opaque, which samples it; the Shadows
// slot darkens what is already on screen (blob shadows at the lowest qualities).
enum class RenderPassSlot { Sky, Opaque, Shadows, Transparent, ParticlesAndTrails, WorldTextAndSprites, PostProcessing, ScreenUi };
inline constexpr int kRenderPassSlots = 8;

struct FrameContext {
    const Camera* camera = nullptr;
    Matrix4x4 projection;
    Matrix4x4 worldToCamera;
    Matrix4x4 worldToClip;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    // Pixels of the target the scene is drawn into (scaled by quality), and of the window.
    int sceneWidth = 0, sceneHeight = 0;
    int screenWidth = 0, screenHeight = 0;
    RenderQuality quality;
    float deltaTime = 0.0f;
    RenderStats* stats = nullptr;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual const char* Name() const = 0;
    // Runs with the scene's target bound (the window's for PostProcessing and ScreenUi), depth test on.
    virtual void Execute(FrameContext& frame) = 0;
    // Frees the pass's GL objects; the renderer calls it at shutdown while the context is still current.
    virtual void Release() {}
    // A pass that builds its program on first use compiles it here ahead of time; false when it has none left.
    virtual bool WarmProgram() { return false; }
};

}  // namespace Engine
