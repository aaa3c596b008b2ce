// The id of this build as replays carry it: a hash of the engine, game and asset files it was built from.
#pragma once

#include <string_view>

namespace Korvane {

std::string_view BuildId();

}  // namespace Korvane
