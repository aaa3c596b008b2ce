/*
 * Gives a car template two LightPool components, one for each end, each on a child object of its
 * own and fed with the lamp positions the caller passes in.
 */
#include "game/content/lamp_glow.h"

#include "engine/render/light_pool.h"
#include "game/content/template_parts.h"

namespace Korvane::LampGlow {
namespace {

// Cool white xenon ahead, warm red behind.
constexpr Engine::Color kHeadlight{0.85f, 0.9f, 1.0f, 1.0f};
constexpr Engine::Color kTailGlow{1.0f, 0.12f, 0.08f, 1.0f};

}  // namespace

void Add(Engine::GameObject* model, const std::vector<Engine::Vector3>& headLamps,
         const std::vector<Engine::Vector3>& tailLamps) {
    auto* head = TemplateParts::Child(model, "Headlight Pool")->AddComponent<Engine::LightPool>();
    head->color = kHeadlight;
    head->lamps = headLamps;
    auto* tail = TemplateParts::Child(model, "Tail Lamp Glow")->AddComponent<Engine::LightPool>();
    tail->color = kTailGlow;
    // The tail pool replaces size and glareSize as well; the head pool keeps LightPool's defaults
    // for both.
    tail->size = {0, 0};
    tail->glareSize = 0.45f;
    tail->lamps = tailLamps;
}

}  // namespace Korvane::LampGlow
