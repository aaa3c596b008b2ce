/*
 * Checks number and text formatting through tables of a value, a pattern and the exact text
 * expected. Format handles one value, with separate paths for doubles, floats and integers, and
 * FormatComposite fills numbered items in a longer text with such values. Bad patterns do not stop
 * the program: an error is logged and some readable text still comes back, which the tests verify
 * with LoggedErrors. Its scope matters, since it listens from its construction to its destruction.
 */
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct DoubleCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

// Invariant culture means a point for decimals and a comma between groups, whatever the machine's
// own settings are.
TEST_P(FormatDoubleTest, MatchesInvariantCulture) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The decision is made on the
// shortest decimal digits and not on the binary value: 1.005 is stored slightly below the half,
// yet F2 must give 1.01.
INSTANTIATE_TEST_SUITE_P(Halves, FormatDoubleTest,
                         ::testing::Values(DoubleCase{0.5, "0", "1"}, DoubleCase{1.5, "0", "2"},
                                           DoubleCase{2.5, "0", "3"}, DoubleCase{-0.5, "0", "-1"},
                                           DoubleCase{-2.5, "0", "-3"}, DoubleCase{0.125, "0.00", "0.13"},
                                           DoubleCase{2.5, "F0", "3"}, DoubleCase{-2.5, "F0", "-3"},
                                           DoubleCase{1234.5, "N0", "1,235"}, DoubleCase{0.05, "0.0", "0.1"},
                                           DoubleCase{1.005, "F2", "1.01"}, DoubleCase{0.45, "F1", "0.5"},
                                           // Carry through nines into a new digit.
                                           DoubleCase{99.95, "0.0", "100.0"}, DoubleCase{9.995, "F2", "10.00"},
                                           DoubleCase{0.0000000001, "0.0000000000", "0.0000000001"},
                                           DoubleCase{0.00000000005, "0.0000000000", "0.0000000001"}));

// The sign depends on the digits shown. -0.001 with F2 has just zeros left, so the minus goes as
// well.
INSTANTIATE_TEST_SUITE_P(NegativeZero, FormatDoubleTest,
                         ::testing::Values(DoubleCase{-0.001, "F2", "0.00"}, DoubleCase{-0.4, "0", "0"},
                                           DoubleCase{-0.0, "0.0", "0.0"}, DoubleCase{-0.0, "", "0"},
                                           DoubleCase{-0.004, "N2", "0.00"}));

// The letter picks the layout and the number the digits. Without a number F and N use 2 decimals
// and E uses 6. P multiplies by 100 first, so 0.256 becomes 26 %. The exponent has at least three
// digits with E but two with G, and a lower-case e is kept in the output.
INSTANTIATE_TEST_SUITE_P(
    Standard, FormatDoubleTest,
    ::testing::Values(DoubleCase{3.14159, "F", "3.14"}, DoubleCase{3.14159, "F0", "3"},
                      DoubleCase{3.14159, "f1", "3.1"}, DoubleCase{2, "F3", "2.000"},
                      DoubleCase{0.1, "F10", "0.1000000000"}, DoubleCase{-1234.567, "N2", "-1,234.57"},
                      DoubleCase{1234567.891, "N", "1,234,567.89"}, DoubleCase{999.5, "N0", "1,000"},
                      DoubleCase{12, "N1", "12.0"}, DoubleCase{1e20, "F0", "100000000000000000000"},
                      DoubleCase{0.256, "P0", "26 %"}, DoubleCase{-0.5, "P1", "-50.0 %"},
                      DoubleCase{1234.5678, "E2", "1.23E+003"}, DoubleCase{0, "E", "0.000000E+000"},
                      DoubleCase{-0.00012, "e1", "-1.2e-004"}, DoubleCase{1234.5678, "G3", "1.23E+03"},
                      DoubleCase{0.1 + 0.2, "R", "0.30000000000000004"}));

