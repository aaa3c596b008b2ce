// One page of a tab set: shows its content exactly while it is the active tab.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Korvane {

class Tab : public Engine::Behaviour {
    ENGINE_COMPONENT(Tab)
public:
    // Scene-set.
    Engine::Ref<Engine::GameObject> content;

    bool IsActive() const { return isActive_; }
    Engine::GameObject* Content() const { return content.Get(); }

    virtual void SetActive(bool isActive = true);
    void Switch() { SetActive(!isActive_); }

private:
    bool isActive_ = false;
};

}  // namespace Korvane
