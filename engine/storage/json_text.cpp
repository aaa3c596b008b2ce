#include "engine/storage/json_text.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace Engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The power of ten of the token's leading digit, saturated far beyond any floating range.
int64_t DecimalMagnitude(std::string_view token) {
    size_t i = 0;
    if (i < token.size() && token[i] == '-') ++i;
    bool seenNonZero = false;
    int64_t integerDigits = 0, leadingFractionZeros = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
        if (token[i] != '0') seenNonZero = true;
        if (seenNonZero) ++integerDigits;
    }
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && IsDigit(token[i]); ++i) {
            if (!seenNonZero && token[i] == '0') ++leadingFractionZeros;
            else seenNonZero = true;
        }
    }
    int64_t magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
        int64_t exponent = 0;
        for (; i < token.size() && IsDigit(token[i]); ++i)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (token[i] - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

template <class Float>
bool Overflows(std::string_view token) {
    Float value{};
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // The conversion says "out of range" for underflow too (1e-400), which reads fine as zero.
    return result.ec == std::errc::result_out_of_range && result.ptr == token.data() + token.size() &&
           DecimalMagnitude(token) > 0;
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error) {
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A parse error, or a number too large for a double (out_of_range), which is no less bad data.
        // Drop the library's "[json.exception...]" tag; the rest says where the text went wrong.
        std::string_view what = e.what();
        if (auto tagEnd = what.find("] "); what.starts_with('[') && tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
        if (error) *error = what;
        return false;
    }
    return true;
}

template <class Float>
int NullOutOverflowingNumbers(std::string& text) {
    int replaced = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (!IsDigit(c) && c != '-') continue;
        size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        const std::string_view token(text.data() + i, end - i);
        // "null" needs four characters; nothing shorter than "1e39" overflows a float.
        if (token.size() >= 4 && Overflows<Float>(token)) {
            text.replace(i, token.size(), "null" + std::string(token.size() - 4, ' '));
            ++replaced;
        }
        i = end - 1;
    }
    return replaced;
}

template int NullOutOverflowingNumbers<float>(std::string& text);
template int NullOutOverflowingNumbers<double>(std::string& text);

}  // namespace Engine