// General form switches to an exponent at 1e15 and below 0.0001. The rows sit on both sides of
// each limit.
INSTANTIATE_TEST_SUITE_P(General, FormatDoubleTest,
                         ::testing::Values(DoubleCase{3.5, "", "3.5"}, DoubleCase{-60, "", "-60"},
                                           DoubleCase{1e14, "", "100000000000000"}, DoubleCase{1e15, "", "1E+15"},
                                           DoubleCase{0.0001, "G", "0.0001"}, DoubleCase{0.00001, "G", "1E-05"},
                                           DoubleCase{123456789012.5, "g", "123456789012.5"}));

// A 0 forces a digit and a # shows one only when it is needed, so 0.4 with # is empty. A comma
// between digit places groups thousands, but each comma right before the point or the end divides
// by 1000: 12345678 with two of them gives 12. Quotes and a backslash make the following
// characters literal.
INSTANTIATE_TEST_SUITE_P(
    Custom, FormatDoubleTest,
    ::testing::Values(DoubleCase{7, "00", "07"}, DoubleCase{123, "00", "123"}, DoubleCase{3.14159, "0.00", "3.14"},
                      DoubleCase{2, "0.0", "2.0"}, DoubleCase{0.4, "#", ""}, DoubleCase{0, "#", ""},
                      DoubleCase{0.6, "#", "1"}, DoubleCase{1200, "#", "1200"}, DoubleCase{0.05, "#.##", ".05"},
                      DoubleCase{1.5, "0.##", "1.5"}, DoubleCase{2, "0.##", "2"}, DoubleCase{2, "0.0#", "2.0"},
                      DoubleCase{1234567, "#,0", "1,234,567"}, DoubleCase{-1234.5, "#,0", "-1,235"},
                      DoubleCase{12, "#,0", "12"}, DoubleCase{5, "0,000", "0,005"}, DoubleCase{12345678, "#,,", "12"},
                      DoubleCase{12345678, "0,.0", "12345.7"}, DoubleCase{0.256, "0%", "26%"},
                      DoubleCase{3.14159, "'pi='0.00", "pi=3.14"}, DoubleCase{42, "\\#0", "#42"},
                      DoubleCase{42, "0 km/h", "42 km/h"}, DoubleCase{-42, "0 m", "-42 m"}, DoubleCase{5, "abc", "abc"},
                      DoubleCase{0.0000000001, "0.0000000000", "0.0000000001"}));

// Sections stand for positive, negative and zero values. A negative section brings its own sign,
// so -5 with (0) gives (5) without a minus. A semicolon inside quotes does not separate sections.
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatDoubleTest,
    ::testing::Values(DoubleCase{5, "+0;-0;0", "+5"}, DoubleCase{-5, "+0;-0;0", "-5"}, DoubleCase{0, "+0;-0;0", "0"},
                      DoubleCase{-5, "0;(0)", "(5)"}, DoubleCase{0, "0;(0);zero", "zero"},
                      // Rounded to zero: the zero section, or the first one when there is none.
                      DoubleCase{-0.001, "0;(0);zero", "zero"}, DoubleCase{-0.001, "0.0;(0.0)", "0.0"},
                      // An empty negative section falls back to the first, which then needs a sign.
                      DoubleCase{-5, "0;;zero", "-5"}, DoubleCase{1, "'a;b'0", "a;b1"}));

// These values have no digits to lay out, so the pattern is ignored.
INSTANTIATE_TEST_SUITE_P(NonFinite, FormatDoubleTest,
                         ::testing::Values(DoubleCase{std::numeric_limits<double>::quiet_NaN(), "0.0", "NaN"},
                                           DoubleCase{std::numeric_limits<double>::infinity(), "F1", "Infinity"},
                                           DoubleCase{-std::numeric_limits<double>::infinity(), "0", "-Infinity"}));

struct IntCase {
    std::int64_t value;
    const char* pattern;
    const char* expected;
};

class FormatIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatIntTest, MatchesInvariantCulture) {
    const IntCase& c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

// D pads with zeros to a number of digits that leaves out the sign: -5 with D3 is -005. INT64_MIN
// has no positive counterpart in 64 bits, so plain negation would overflow. INT64_MAX has more
// digits than a double can hold exactly, so it must not pass through one.
INSTANTIATE_TEST_SUITE_P(Integers, FormatIntTest,
                         ::testing::Values(IntCase{3, "D2", "03"}, IntCase{7, "D1", "7"}, IntCase{1234, "D2", "1234"},
                                           IntCase{-5, "D3", "-005"}, IntCase{0, "D3", "000"}, IntCase{42, "D", "42"},
                                           IntCase{5, "", "5"}, IntCase{-12, "G", "-12"}, IntCase{1200, "G", "1200"},
                                           IntCase{1234567, "N0", "1,234,567"}, IntCase{5, "F2", "5.00"},
                                           IntCase{5, "0.0", "5.0"}, IntCase{9, "00", "09"},
                                           IntCase{INT64_MIN, "D", "-9223372036854775808"},
                                           IntCase{INT64_MAX, "N0", "9,223,372,036,854,775,807"}));

// Rounding starts from the shortest digits that identify the float. 0.35f is taken as 0.35 and
// rounds up to 0.4, where its widened value would give 0.3.
TEST(FormatFloat, UsesTheFloatsOwnShortestDigits) {
    // Widened to double these sit just below the half: 0.3499999940395355 and 2.674999952316284.
    EXPECT_EQ(Format(0.35f, "0.0"), "0.4");
    EXPECT_EQ(Format(2.675f, "F2"), "2.68");
    EXPECT_EQ(Format(0.15f, "0.0"), "0.2");
    EXPECT_EQ(Format(0.1f, ""), "0.1");
    // A float turns to an exponent at 1e7, much earlier than a double does at 1e15. The seven
    // digits of 1234567 below still print in full.
    EXPECT_EQ(Format(1e7f, ""), "1E+07");
    EXPECT_EQ(Format(1234567.0f, ""), "1234567");
}

// The calls must also compile: a width that fits several overloads equally well would be rejected
// as ambiguous.
TEST(FormatOverloads, IntegersOfAnyWidthPickTheIntegerPath) {
    EXPECT_EQ(Format(3, "D2"), "03");
    EXPECT_EQ(Format(static_cast<short>(4), "D3"), "004");
    EXPECT_EQ(Format(5u, "00"), "05");
    EXPECT_EQ(Format(6LL, "D2"), "06");
}

// Captures error lines (and keeps them off the console) while a test runs.
class LoggedErrors {
public:
    // The listener must still receive errors while the level is None, since that level is what
    // keeps the console quiet. The old level is read in the initializers, before the body changes
    // it. The listener holds this object's address, so the object must not be copied or moved
    // while it listens.
    LoggedErrors()
        : token(Log::AddListener([this](LogLevel level, std::string_view text) {
              if (level == LogLevel::Error) lines.emplace_back(text);
          })),
          previousLevel(Log::Level()) {
        Log::SetLevel(LogLevel::None);
    }
    // The listener is removed here because it writes to lines, which is destroyed right after this
    // body.
    ~LoggedErrors() {
        Log::SetLevel(previousLevel);
        Log::RemoveListener(token);
    }
    // Declared before token, so it exists by the time the listener that fills it is added.
    std::vector<std::string> lines;

private:
    int token;
    LogLevel previousLevel;
};

TEST(FormatErrors, IntegerPatternOnAFractionLogsAndTruncates) {
    LoggedErrors errors;
    // A double without a fraction is accepted by D and logs nothing. The two fractions below log
    // one error each and are cut towards zero: 2.7 gives 2, not 3, and -2.7 gives -2.
    EXPECT_EQ(Format(2.0, "D2"), "02");
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(Format(2.7, "D2"), "02");
    EXPECT_EQ(Format(-2.7, "D"), "-2");
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST(FormatErrors, UnknownStandardLetterLogsAndPrintsGeneral) {
    LoggedErrors errors;
    EXPECT_EQ(Format(2.5, "X2"), "2.5");
    ASSERT_EQ(errors.lines.size(), 1u);
    // The message has to name the pattern so that the faulty call can be found.
    EXPECT_NE(errors.lines[0].find("X2"), std::string::npos);
}

struct CompositeCase {
    const char* pattern;
    const char* expected;
};

class FormatCompositeTest : public ::testing::TestWithParam<CompositeCase> {};

// All rows share one argument list, so a row may use an item twice, skip some or use none.
TEST_P(FormatCompositeTest, FillsItems) {
    const CompositeCase& c = GetParam();
    // Arguments: 0 -> int 7, 1 -> float 2.25, 2 -> double 3.14159, 3 -> text, 4 -> int64, 5 -> bool.
    std::string name = "Mika";
    EXPECT_EQ(FormatComposite(c.pattern, 7, 2.25f, 3.14159, name, std::int64_t{1234567}, true), c.expected)
        << c.pattern;
}

// Doubled braces print one brace, so {{{0}}} is a brace, the item and a brace. A width after the
// comma pads on the left, or on the right when negative, and never cuts: Mika stays whole in a
// width of 2. Text ignores a number pattern, and spaces around the index are allowed.
INSTANTIATE_TEST_SUITE_P(Items, FormatCompositeTest,
                         ::testing::Values(CompositeCase{"Spins {0}", "Spins 7"}, CompositeCase{"{2:F1}", "3.1"},
                                           CompositeCase{"{0}:{0:D2}", "7:07"}, CompositeCase{"{1:F1} km", "2.3 km"},
                                           CompositeCase{"{3} has {4:N0}", "Mika has 1,234,567"},
                                           CompositeCase{"{3:F2}", "Mika"}, CompositeCase{"{5}", "True"},
                                           CompositeCase{"{{{0}}}", "{7}"}, CompositeCase{"{{0}}", "{0}"},
                                           CompositeCase{"[{0,4}]", "[   7]"}, CompositeCase{"[{0,-4:D2}]", "[07  ]"},
                                           CompositeCase{"[{3,2}]", "[Mika]"}, CompositeCase{"{ 1 :0.00}", "2.25"},
                                           CompositeCase{"no items", "no items"}, CompositeCase{"", ""}));

TEST(FormatComposite, GameClockPattern) {
    int minutes = 4, seconds = 5;
    EXPECT_EQ(FormatComposite("{0}:{1:D2}", minutes, seconds), "4:05");
}

TEST(FormatComposite, TextArgumentsOfEveryKind) {
    std::string s = "b";
    // The char must print as the letter d and not as its number.
    EXPECT_EQ(FormatComposite("{0}{1}{2}{3}", "a", s, std::string_view("c"), 'd'), "abcd");
}

struct BadComposite {
    const char* pattern;
    const char* expected;
};

class FormatCompositeErrorTest : public ::testing::TestWithParam<BadComposite> {};

TEST_P(FormatCompositeErrorTest, LogsAndKeepsTheText) {
    const BadComposite& c = GetParam();
    LoggedErrors errors;
    // There is a single argument, so index 1 is already out of range.
    EXPECT_EQ(FormatComposite(c.pattern, 1), c.expected);
    EXPECT_EQ(errors.lines.size(), 1u) << c.pattern;
}

// A malformed item stays in the text as written, while correct items before it are still filled:
// "{0} {" gives "1 {". Each row contains one mistake, matching the single error line expected.
INSTANTIATE_TEST_SUITE_P(Malformed, FormatCompositeErrorTest,
                         ::testing::Values(BadComposite{"a {1} b", "a {1} b"}, BadComposite{"{x}", "{x}"},
                                           BadComposite{"{0,}", "{0,}"}, BadComposite{"a } b", "a } b"},
                                           BadComposite{"{0} {", "1 {"}, BadComposite{"{-1}", "{-1}"}));

}  // namespace
}  // namespace Engine
