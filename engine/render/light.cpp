/*
 * Keeps a list of enabled lights that OnEnable and OnDisable maintain and the static queries read.
 * Each access first drops references that have gone null, so the loops can follow the rest without
 * a check.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Engine {
namespace {

std::vector<Ref<Light>>& EnabledLights() {
    static std::vector<Ref<Light>> lights;
    std::erase_if(lights, [](const Ref<Light>& l) { return !l; });
    return lights;
}

}  // namespace

void Light::OnEnable() { EnabledLights().push_back(this); }

void Light::OnDisable() {
    std::erase_if(EnabledLights(), [this](const Ref<Light>& l) { return l.Get() == this; });
}

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (auto& l : EnabledLights())
        if (l->isActiveAndEnabled()) out.push_back(l.Get());
    return out;
}

Light* Light::sun() {
    Light* best = nullptr;
    for (Light* l : allLights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace Engine
