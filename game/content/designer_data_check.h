// Checks every designer data file before any template is built from it.
#pragma once

#include <string>
#include <vector>

namespace Korvane {

// Reads each assets/*.json the game builds from and checks every field the builders read: its type, its
// allowed range, list lengths and required entries. Returns one line per bad field ("file: path: what is
// allowed (found ...)"), each reported once; empty when the data can be built. Bad data must stop the start,
// because the builders would otherwise loop, allocate without bound or read the wrong types.
std::vector<std::string> CheckDesignerData();

}  // namespace Korvane
