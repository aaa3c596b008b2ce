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

}  // namespace
}  // namespace Engine
