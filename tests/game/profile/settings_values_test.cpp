/*
 * Checks the text forms of settings values: booleans are written as True or False and read without
 * regard to case or surrounding blanks, and dates survive a round trip to the second.
 */
#include "game/profile/settings_values.h"

#include <chrono>

#include <gtest/gtest.h>

namespace Korvane {
namespace {

TEST(SettingsValuesTest, BooleansWriteCapitalisedAndReadInAnyCase) {
    EXPECT_EQ(FormatSettingsBool(true), "True");
    EXPECT_EQ(FormatSettingsBool(false), "False");
    for (const char* text : {"True", "true", "TRUE", " true\n"}) EXPECT_EQ(ParseSettingsBool(text), true) << text;
    for (const char* text : {"False", "false", "fAlSe"}) EXPECT_EQ(ParseSettingsBool(text), false) << text;
    for (const char* text : {"", "1", "0", "yes", "truth", "t"}) EXPECT_FALSE(ParseSettingsBool(text)) << text;
}

TEST(SettingsValuesTest, TimerDatesReadBackToTheSecond) {
    // The text has no fractions of a second, so the clock is cut to whole seconds first. Otherwise
    // the comparison below would fail.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string text = FormatSettingsDateTime(now);
    EXPECT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(ParseSettingsDateTime(text), now);
    // Month 13, day 32 and hour 24 lie one past their ranges; the last two texts lack the time or
    // have something after it.
    for (const char* bad : {"", "13/01/2024 10:00:00", "01/32/2024 10:00:00", "01/01/2024 24:00:00", "01/01/2024", "01/01/2024 10:00:00 x"})
        EXPECT_FALSE(ParseSettingsDateTime(bad)) << bad;
}

}  // namespace
}  // namespace Korvane
