/*
 * Checks that asset requests finish on a later frame, with their outcome kept on the operation
 * they return. A test writes catalog.json into its own temporary folder or registers a template,
 * starts a request, runs one frame and then reads status, result and error. The catalogue folder
 * and the registered templates are shared by the whole process, so the fixture points the first at
 * its own folder and clears both afterwards.
 */
#include "engine/resources/remote_assets.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "tests/engine/core/core_test_support.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using RemoteAssets::OperationStatus;

class RemoteAssetsTest : public EngineTest::SceneFixture {
protected:
    // The base fixture goes up first and comes down last, so the scene exists for as long as the
    // catalogue folder is set.
    void SetUp() override {
        SceneFixture::SetUp();
        RemoteAssets::SetCatalogFolder(folder.path);
    }
    void TearDown() override {
        RemoteAssets::SetCatalogFolder("");
        Resources::Clear();
        SceneFixture::TearDown();
    }
    void WriteCatalog(const std::string& text) { StorageTest::WriteRaw(folder / "catalog.json", text); }
    // Turns locations into strings so that a whole list, order included, can be compared in one
    // expectation.
    static std::vector<std::string> Paths(const std::vector<RemoteAssets::ResourceLocation>& locations) {
        std::vector<std::string> out;
        for (const auto& l : locations) out.push_back(l.ToString());
        return out;
    }

    StorageTest::TempFolder folder;
};

// The catalogue lists B/Two before A/One, so a result sorted by name would fail. Before the frame
// runs the operation must look untouched: not done, status None, empty result.
TEST_F(RemoteAssetsTest, ListsALabelsLocationsInCatalogueOrderOnTheNextFrame) {
    WriteCatalog(R"({"car-prefab":["B/Two","A/One"],"music":["C/Three"]})");
    auto op = RemoteAssets::LoadResourceLocationsAsync("car-prefab");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Status(), OperationStatus::None);
    EXPECT_TRUE(op->Result().empty());
    Frames(1);
    ASSERT_EQ(op->Status(), OperationStatus::Succeeded);
    EXPECT_EQ(Paths(op->Result()), (std::vector<std::string>{"B/Two", "A/One"}));
}

// A readable catalogue without the label is a success with an empty list. Failure is kept for a
// catalogue that cannot be used.
TEST_F(RemoteAssetsTest, AnUnknownLabelListsNothing) {
    WriteCatalog(R"({"music":["C/Three"]})");
    auto op = RemoteAssets::LoadResourceLocationsAsync("car-prefab");
    Frames(1);
    EXPECT_EQ(op->Status(), OperationStatus::Succeeded);
    EXPECT_TRUE(op->Result().empty());
}

TEST_F(RemoteAssetsTest, ABrokenOrMissingCatalogueFailsTheRequest) {
    // In turn: an empty file, malformed JSON, an array at the top level, a label holding a string
    // instead of a list, and a list holding a number instead of a string.
    for (const char* text : {"", "{not json", R"(["A/One"])", R"({"car-prefab":"A/One"})", R"({"car-prefab":[1]})"}) {
        WriteCatalog(text);
        auto op = RemoteAssets::LoadResourceLocationsAsync("car-prefab");
        Frames(1);
        EXPECT_EQ(op->Status(), OperationStatus::Failed) << text;
        EXPECT_FALSE(op->Error().empty());
    }
    RemoteAssets::SetCatalogFolder(folder / "missing");
    auto op = RemoteAssets::LoadResourceLocationsAsync("car-prefab");
    Frames(1);
    EXPECT_EQ(op->Status(), OperationStatus::Failed);
}

// No catalogue is written here, since loading by location needs only the registered template. The
// result is the registered object itself, compared by pointer, not a copy.
TEST_F(RemoteAssetsTest, LoadsTheTemplateRegisteredUnderALocation) {
    GameObject* templ = GameObject::CreateTemplate("One");
    Resources::RegisterTemplate("A/One", templ);
    auto found = RemoteAssets::LoadAssetAsync({"A/One"});
    auto missing = RemoteAssets::LoadAssetAsync({"A/None"});
    Frames(1);
    ASSERT_EQ(found->Status(), OperationStatus::Succeeded);
    EXPECT_EQ(found->Result().Get(), templ);
    EXPECT_EQ(missing->Status(), OperationStatus::Failed);
    EXPECT_NE(missing->Error().find("A/None"), std::string::npos);
}

}  // namespace
}  // namespace Engine
