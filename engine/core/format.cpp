/*
 * Turns values into text under numeric patterns such as "F2" or "#,##0.0", and fills items such as
 * "{0,8:F2}" in longer strings. Finite numbers first become a Decimal, a digit string with a power
 * of ten, so rounding and layout work on decimal digits instead of binary floats. FormatDecimal
 * then sends a letter with up to two digits to FormatStandard and other patterns to FormatCustom.
 * Composite strings reach the same Format overloads through FormatArg::ToString. An unsupported
 * letter or a malformed item is logged and text is still produced.
 */
#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/log.h"

namespace Engine {
namespace {

enum class Kind { Integer, Float, Double };

// value = 0.digits x 10^scale; digits carry no leading or trailing zeros; empty digits means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 is held as digits "12345" with scale 3, and 0.05 as "5" with scale -1.
    int scale = 0;
    Kind kind = Kind::Double;

    bool IsZero() const { return digits.empty(); }
};

void Normalize(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has a single form without scale or sign, so -0.001 printed with two decimals comes out
    // as 0.00.
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

template <typename F>
Decimal FromFloating(F value, Kind kind) {
    // Scientific form gives the shortest round-trip digits and an explicit exponent in one go.
    char buffer[64];
    // The shortest digits depend on the type: 0.1f gives 1e-01, but widened to double it would
    // give 1.0000000149011612e-01. Keep F as the caller's type.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view s(buffer, static_cast<std::size_t>(end - buffer));
    Decimal d;
    d.kind = kind;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] != '.') d.digits += s[i];
    }
    int exponent = 0;
    if (i + 1 < s.size()) {
        std::size_t e = i + 1;
        // from_chars accepts a minus sign but not a plus.
        if (s[e] == '+') ++e;
        std::from_chars(s.data() + e, s.data() + s.size(), exponent);
    }
    // to_chars puts the point after the first digit and Decimal puts it before, hence the one:
    // 1.2345e+02 becomes scale 3.
    d.scale = exponent + 1;
    Normalize(d);
    return d;
}

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.kind = Kind::Integer;
    d.negative = value < 0;
    // Negated as unsigned, because the smallest int64 has no positive counterpart in its own type.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    // Must be taken before Normalize strips trailing zeros: 1200 ends as "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep) {
    // Here the number is below a tenth of the last kept place and cannot round up. With keep at 0
    // it still can: 0.6 without decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
    } else if (static_cast<std::size_t>(keep) < d.digits.size()) {
        bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9') --i;
            // The carry ran through nines only. 9.99 at one decimal keeps two of its digits "999"
            // and becomes "1" with scale 2, printed as 10.0.
            if (i < 0) {
                d.digits = "1";
                d.scale += 1;
            } else {
                // Nines behind place i would turn into trailing zeros, so they are cut: 1.299 at
                // two decimals goes from "129" to "13".
                d.digits.resize(i + 1);
                d.digits[i]++;
            }
        }
    }
    Normalize(d);
}

// Places outside the stored digits read as zero, which restores stripped trailing zeros and
// supplies those after the point in 0.05.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[index] : '0';
}

// Integer part (at least "0"), then `decimals` decimals; d is already rounded.
void AppendFixed(std::string& out, const Decimal& d, int decimals, bool grouped) {
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) {
            out += DigitAt(d, i);
            int remaining = d.scale - 1 - i;
            if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j) out += DigitAt(d, d.scale + j);
    }
}

void AppendExponent(std::string& out, char letter, int exponent, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(minDigits - e.size(), '0');
    out += e;
}

