/*
 * Runs the base tab's switch first, then changes only the background's alpha.
 */
#include "game/ui/button_tab.h"

namespace Korvane {

void ButtonTab::SetActive(bool isActive) {
    Tab::SetActive(isActive);
    if (auto* image = background.Get()) image->color.a = isActive ? 1.0f : 0.5f;
}

}  // namespace Korvane
