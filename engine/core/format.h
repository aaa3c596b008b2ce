// The one way numbers become text for the player: C#-style format patterns, invariant culture.
//
// Standard patterns: a letter and an optional precision of up to two digits.
//   F/f fixed (default 2 decimals), N/n fixed with "," groups (default 2), D/d integers zero-padded
//   (a fractional value is a logged error and is truncated),
//   G/g and R/r shortest round-trip text ("" means G), E/e scientific (default 6, exponent of 3+ digits),
//   P/p percent (value x 100, default 2, " %" suffix).
// Custom patterns: 0 (digit or zero), # (digit if significant), . (decimal point), "," between
// placeholders (groups of three), "," right before the point or at the end (divide by 1000), % (x 100),
// 'text' and "text" literals, \ escape, up to three sections "positive;negative;zero". Anything else is
// literal text; exponent placeholders and per-mille are not supported.
//
// Rounding is half away from zero on the value's shortest round-trip decimal digits, so 1.005 with "F2"
// gives "1.01" although the double is a little below 1.005, and 2.5 with "0" gives "3". Float arguments
// use the float's own shortest digits (0.35f behaves as 0.35, not as 0.3499999940395355).
// A value that rounds to zero prints without a minus sign ("-0.001" with "F2" gives "0.00"): a "-0" on a
// speedometer or timer is noise to the player.
// Malformed patterns are data errors: they are logged and the output is the best effort.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
std::string Format(std::int64_t value, std::string_view pattern);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string Format(T value, std::string_view pattern) {
    return Format(static_cast<std::int64_t>(value), pattern);
}

// One argument of FormatComposite: an integer, a float, a double, a bool ("True"/"False") or text
// (which ignores any format). Text is viewed, not copied: it must outlive the call, as arguments do.
class FormatArg {
public:
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(bool v) : value(v) {}
    FormatArg(char v) : value(std::string(1, v)) {}
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(std::string_view v) : value(v) {}
    FormatArg(const char* v) : value(std::string_view(v)) {}
    FormatArg(const std::string& v) : value(std::string_view(v)) {}

    std::string ToString(std::string_view pattern) const;

private:
    std::variant<std::int64_t, float, double, bool, std::string_view, std::string> value;
};

// "{index[,alignment][:pattern]}" items, "{{" and "}}" for braces: "Spins {0}", "{0}:{1:D2}", "{2:F1}".
// A positive alignment pads on the left, a negative one on the right.
std::string FormatCompositeArgs(std::string_view pattern, const FormatArg* args, std::size_t count);

template <typename... Args>
std::string FormatComposite(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatCompositeArgs(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatCompositeArgs(pattern, list, sizeof...(Args));
    }
}

}  // namespace Engine
