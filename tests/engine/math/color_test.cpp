/*
 * Checks float colours, their HSV conversion, the byte form Color32 and hex text. Float channels
 * may leave the range 0 to 1 in arithmetic; the limit is applied on conversion to bytes, or from
 * HSV when HDR is off. Most conversions are tested in both directions, so an error in one shows up
 * as a failed round trip. The hex parser reports failure through its return value and leaves its
 * output alone.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Hue is a fraction of a full turn, not degrees: green at 120 degrees is 1/3.
struct HsvCase {
    Color rgb;
    float h, s, v;
};

class ColorHsvTest : public ::testing::TestWithParam<HsvCase> {};

TEST_P(ColorHsvTest, ConvertsBothWays) {
    const HsvCase& c = GetParam();
    float h, s, v;
    // Greys have no hue and black has no saturation either; the cases expect 0 there and not a
    // division by zero.
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
}

// Worked example: for (1, 0, 0.5) blue pulls the hue half a sixth back from red, so it is 1 - 1/12
// = 11/12. For (0.5, 0.25, 0.25) the saturation is (0.5 - 0.25) / 0.5 = 0.5.
INSTANTIATE_TEST_SUITE_P(HandWorked, ColorHsvTest,
                         ::testing::Values(HsvCase{Color::red(), 0, 1, 1}, HsvCase{Color::green(), 1.0f / 3, 1, 1},
                                           HsvCase{Color::blue(), 2.0f / 3, 1, 1}, HsvCase{Color::cyan(), 0.5f, 1, 1},
                                           HsvCase{Color::magenta(), 5.0f / 6, 1, 1},
                                           HsvCase{Color(1, 1, 0), 1.0f / 6, 1, 1}, HsvCase{Color::gray(), 0, 0, 0.5f},
                                           HsvCase{Color::black(), 0, 0, 0}, HsvCase{Color::white(), 0, 0, 1},
                                           HsvCase{Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
                                           // Just below red on the wheel: hue near 1, not negative.
                                           HsvCase{Color(1, 0, 0.5f), 11.0f / 12, 1, 1}));

TEST(ColorHsv, RoundTripsAcrossTheCube) {
    // Steps of 0.125 are exact in binary, so the loops reach 1.0 precisely and cover nine values
    // per channel, 729 colours in total.
    for (float r = 0; r <= 1.0f; r += 0.125f) {
        for (float g = 0; g <= 1.0f; g += 0.125f) {
            for (float b = 0; b <= 1.0f; b += 0.125f) {
                float h, s, v;
                Color::RGBToHSV({r, g, b}, h, s, v);
                ASSERT_GE(h, 0.0f);
                // Hue stays strictly below 1, so red is reported as 0 and never as its equal, 1.
                ASSERT_LT(h, 1.0f);
                Color back = Color::HSVToRGB(h, s, v);
                ASSERT_NEAR(back.r, r, 1e-5f);
                ASSERT_NEAR(back.g, g, 1e-5f);
                ASSERT_NEAR(back.b, b, 1e-5f);
            }
        }
    }
}

TEST(ColorHsv, HueWrapsAndHdrControlsClamping) {
    ExpectNear(Color::HSVToRGB(1.0f, 1, 1), Color::red());
    // Only the fraction of the hue counts: 1.5 becomes 0.5, which is cyan.
    ExpectNear(Color::HSVToRGB(1.5f, 1, 1), Color::cyan());
    ExpectNear(Color::HSVToRGB(0, 0, 2.0f, true), Color(2, 2, 2));
    ExpectNear(Color::HSVToRGB(0, 0, 2.0f, false), Color::white());
    // Clamping comes after the conversion. The lowest channel is 3 * (1 - 0.5) = 1.5 and is cut to
    // 1, giving white; cutting the value to 1 first would give (0.5, 1, 1).
    ExpectNear(Color::HSVToRGB(0.5f, 0.5f, 3.0f, false), Color(1, 1, 1));
}

TEST(Color, OperatorsAndLerp) {
    Color a(0.2f, 0.4f, 0.6f, 1.0f), b(0.6f, 0.2f, 0.0f, 0.0f);
    ExpectNear(a + b, {0.8f, 0.6f, 0.6f, 1.0f});
    // Alpha takes part like the other channels, and a negative result is kept.
    ExpectNear(a - b, {-0.4f, 0.2f, 0.6f, 1.0f});
    ExpectNear(a * 2.0f, {0.4f, 0.8f, 1.2f, 2.0f});
    ExpectNear(0.5f * a, {0.1f, 0.2f, 0.3f, 0.5f});
    ExpectNear(a * b, {0.12f, 0.08f, 0.0f, 0.0f});
    ExpectNear(Color::Lerp(a, b, 0.5f), {0.4f, 0.3f, 0.3f, 0.5f});
    ExpectNear(Color::Lerp(a, b, 2.0f), b);
    // Without the clamp the line runs on past b: red is 0.2 + 2 * 0.4 = 1.0 and alpha is 1 - 2 =
    // -1.
    ExpectNear(Color::LerpUnclamped(a, b, 2.0f), {1.0f, 0.0f, -0.6f, -1.0f});
    // A default colour is opaque, unlike clear().
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color::clear().a, 0.0f);
}

TEST(Color32, ConvertsWithClampAndRounding) {
    // 0.5 * 255 = 127.5 rounds up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(Color32(Color(1, 0, 0.5f, 1)), Color32(255, 0, 128, 255));
    // Values are limited before they become bytes, so 2 gives 255 and -1 gives 0 instead of
    // wrapping.
    EXPECT_EQ(Color32(Color(2, -1, 0.2f, 0)), Color32(255, 0, 51, 0));
    ExpectNear(Color32(255, 0, 51, 255).ToColor(), {1, 0, 0.2f, 1});
    // Tries all 256 byte values, since a loss by rounding could hit just a few of them.
    for (int i = 0; i < 256; ++i) {
        auto byte = static_cast<std::uint8_t>(i);
        ASSERT_EQ(Color32(Color32(byte, byte, byte, byte).ToColor()), Color32(byte, byte, byte, byte));
    }
}

// The expected colour is ignored when ok is false.
struct HexCase {
    const char* text;
    bool ok;
    Color32 expected;
};

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, Parses) {
    const HexCase& c = GetParam();
    // A recognisable value, so that a write during a failed parse would be noticed.
    const Color32 untouched(1, 2, 3, 4);
    Color32 out = untouched;
    EXPECT_EQ(TryParseHexColor(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.expected : untouched) << c.text;
}

// The hash is optional, letter case is free and a missing alpha means 255. The text "#12 456" has
// the right length, so only a check of the single characters can refuse it; "##123456" shows that
// just one hash is skipped.
INSTANTIATE_TEST_SUITE_P(Cases, ColorHexTest,
                         ::testing::Values(HexCase{"#FF8800", true, {255, 136, 0, 255}},
                                           HexCase{"#11223344", true, {17, 34, 51, 68}},
                                           HexCase{"#ff8800", true, {255, 136, 0, 255}},
                                           HexCase{"00Ff10", true, {0, 255, 16, 255}}, HexCase{"#FFF", false, {}},
                                           HexCase{"#GG0000", false, {}}, HexCase{"", false, {}},
                                           HexCase{"#", false, {}}, HexCase{"#1234567", false, {}},
                                           HexCase{"#12 456", false, {}}, HexCase{"##123456", false, {}}));

TEST(ColorHex, FloatOverloadAndFormatting) {
    Color c;
    ASSERT_TRUE(TryParseHexColor("#FF000080", c));
    // Hex 80 is 128, so alpha is 128 / 255, slightly more than a half.
    ExpectNear(c, {1, 0, 0, 128.0f / 255.0f});
    EXPECT_EQ(ToHexString(Color32(255, 136, 0, 17)), "#FF880011");
    // Passing false leaves out the alpha digits.
    EXPECT_EQ(ToHexString(Color32(255, 136, 0, 17), false), "#FF8800");
    Color32 back;
    // The channels 1 and 2 need a leading zero; written as one digit they would make the text too
    // short to parse.
    ASSERT_TRUE(TryParseHexColor(ToHexString(Color32(1, 2, 254, 99)), back));
    EXPECT_EQ(back, Color32(1, 2, 254, 99));
}

}  // namespace
}  // namespace Engine
