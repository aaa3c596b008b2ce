/*
 * Checks how JSON documents are saved and loaded and how numbers too large for a type are blanked
 * out. The load tests write raw text into a private temp folder, call the loader and look at both
 * the error text and the output document, which has to keep its old value on failure. The
 * parameterized suite works on strings in memory: each row gives one input with the text expected
 * after a double pass and after a float pass.
 */
#include "engine/storage/json_file.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using StorageTest::ReadOrEmpty;
using StorageTest::TempFolder;
using StorageTest::WriteRaw;

TEST(JsonFileTest, SavesCompactAndLoadsBack) {
    TempFolder folder;
    const std::string path = folder / "doc.json";
    const nlohmann::json document = {{"b", {1, 2}}, {"a", "text"}};
    std::string error;
    ASSERT_TRUE(SaveJsonFile(path, document, &error)) << error;
    // The default nlohmann object is a sorted map, so "a" is written before "b" although the
    // initializer lists "b" first.
    EXPECT_EQ(ReadOrEmpty(path), R"({"a":"text","b":[1,2]})");
    nlohmann::json loaded;
    ASSERT_TRUE(LoadJsonFile(path, loaded, &error)) << error;
    EXPECT_EQ(loaded, document);
}

TEST(JsonFileTest, ParseErrorSaysWhereAndLeavesOutputAlone) {
    TempFolder folder;
    const std::string path = folder / "doc.json";
    WriteRaw(path, "{\"a\":\n  nope}");
    nlohmann::json loaded = "untouched";
    std::string error;
    EXPECT_FALSE(LoadJsonFile(path, loaded, &error));
    EXPECT_EQ(loaded, "untouched");
    EXPECT_TRUE(error.starts_with("parse error at line 2")) << error;
}

TEST(JsonFileTest, ANumberBeyondADoubleIsAnErrorNotAnAbort) {
    TempFolder folder;
    const std::string path = folder / "doc.json";
    WriteRaw(path, R"({"a":1e400})");
    nlohmann::json loaded = "untouched";
    std::string error;
    EXPECT_FALSE(LoadJsonFile(path, loaded, &error));
    EXPECT_EQ(loaded, "untouched");
    EXPECT_NE(error.find("1e400"), std::string::npos) << error;
}

struct OverflowCase {
    const char* name;
    const char* text;
    const char* asDouble;
    const char* asFloat;
};

class OverflowingNumbersTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(OverflowingNumbersTest, BecomeNullOfTheSameLength) {
    const OverflowCase& c = GetParam();
    // The pass edits its argument in place, so each type gets its own copy.
    std::string asDouble = c.text, asFloat = c.text;
    NullOutOverflowingNumbers<double>(asDouble);
    NullOutOverflowingNumbers<float>(asFloat);
    EXPECT_EQ(asDouble, c.asDouble);
    EXPECT_EQ(asFloat, c.asFloat);
}

// Replaced numbers are padded with spaces to their old length, which keeps the offsets of later
// text: "-1.5E+400" has nine characters and becomes "null" plus five spaces. 1e39 fits a double
// but exceeds the float maximum of about 3.4e38, so the two passes differ there.
INSTANTIATE_TEST_SUITE_P(
    Texts, OverflowingNumbersTest,
    ::testing::Values(OverflowCase{"Huge", R"([1e400,2])", R"([null ,2])", R"([null ,2])"},
                      OverflowCase{"NegativeHuge", R"({"a":-1.5E+400})", R"({"a":null     })", R"({"a":null     })"},
                      OverflowCase{"BeyondAFloatOnly", "[1e39]", "[1e39]", "[null]"},
                      OverflowCase{"NearTheDoubleLimit", "[1e308,1.7e308]", "[1e308,1.7e308]", "[null ,null   ]"},
                      OverflowCase{"TinyReadsAsZero", "[1e-400,0.0000e999]", "[1e-400,0.0000e999]", "[1e-400,0.0000e999]"},
                      OverflowCase{"InsideAString", R"(["1e400","\"1e400"])", R"(["1e400","\"1e400"])", R"(["1e400","\"1e400"])"},
                      OverflowCase{"NotANumberToken", "[1e400-]", "[1e400-]", "[1e400-]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
