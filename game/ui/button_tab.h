// A tab whose button background dims to half alpha while another tab is open.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "game/ui/tab.h"

namespace Korvane {

class ButtonTab final : public Tab {
    ENGINE_COMPONENT(ButtonTab)
public:
    // Scene-set.
    Engine::Ref<Engine::Image> background;

    void SetActive(bool isActive = true) override;
};

}  // namespace Korvane
