// Feeds arbitrary bytes to the replay reader, once as they come and once with their checksum made right, so
// the fuzzer gets past the checksum into every part of the file. Besides not crashing, a replay it reads
// must write out as bytes that read back to the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/shared/replay.h"

namespace {

void Check(std::string_view bytes) {
    using namespace Korvane;
    Replay replay;
    std::string error;
    const bool read = DecodeReplay(bytes, replay, error);
    if (read == !error.empty()) __builtin_trap();
    if (!read) return;
    const std::string written = EncodeReplay(replay);
    Replay again;
    if (!DecodeReplay(written, again, error) || !(again == replay) || EncodeReplay(again) != written) __builtin_trap();
}

std::string WithChecksum(std::string_view bytes) {
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : body) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    std::string out(body);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(h >> (8 * i)));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (size >= 8) Check(WithChecksum(bytes));
    return 0;
}
