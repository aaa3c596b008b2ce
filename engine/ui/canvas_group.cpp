/*
 * Folds the canvas groups above an object into one answer per question. A single walk from the
 * object to the root visits the groups, and the three queries multiply the alphas or combine the
 * flags with a logical and. Without a group on the way they return 1, true and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace Engine {
namespace {

template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        const CanvasGroup* group = g->GetComponent<CanvasGroup>();
        if (!group) continue;
        fn(*group);
        // Tested after the call, so the ignoring group itself still counts: alpha 0.5 here and 0.4
        // above give 0.5, not 0.2.
        if (group->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace Engine
