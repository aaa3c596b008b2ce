#include "game/shared/mono_static_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Korvane {

void MonoStaticData::Awake() {
    instance = this;
    // Only a root can be kept across loads; keeping the root keeps this object with it.
    Engine::GameObject::DontDestroyOnLoad(transform()->root()->gameObject());
}

}  // namespace Korvane
