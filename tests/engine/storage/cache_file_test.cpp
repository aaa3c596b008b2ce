/*
 * Checks that a cache file gives its data back only when version, key, size and content all fit.
 * Tests write an entry, read it back or spoil it first, and look at the outcome: Read, Missing for
 * no file, Unusable for one that must be made anew. In the last two cases the output string is
 * emptied, so old data cannot pass for a hit.
 */
#include "engine/storage/cache_file.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using StorageTest::TempFolder;

constexpr uint32_t kVersion = 3;
constexpr uint64_t kKey = 0x1234;

TEST(CacheFileTest, WhatIsWrittenIsReadBackForItsVersionAndKey) {
    TempFolder folder;
    const std::string path = folder / "deep/below/thing.bin";
    // 7 letters, a zero byte and 6 letters make 14. Without the length the data would end at the
    // zero.
    const std::string data("painted\0pixels", 14);
    ASSERT_TRUE(WriteCacheFile(path, kVersion, kKey, data)) << "the folders are made on the way";
    std::string read;
    EXPECT_EQ(ReadCacheFile(path, kVersion, kKey, read), CacheRead::Read);
    EXPECT_EQ(read, data);
    EXPECT_EQ(ReadCacheFile(folder / "none.bin", kVersion, kKey, read), CacheRead::Missing);
    EXPECT_TRUE(read.empty());
}

TEST(CacheFileTest, ADamagedOrStaleFileIsNeverTrusted) {
    // The file is always written with kVersion and kKey. A case then either damages it through
    // spoil or asks for another version or key, and said is a part of the expected message.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        uint32_t version;
        uint64_t key;
        const char* said;
    } cases[] = {
        {"another content version", [](const std::string&) {}, kVersion + 1, kKey, "another version"},
        {"other inputs", [](const std::string&) {}, kVersion, kKey + 1, "another version"},
        {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 3); }, kVersion, kKey,
         "wrong size"},
        {"cut inside the header", [](const std::string& p) { std::filesystem::resize_file(p, 20); }, kVersion, kKey, "too short"},
        {"grown", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) + 1); }, kVersion, kKey,
         "wrong size"},
        {"a byte of data changed",
         [](const std::string& p) {
             std::string bytes = StorageTest::ReadOrEmpty(p);
             // Flips one bit and keeps the length, so the size check passes and only a check of
             // the content can notice.
             bytes[bytes.size() - 2] ^= 0x20;
             StorageTest::WriteRaw(p, bytes);
         },
         kVersion, kKey, "damaged"},
        {"not ours", [](const std::string& p) { StorageTest::WriteRaw(p, std::string(64, 'x')); }, kVersion, kKey, "not a cache file"},
    };
    for (const Case& c : cases) {
        // A new folder and file for each case, so that no damage carries over to the next.
        TempFolder folder;
        const std::string path = folder / "thing.bin";
        ASSERT_TRUE(WriteCacheFile(path, kVersion, kKey, "some content worth keeping"));
        c.spoil(path);
        std::string read = "left over", problem;
        EXPECT_EQ(ReadCacheFile(path, c.version, c.key, read, &problem), CacheRead::Unusable) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << c.what;
    }
}

// WriteCacheFile makes missing folders, but it cannot make one where a regular file has the name.
TEST(CacheFileTest, AFolderThatTakesNoFilesSaysSo) {
    TempFolder folder;
    StorageTest::WriteRaw(folder / "blocked", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(WriteCacheFile(folder / "blocked/thing.bin", kVersion, kKey, "x", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Engine
