// The 3D renderer of windowed runs: every enabled MeshRenderer of every loaded scene, through the main
// camera, with one sun, point lights, ambient, fog and a sky. Headless runs never create it (and have no
// GL context to create it in); their scenes stay plain data.
#pragma once

#include <cstdint>

namespace Engine {

struct RenderStats {
    int drawCalls = 0;
    // Renderers skipped this frame because they were outside the camera's view.
    int culled = 0;
    int meshesOnGpu = 0;
    // Mesh uploads since Install; stays put while no mesh changes.
    uint64_t meshUploads = 0;
};

class Renderer {
public:
    // Builds the shaders in the window's context and hooks RenderFrame into the frame loop, after LateUpdate.
    // The window must be open.
    static void Install();
    static bool IsInstalled();
    // Draws one frame into the back buffer; the runner presents it (and may read it back first).
    static void RenderFrame();
    // Frees every GL object while the context is still current; Runtime::Shutdown calls it.
    static void Shutdown();
    static RenderStats lastFrame();
};

}  // namespace Engine
