// The 3D renderer of windowed runs: an ordered list of passes over every enabled renderer of every loaded
// scene, through the main camera, with one sun and its shadows, point lights, ambient, fog and a sky. Headless
// runs never create it (and have no GL context to create it in); their scenes stay plain data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include "engine/render/render_pass.h"

namespace Engine {

class Mesh;

struct RenderStats {
    // Every draw of the frame: surfaces, shadow casters, effects and full-screen passes.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    // Sub-meshes drawn by the opaque and transparent passes.
    int surfaces = 0;
    int triangles = 0;
    // Renderers skipped this frame: outside the view, or beyond the fog and the far plane.
    int culled = 0;
    int meshesOnGpu = 0;
    int texturesOnGpu = 0;
    // Mesh uploads since Install; stays put while no mesh changes.
    uint64_t meshUploads = 0;
    // CPU milliseconds spent issuing the frame (the GPU may still be drawing it).
    double renderMilliseconds = 0.0;
};

class Renderer {
public:
    // Sets up in the window's context (programs wait for their first use) and hooks RenderFrame into the frame loop, after LateUpdate.
    // The window must be open.
    static void Install();
    static bool IsInstalled();
    // Draws one frame into the back buffer; the runner presents it (and may read it back first).
    static void RenderFrame();
    // Frees every GL object while the context is still current; Runtime::Shutdown calls it.
    static void Shutdown();
    static RenderStats lastFrame();
    // For code that must read a mesh after it was drawn (its arrays are freed on upload): false when
    // neither the mesh nor the renderer has them.
    static bool ReadMeshBack(Mesh& mesh);
    // Programs compile when first drawn with; a frame that first needs one pays for it. This compiles one
    // ahead of time and says whether it did (false once all are built), so a few idle frames can take them.
    static bool WarmNextProgram();
    static void WarmPrograms();

    // Adds a pass at the end of its slot; it runs every frame until removed. Install first.
    static void AddPass(RenderPassSlot slot, std::shared_ptr<RenderPass> pass);
    static void RemovePass(const std::shared_ptr<RenderPass>& pass);

    // Draws from this pose instead of the main camera's, which stays where the game put it (a replay's
    // free cameras look from elsewhere without moving anything the game reads). Empty: the camera's own.
    struct ViewPose {
        Vector3 position;
        Quaternion rotation;
    };
    static void SetViewOverride(std::optional<ViewPose> pose);
};

}  // namespace Engine
