// What each quality level costs: pixels drawn, samples per pixel, shadow detail and effect detail.
// The level is the application's (Application::qualityLevel); the renderer reads it every frame.
#pragma once

namespace Engine {

struct RenderQuality {
    // The scene is drawn at this share of the window's size and scaled up.
    float resolutionScale = 1.0f;
    // Samples per pixel; 0 or 1 means none.
    int msaaSamples = 0;
    // Texels along a side of the sun's shadow map; 0 draws blob shadows under marked objects instead.
    int shadowMapSize = 1024;
    // Metres around the camera that the shadow map covers.
    float shadowDistance = 60.0f;
    // Four filtered lookups per pixel instead of one.
    bool softShadows = false;
    // Share of the particles an emitter asks for that are born, and whether bloom runs.
    float effectDetail = 1.0f;
    bool bloom = true;
    // Light worked out at the vertices instead of the pixels (no shadow map to read at those levels).
    bool vertexLighting = false;

    // Levels 0 (lowest) to 5; outside that range the nearest level.
    static RenderQuality ForLevel(int level);
    static constexpr int kLevels = 6;
};

}  // namespace Engine
