// Feeds arbitrary bytes to the save-file reader. Besides not crashing, whatever it reads must write out as
// a file that reads back without complaint and writes out the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/profile/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Korvane;
    SaveState state;
    std::string error;
    const bool clean = ParseSaveState(std::string_view(reinterpret_cast<const char*>(data), size), state, error);
    if (clean != error.empty()) __builtin_trap();

    const std::string written = SerializeSaveState(state);
    SaveState again;
    if (!ParseSaveState(written, again, error)) __builtin_trap();
    if (SerializeSaveState(again) != written) __builtin_trap();
    return 0;
}
