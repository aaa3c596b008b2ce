/*
 * Buying a road, or taking it back, changes the run-time flags first; WriteUnlock then stores 1 or
 * 0 in the profile under the road's id and saves the profile.
 */
#include "game/world/road_scriptable.h"

#include "engine/core/log.h"
#include "game/profile/user_data.h"

namespace Korvane {

void RoadScriptable::Own() {
    isOpen = true;
    isOwned = true;
    WriteUnlock(1);
}

// A road open by default returns before the write, so its profile entry keeps its value.
void RoadScriptable::UnOwn() {
    isOwned = isOpenByDefault;
    if (isOpenByDefault) return;
    isOpen = false;
    WriteUnlock(0);
}

void RoadScriptable::WriteUnlock(int value) const {
    auto& unlocked = UserData::RoadsUnlocked;
    const int index = static_cast<int>(id);
    if (!unlocked || index < 0 || index >= static_cast<int>(unlocked->size())) {
        Engine::Log::Error("Road \"" + name + "\": the profile has no unlock entry for road " + std::string(ToString(id)) +
                           "; RoadsUnlocked needs one entry per RoadType");
        return;
    }
    (*unlocked)[static_cast<size_t>(index)] = value;
    UserData::SaveState();
}

}  // namespace Korvane
