// Fades and locks a whole branch of the UI at once: its alpha multiplies every graphic under it, and it can
// stop the branch from taking touches.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    // False: buttons under it ignore presses but still catch touches (nothing behind them gets one).
    bool interactable = true;
    // False: touches pass through the branch to what lies behind.
    bool blocksRaycasts = true;
    // True: groups further up the hierarchy no longer apply to this branch.
    bool ignoreParentGroups = false;

    // Products of every group from `object` up to the root (or to a group that ignores its parents).
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);
};

}  // namespace Engine
