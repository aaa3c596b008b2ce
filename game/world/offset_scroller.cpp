/*
 * Drives the v offset of a material's texture from game time. Start remembers the material and its
 * original offset, Update overwrites v and leaves u at its saved value, and OnDisable puts the
 * original back.
 */
#include "game/world/offset_scroller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace Korvane {

float OffsetScroller::OffsetAt(float time, float scrollSpeed) {
    // Double precision keeps the fraction usable at large times, and floor keeps it positive for
    // negative speeds: 7 s at 0.3 gives 2.1, so 0.1, while 1 s at -0.25 gives 0.75.
    const double cycles = static_cast<double>(time) * static_cast<double>(scrollSpeed);
    const double fraction = cycles - std::floor(cycles);
    // A fraction a hair under 1 rounds to 1.0f; that is the same texel row as 0.
    const float v = static_cast<float>(fraction);
    return v >= 1.0f ? 0.0f : v;
}

void OffsetScroller::Start() {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    material = renderer ? renderer->material() : nullptr;
    if (!material) {
        Engine::Log::Error("OffsetScroller on \"" + gameObject()->name() + "\": the object needs a MeshRenderer with a material");
        return;
    }
    savedOffset = material->mainTextureOffset;
}

void OffsetScroller::Update() {
    if (material) material->mainTextureOffset = {savedOffset.x, OffsetAt(Engine::Time::time(), scrollSpeed)};
}

void OffsetScroller::OnDisable() {
    if (material) material->mainTextureOffset = savedOffset;
}

}  // namespace Korvane
