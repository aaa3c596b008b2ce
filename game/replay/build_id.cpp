/*
 * Returns the KORVANE_BUILD_ID macro, which replay playback compares with a replay's own.
 */
#include "game/replay/build_id.h"

#include "korvane_build_id.h"

namespace Korvane {

std::string_view BuildId() { return KORVANE_BUILD_ID; }

}  // namespace Korvane
