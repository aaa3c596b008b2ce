/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. The decoder
 * ignores blanks and line breaks but returns nothing for any other malformed text.
 */
#include "game/profile/base64.h"

#include <cstdint>

namespace Korvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through uint8_t matters where char is signed: a byte from 0x80 up would otherwise
        // spread its sign over the neighbouring bits. "Man" becomes 0x4D616E, which splits into
        // 19, 22, 5 and 46, or "TWFu".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over here; "=" fills the group, so "M" gives "TQ==" and "Ma" gives
    // "TWE=".
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) compact += c;
    // Text without its padding is refused here, while empty text passes and decodes to an empty
    // string.
    if (compact.size() % 4 != 0) return std::nullopt;

    std::string out;
    out.reserve(compact.size() / 4 * 3);
    for (size_t i = 0; i < compact.size(); i += 4) {
        const bool last = i + 4 == compact.size();
        int padding = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = compact[i + k];
            if (c == '=') {
                // Only the last one or two characters of the whole text may be padding.
                if (!last || k < 2) return std::nullopt;
                ++padding;
                v <<= 6;
                continue;
            }
            // A character after padding, as in "TQ=x", is an error.
            if (padding > 0) return std::nullopt;
            int s = SextetOf(c);
            if (s < 0) return std::nullopt;
            v = v << 6 | uint32_t(s);
        }
        out += char(v >> 16);
        // Each "=" stands for one byte that was not there: "TWE=" yields two bytes and "TQ==" one.
        if (padding < 2) out += char((v >> 8) & 0xff);
        if (padding < 1) out += char(v & 0xff);
    }
    return out;
}

}  // namespace Korvane
