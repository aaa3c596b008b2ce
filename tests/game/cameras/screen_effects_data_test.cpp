/*
 * Checks the loading of the screen effects data in three situations: the data that the default
 * Load finds, JSON with one malformed field, and a path that does not exist. The two tests that go
 * through Load start a log capture first, so errors written during the load are there to count.
 * The malformed cases call FromJson directly, which reports through its return value and an error
 * string.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/cameras/screen_effects_data.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Korvane {
namespace {

TEST(ScreenEffectsDataTest, ShippedDataLoadsAndHoldsTheTimedShakeAboveFullSpeed) {
    Engine::StorageTest::LogCapture log;
    ScreenEffectsData data = ScreenEffectsData::Load();
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    // Zero speed shakes nothing; the timed shake (read at 1.7) is stronger than top speed's.
    EXPECT_EQ(data.shakeAmplitudeCurve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(data.warpCurve.Evaluate(0.0f), 0.0f);
    EXPECT_GT(data.shakeAmplitudeCurve.Evaluate(1.7f), data.shakeAmplitudeCurve.Evaluate(1.0f));
    // Strict comparison with the value a tenth below: a flat stretch between samples fails as well
    // as a dip.
    for (float s = 0.1f; s <= 1.0f; s += 0.1f) {
        EXPECT_GT(data.warpCurve.Evaluate(s), data.warpCurve.Evaluate(s - 0.1f)) << s;
        EXPECT_GT(data.shakeAmplitudeCurve.Evaluate(s), data.shakeAmplitudeCurve.Evaluate(s - 0.1f)) << s;
    }
    for (const auto& axis : data.noiseProfile.position) EXPECT_FALSE(axis.empty());
}

TEST(ScreenEffectsDataTest, MalformedFieldsFailWithAReasonAndChangeNothing) {
    struct Case {
        const char* json;
        const char* reasonMentions;
    };
    const Case cases[] = {
        {R"([1, 2])", "object"},
        {R"({"maxShake": "a lot"})", "maxShake"},
        {R"({"warpCurve": 3})", "warpCurve"},
        {R"({"noiseProfile": {"position": [[], []]}})", "three axes"},
        {R"({"noiseProfile": {"orientation": [[[1]], [], []]}})", "pairs"},
    };
    for (const Case& c : cases) {
        ScreenEffectsData data;
        // A marker set before the parse; it has to survive the failed one.
        data.maxWarp = 33.0f;
        std::string error;
        EXPECT_FALSE(ScreenEffectsData::FromJson(nlohmann::json::parse(c.json), data, &error)) << c.json;
        EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
        EXPECT_EQ(data.maxWarp, 33.0f);
    }
}

TEST(ScreenEffectsDataTest, MissingFileIsLoggedAndTheBuiltInValuesServe) {
    Engine::StorageTest::LogCapture log;
    ScreenEffectsData data = ScreenEffectsData::Load("/nonexistent/screen_effects.json");
    // Fatal, because the next line indexes the first error.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("/nonexistent/screen_effects.json"), std::string::npos);
    EXPECT_FLOAT_EQ(data.shakeAmplitudeCurve.Evaluate(1.7f), 1.7f);
    EXPECT_FLOAT_EQ(data.maxShake, 0.1f);
}

}  // namespace
}  // namespace Korvane
