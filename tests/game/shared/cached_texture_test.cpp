/*
 * Requests one small texture repeatedly through a cache folder and counts how often it is painted.
 * The fixture supplies the painting callback and a temporary folder. A first request paints and
 * writes a file, a later one reads that file, and a damaged file or an unusable folder leads back
 * to painting. The captured log tells these cases apart, since just the damaged file warns.
 */
#include "game/shared/cached_texture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/engine/storage/storage_test_support.h"

namespace Korvane {
namespace {

using Engine::StorageTest::LogCapture;
using Engine::StorageTest::TempFolder;

class CachedTextureTest : public ::testing::Test {
protected:
    // Name and key text are the same in every call, so paints tells whether a request was served
    // from the file. The callback sets the sampling fields itself because ExpectSame checks that
    // they survive the file as well.
    std::shared_ptr<Engine::Texture> Get(const std::string& folder) {
        return CachedTextureIn(folder, "Test Stripes", "5x3", [this] {
            ++paints;
            auto t = std::make_shared<Engine::Texture>(5, 3);
            t->name = "Test Stripes";
            t->wrapMode = Engine::TextureWrapMode::Clamp;
            t->filterMode = Engine::FilterMode::Point;
            t->mipmaps = false;
            // Red follows x and green follows y, so the fifteen pixels all differ and swapped rows
            // or columns would show. The last one, at (4, 2), is (200, 180, 7, 200).
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) t->SetPixel(x, y, Engine::Color32(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 90), 7, 200));
            return t;
        });
    }
    static void ExpectSame(const Engine::Texture& a, const Engine::Texture& b) {
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.width(), b.width());
        EXPECT_EQ(a.height(), b.height());
        EXPECT_EQ(a.wrapMode, b.wrapMode);
        EXPECT_EQ(a.filterMode, b.filterMode);
        EXPECT_EQ(a.mipmaps, b.mipmaps);
        // Asserted, not just expected, because the loop below indexes both textures by the length
        // of a.
        ASSERT_EQ(a.pixels().size(), b.pixels().size());
        for (size_t i = 0; i < a.pixels().size(); ++i) EXPECT_TRUE(a.pixels()[i] == b.pixels()[i]) << i;
    }
    // Also fails the test when the folder holds more than one file, such as a leftover beside the
    // cached texture. That check does not stop the function, hence the empty path for an empty
    // folder.
    std::filesystem::path OnlyFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder.path)) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files[0];
    }

    TempFolder folder;
    int paints = 0;
};

TEST_F(CachedTextureTest, ATextureIsPaintedOnceAndReadAfterwards) {
    LogCapture log;
    const auto painted = Get(folder.path);
    const auto read = Get(folder.path);
    EXPECT_EQ(paints, 1);
    ExpectSame(*painted, *read);
    EXPECT_EQ(OnlyFile().extension(), ".tex");
    EXPECT_TRUE(log.warnings.empty());
}

TEST_F(CachedTextureTest, ADamagedFileIsPaintedAgainAndReplaced) {
    const auto painted = Get(folder.path);
    const auto file = OnlyFile();
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 4);
    // The capture starts after the first painting, so the single warning belongs to the read of
    // the shortened file.
    LogCapture log;
    const auto again = Get(folder.path);
    EXPECT_EQ(paints, 2);
    ExpectSame(*painted, *again);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(file.string()), std::string::npos) << log.warnings[0];
    EXPECT_EQ(std::filesystem::file_size(OnlyFile()), size) << "written anew";
    Get(folder.path);
    EXPECT_EQ(paints, 2) << "and trusted from then on";
}

TEST_F(CachedTextureTest, WithoutAWritableFolderEveryStartPaints) {
    // A plain file takes the folder's place, so nothing can be written beneath it. Unlike removed
    // permissions, this also holds when the tests run as root.
    Engine::StorageTest::WriteRaw(folder / "blocked", "a file where the folder should be");
    LogCapture log;
    const auto first = Get(folder / "blocked");
    const auto second = Get(folder / "blocked");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(paints, 2);
    ExpectSame(*first, *second);
    EXPECT_TRUE(log.warnings.empty()) << "nothing is wrong with the game";
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
}  // namespace Korvane
