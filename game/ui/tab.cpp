/*
 * Records whether a tab is active and switches its content object to match, if it has one.
 */
#include "game/ui/tab.h"

namespace Korvane {

void Tab::SetActive(bool isActive) {
    isActive_ = isActive;
    if (auto* go = content.Get()) go->SetActive(isActive);
}

}  // namespace Korvane
