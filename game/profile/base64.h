// Standard Base64 (RFC 4648 alphabet, "=" padding), as the save file stores the coin balance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

std::string EncodeBase64(std::string_view bytes);

// Null when the text is not Base64: a character outside the alphabet, a length that is no multiple of four
// or padding anywhere but the end. ASCII whitespace is skipped, as earlier versions' reader did.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace Korvane
