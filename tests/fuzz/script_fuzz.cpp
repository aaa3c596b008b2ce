// Feeds arbitrary bytes to the script reader. Besides not crashing, it must say why whenever it refuses a
// script, accept nothing it cannot run, and read the same text the same way twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    Engine::Script first, second;
    std::string error, secondError;
    const bool parsed = first.Parse(source, error);
    if (parsed != error.empty()) __builtin_trap();
    if (second.Parse(source, secondError) != parsed || secondError != error) __builtin_trap();
    if (parsed && first.Commands().size() != second.Commands().size()) __builtin_trap();
    for (const auto& command : first.Commands())
        if (command.verb.empty() || command.line < 1) __builtin_trap();
    return 0;
}