void AppendGeneral(std::string& out, const Decimal& d, int maxDigits, char expLetter) {
    int digPos = d.scale;
    bool scientific = false;
    // The scale is the count of integer digits. 0.0001 has scale -3 and is written out; 0.00001
    // has -4 and becomes 1E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t di = 0;
    if (digPos > 0) {
        do {
            out += di < d.digits.size() ? d.digits[di++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (di < d.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (di < d.digits.size()) out += d.digits[di++];
    }
    if (scientific) AppendExponent(out, expLetter, d.scale - 1, 2);
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter and at most two digits; anything else is a custom pattern.
bool ParseStandard(std::string_view pattern, char& letter, int& precision) {
    // -1 means no precision was given, which differs from 0: "F" prints two decimals, "F0" none.
    precision = -1;
    if (pattern.empty()) {
        letter = 'G';
        return true;
    }
    // A lone letter counts as standard even if no format uses it, so "x" ends in the error branch
    // of FormatStandard, while "abc" is a custom pattern.
    if (!IsAsciiLetter(pattern[0]) || pattern.size() > 3) return false;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        if (!IsDigit(pattern[i])) return false;
    }
    letter = pattern[0];
    if (pattern.size() > 1) {
        precision = 0;
        for (std::size_t i = 1; i < pattern.size(); ++i) precision = precision * 10 + (pattern[i] - '0');
    }
    return true;
}

std::string FormatStandard(Decimal d, char letter, int precision, std::string_view pattern) {
    std::string out;
    char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    switch (upper) {
        case 'F':
        case 'N': {
            int decimals = precision < 0 ? 2 : precision;
            // Scale plus decimals is the number of digits down to the last decimal: 1234.567 under
            // "F2" keeps 4 + 2 and gives 1234.57. The sign is read only afterwards, since rounding
            // to zero clears it.
            RoundDigits(d, d.scale + decimals);
            if (d.negative) out += '-';
            AppendFixed(out, d, decimals, upper == 'N');
            return out;
        }
        case 'P': {
            int decimals = precision < 0 ? 2 : precision;
            // Multiplies by 100 by moving the point: 0.1234 goes from scale 0 to 2 and prints as
            // 12.34 %.
            if (!d.IsZero()) d.scale += 2;
            RoundDigits(d, d.scale + decimals);
            if (d.negative) out += '-';
            AppendFixed(out, d, decimals, true);
            out += " %";
            return out;
        }
        case 'D': {
            // More digits than the scale means there is a fraction. It is cut, not rounded: 12.7
            // gives 12.
            if (static_cast<int>(d.digits.size()) > std::max(d.scale, 0)) {
                Log::Error("Format: \"" + std::string(pattern) + "\" is for integers; the fraction is dropped");
                d.digits.resize(static_cast<std::size_t>(std::max(d.scale, 0)));
                Normalize(d);
            }
            std::string digits;
            AppendFixed(digits, d, 0, false);
            if (d.negative) out += '-';
            // The padding leaves the sign out of its count: -42 under "D5" is -00042.
            if (static_cast<int>(digits.size()) < precision) out.append(precision - digits.size(), '0');
            out += digits;
            return out;
        }
        case 'E': {
            int decimals = precision < 0 ? 6 : precision;
            // One digit stands before the point, hence decimals + 1: 1234.5 under "E2" keeps "123"
            // and prints 1.23E+003.
            RoundDigits(d, decimals + 1);
            if (d.negative) out += '-';
            out += DigitAt(d, 0);
            if (decimals > 0) {
                out += '.';
                for (int j = 1; j <= decimals; ++j) out += DigitAt(d, j);
            }
            AppendExponent(out, letter == 'e' ? 'e' : 'E', d.IsZero() ? 0 : d.scale - 1, 3);
            return out;
        }
        case 'G':
        case 'R': {
            char expLetter = letter == 'g' || letter == 'r' ? 'e' : 'E';
            int maxDigits;
            // "G0", and "R" with any precision, go on to the unrounded cases below. 1234567 under
            // "G3" keeps "123" and, as scale 7 exceeds 3, prints 1.23E+06.
            if (upper == 'G' && precision > 0) {
                maxDigits = precision;
                RoundDigits(d, precision);
            } else if (d.kind == Kind::Integer) {
                // Without a precision, integers never switch to scientific notation.
                maxDigits = INT_MAX;
            } else {
                // Shortest digits, but short values stay out of scientific notation up to the type's precision.
                maxDigits = std::max(static_cast<int>(d.digits.size()), d.kind == Kind::Float ? 7 : 15);
            }
            if (d.negative) out += '-';
            AppendGeneral(out, d, maxDigits, expLetter);
            return out;
        }
        default:
            Log::Error("Format: unsupported pattern \"" + std::string(pattern) + "\"; printed as \"G\"");
            return FormatStandard(std::move(d), 'G', -1, "G");
    }
}

// Start of section 1 or 2 of a custom pattern; 0 (the first section) when it is missing or empty.
std::size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    std::size_t i = 0;
    while (i < f.size()) {
        char ch = f[i++];
        // Semicolons that are quoted or escaped do not separate sections.
        if (ch == '\'' || ch == '"') {
            while (i < f.size() && f[i++] != ch) {
            }
        } else if (ch == '\\') {
            if (i < f.size()) ++i;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (i < f.size() && f[i] != ';') return i;
            break;
        }
    }
    return 0;
}

struct SectionLayout {
    int digitCount = 0;       // 0 and # placeholders
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // index of the first 0 placeholder
    int lastZero = 0;         // index after the last 0 placeholder
    int scaleAdjust = 0;      // powers of ten from % and scaling commas
    bool grouped = false;
};

SectionLayout ReadLayout(std::string_view f, std::size_t start) {
    SectionLayout s;
    int commaPos = -1, commaCount = 0;
    for (std::size_t i = start; i < f.size();) {
        char ch = f[i++];
        if (ch == ';') break;
        switch (ch) {
            case '#': s.digitCount++; break;
            case '0':
                if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
                s.digitCount++;
                s.lastZero = s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                // Commas ahead of the first placeholder or after the point do not affect the
                // layout.
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (commaPos >= 0) {
                        // No placeholder since the last comma, so the run grows: "0,," ends with a
                        // run of two at the point, and 1234567 is scaled down by six places to 1.
                        if (commaPos == s.digitCount) {
                            commaCount++;
                            break;
                        }
                        s.grouped = true;
                    }
                    commaPos = s.digitCount;
                    commaCount = 1;
                }
                break;
            case '%': s.scaleAdjust += 2; break;
            case '\'':
            case '"':
                while (i < f.size() && f[i++] != ch) {
                }
                break;
            case '\\':
                if (i < f.size()) ++i;
                break;
            default: break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    // Commas right before the point (or the end) scale by 1000 each; elsewhere they ask for groups.
    if (commaPos >= 0) {
        // In "#,##0" the comma sits after 1 placeholder and the point after 4, so it asks for
        // groups.
        if (commaPos == s.decimalPos) {
            s.scaleAdjust -= commaCount * 3;
        } else {
            s.grouped = true;
        }
    }
    return s;
}

std::string FormatCustom(Decimal d, std::string_view f) {
    std::size_t start = FindSection(f, d.IsZero() ? 2 : (d.negative ? 1 : 0));
    SectionLayout layout;
    while (true) {
        layout = ReadLayout(f, start);
        if (d.IsZero()) break;
        d.scale += layout.scaleAdjust;
        // The added difference is the number of decimal placeholders. 0.004 under "0.00;-0.00;nil"
        // rounds to zero here, so the loop reads the third section, leaves at the zero check above
        // and prints "nil".
        RoundDigits(d, d.scale + layout.digitCount - layout.decimalPos);
        if (!d.IsZero()) break;
        // Rounded away to zero: the zero section (or the first) takes over.
        std::size_t zeroStart = FindSection(f, 2);
        if (zeroStart == start) break;
        start = zeroStart;
    }

    // The first section carries no sign of its own, so a negative value gets one.
    std::string out;
    // -5 prints as -5 under "0" but as (5) under "0;(0)".
    if (d.negative && start == 0) out += '-';

    // Limits, in digPos places, between which missing digits print as 0, even at a # between two
    // zeros. "#0.0#" gives 1 and -1: places up to 1 and above -1 are filled, so the units and the
    // first decimal.
    int forcedInt = layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
    int forcedFrac = layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
    // digPos counts down the place of the next placeholder: 1 is units, 0 the first decimal.
    int digPos = std::max(d.scale, layout.decimalPos);
    // Integer digits minus integer placeholders. 1234 under "0.0" gives 3, so the first 0 writes
    // 123 and then its own 4; 7 under "000" gives -2, so two placeholders pass before the 7.
    int adjust = d.scale - layout.decimalPos;
    std::size_t di = 0;
    auto nextDigit = [&]() -> char { return di < d.digits.size() ? d.digits[di++] : '\0'; };
    // Places 4, 7 and so on end a group, the thousands and the millions.
    auto groupAfter = [&](int pos) { return layout.grouped && pos > 1 && (pos - 1) % 3 == 0; };
    bool decimalWritten = false;

    for (std::size_t i = start; i < f.size();) {
        char ch = f[i++];
        if (ch == ';') break;
        // More integer digits than placeholders: all the extra ones go at the first placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // The point triggers this too, for patterns that open with it: 12.5 under ".00" writes
            // 12 first.
            for (; adjust > 0; --adjust, --digPos) {
                char c = nextDigit();
                out += c ? c : '0';
                if (groupAfter(digPos)) out += ',';
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                if (adjust < 0) {
                    ++adjust;
                    // The number has no digit this high. An integer place prints 0 only from the
                    // first 0 placeholder on; decimal places are 0 or lower and pass the test
                    // every time, so 0.05 under "#.##" gives .05.
                    c = digPos <= forcedInt ? '0' : '\0';
                } else {
                    c = nextDigit();
                    // The digits have run out: 5 under "0.0#" gets one 0 after the point and
                    // nothing for the #.
                    if (!c) c = digPos > forcedFrac ? '0' : '\0';
                }
                if (c) {
                    out += c;
                    if (groupAfter(digPos)) out += ',';
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point is left out when no decimal would follow: 12 under "0.##" stays 12.
                if (forcedFrac < 0 || (layout.decimalPos < layout.digitCount && di < d.digits.size())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            // Only the sign is written here; ReadLayout has already counted its two powers of ten.
            case '%': out += '%'; break;
            case ',': break;
            case '\'':
            case '"':
                while (i < f.size()) {
                    char c = f[i++];
                    if (c == ch) break;
                    out += c;
                }
                break;
            case '\\':
                if (i < f.size()) out += f[i++];
                break;
            default: out += ch; break;
        }
    }
    return out;
}

std::string FormatDecimal(Decimal d, std::string_view pattern) {
    char letter;
    int precision;
    if (ParseStandard(pattern, letter, precision)) return FormatStandard(std::move(d), letter, precision, pattern);
    return FormatCustom(std::move(d), pattern);
}

template <typename F>
std::string FormatFloating(F value, Kind kind, std::string_view pattern) {
    // to_chars spells these values as words, which FromFloating cannot read as digits, so they are
    // answered first and the pattern is ignored.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return FormatDecimal(FromFloating(value, kind), pattern);
}

}  // namespace

std::string Format(double value, std::string_view pattern) { return FormatFloating(value, Kind::Double, pattern); }
std::string Format(float value, std::string_view pattern) { return FormatFloating(value, Kind::Float, pattern); }
std::string Format(std::int64_t value, std::string_view pattern) { return FormatDecimal(FromInteger(value), pattern); }

std::string FormatArg::ToString(std::string_view pattern) const {
    struct Visitor {
        std::string_view pattern;
        std::string operator()(std::int64_t v) const { return Format(v, pattern); }
        std::string operator()(float v) const { return Format(v, pattern); }
        std::string operator()(double v) const { return Format(v, pattern); }
        // Bools and strings ignore the pattern.
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(std::string_view v) const { return std::string(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{pattern}, value);
}

namespace {

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Up to six digits (alignments past that would be a typo, not a layout).
bool ParseCount(std::string_view s, int& out) {
    s = TrimSpaces(s);
    if (s.empty() || s.size() > 6) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed, so "1x" is refused.
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool ParseItem(std::string_view item, int& index, int& alignment, std::string_view& format) {
    // The colon is split off first, so the comma in "0:#,##0" belongs to the format and is not
    // taken for an alignment.
    std::size_t colon = item.find(':');
    format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    std::string_view head = item.substr(0, colon);
    std::size_t comma = head.find(',');
    alignment = 0;
    if (comma != std::string_view::npos) {
        std::string_view a = TrimSpaces(head.substr(comma + 1));
        bool left = !a.empty() && a.front() == '-';
        if (left) a.remove_prefix(1);
        if (!ParseCount(a, alignment)) return false;
        // A negative alignment tells the caller to pad on the right.
        if (left) alignment = -alignment;
    }
    return ParseCount(head.substr(0, comma), index);
}

}  // namespace

std::string FormatCompositeArgs(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        if (ch == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
        } else if (ch == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
        } else if (ch == '}') {
            Log::Error("FormatComposite: lone '}' in \"" + std::string(pattern) + "\"; write \"}}\" for a brace");
            out += '}';
            ++i;
        } else if (ch == '{') {
            // The first '}' ends the item, so a format cannot contain one.
            std::size_t close = pattern.find('}', i + 1);
            if (close == std::string_view::npos) {
                Log::Error("FormatComposite: unclosed '{' in \"" + std::string(pattern) + "\"");
                out += pattern.substr(i);
                break;
            }
            int index = 0, alignment = 0;
            std::string_view format;
            if (!ParseItem(pattern.substr(i + 1, close - i - 1), index, alignment, format) ||
                static_cast<std::size_t>(index) >= count) {
                Log::Error("FormatComposite: bad item \"" + std::string(pattern.substr(i, close - i + 1)) + "\" in \"" +
                           std::string(pattern) + "\" with " + std::to_string(count) + " argument(s)");
                // A bad item is copied as written and the scan goes on behind it, whereas an
                // unclosed brace copies the rest and stops.
                out += pattern.substr(i, close - i + 1);
            } else {
                std::string text = args[index].ToString(format);
                std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
                // The width is a minimum, counted in bytes, and longer text is not cut. "{0,6:F1}"
                // with 2.5 puts three spaces before the number.
                std::size_t pad = text.size() < width ? width - text.size() : 0;
                if (alignment > 0) out.append(pad, ' ');
                out += text;
                if (alignment < 0) out.append(pad, ' ');
            }
            i = close + 1;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

}  // namespace Engine
