#include "engine/render/render_quality.h"

#include <algorithm>

namespace Engine {

RenderQuality RenderQuality::ForLevel(int level) {
    // Scale, samples, shadow size, shadow distance, soft shadows, effect detail, bloom, vertex lighting.
    static constexpr RenderQuality kTable[kLevels] = {
        {0.6f, 0, 0, 0.0f, false, 0.25f, false, true},
        {0.8f, 0, 0, 0.0f, false, 0.5f, false, true},
        {1.0f, 0, 1024, 45.0f, false, 0.75f, false},
        {1.0f, 0, 1024, 60.0f, false, 1.0f, true},
        {1.0f, 2, 2048, 80.0f, true, 1.0f, true},
        {1.0f, 4, 4096, 100.0f, true, 1.0f, true},
    };
    return kTable[std::clamp(level, 0, kLevels - 1)];
}

}  // namespace Engine
