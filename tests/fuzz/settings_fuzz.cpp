// Feeds arbitrary bytes to the settings store reader. Besides not crashing, whatever it keeps must write out
// as a file that reads back whole, with no entry left out, and writes out the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/settings_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    SettingsValues values;
    std::vector<std::string> badEntries;
    std::string error;
    if (!ParseSettingsText(std::string(reinterpret_cast<const char*>(data), size), values, badEntries, error)) {
        if (error.empty() || !values.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = SerializeSettings(values);
    SettingsValues again;
    if (!ParseSettingsText(written, again, badEntries, error) || !badEntries.empty()) __builtin_trap();
    if (again.size() != values.size() || SerializeSettings(again) != written) __builtin_trap();
    return 0;
}
