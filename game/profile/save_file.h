// The text of "data.json": one compact JSON object with the members of SaveState in their order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/save_state.h"

namespace Korvane {

// Absent lists are written as [], floats in their shortest form that reads back exactly.
std::string SerializeSaveState(const SaveState& state);

// Starts from a new record and takes every member it can read; members may be missing, in any order, and
// unknown ones are ignored. False when anything was wrong (not JSON, cut short, a member of the wrong type,
// funds that are not Base64 of a whole number): error says what, and state holds what could be read. After a
// JSON syntax error that means the members and car records that were complete before it. Never touches the disk.
[[nodiscard]] bool ParseSaveState(std::string_view text, SaveState& state, std::string& error);

// The balance as the file stores it: Base64 of its ASCII decimal text.
std::string EncodeFunds(int64_t funds);
std::optional<int64_t> DecodeFunds(std::string_view base64);

}  // namespace Korvane
