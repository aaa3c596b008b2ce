/*
 * Checks how the car catalogue is filled, ordered and kept alive. Cars are registered as resource
 * templates; the catalogue sorts the local ones by price, and a remote load appends those listed
 * in a catalog.json in the test's own folder. A remote load is a task that moves forward only
 * while the runtime is stepped, so those tests start it, run frames until it completes and then
 * compare the cars and the log. The other tests cover the single instance, cars won on the wheel
 * and start-up.
 */
#include "game/garage/cars_collection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/remote_assets.h"
#include "engine/resources/resources.h"
#include "game/garage/profile_startup.h"
#include "game/profile/user_data.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/car_stats.h"
#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

using Engine::GameObject;

// Collects log lines for as long as it lives, errors apart from all other levels. The listener
// captures this, so it is removed by its token in the destructor; a copy would remove the same
// token a second time and leave the first object deaf.
class LogLines {
public:
    LogLines() {
        token = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
            (level == Engine::LogLevel::Error ? errors : messages).emplace_back(text);
        });
    }
    ~LogLines() { Engine::Log::RemoveListener(token); }
    std::vector<std::string> messages, errors;

private:
    int token = 0;
};

// Adds a second catalogue on its first frame, the way a reload of the first scene would during play.
class SecondCatalogueSpawner final : public Engine::Behaviour {
    ENGINE_COMPONENT(SecondCatalogueSpawner)
public:
    void Start() override {
        spawned = GameObject::Create("CarsCollection again");
        spawned->AddComponent<CarsCollection>();
    }
    // A Ref rather than a plain pointer, so the test can ask after the step whether the object
    // still exists: it then reads as null.
    Engine::Ref<GameObject> spawned;
};

class CarsCollectionTest : public ProfileTest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Two scenes without content, so a test can move from one to the other and see what
        // survives the change.
        Engine::SceneManager::ClearRegistry();
        Engine::SceneManager::RegisterScene(0, "First", {});
        Engine::SceneManager::RegisterScene(1, "Second", {});
        Engine::SceneManager::LoadScene(0);
    }
    void TearDown() override {
        // The catalogue folder is a process-wide setting, so it is not left pointing at this
        // test's folder.
        Engine::RemoteAssets::SetCatalogFolder("");
        ProfileFixture::TearDown();
    }

    // The full path doubles as the car's id, which lets Ids name the cars in the checks. The
    // object takes the part after the last slash; a path without one is used whole, since npos + 1
    // is 0.
    static void AddCar(const std::string& path, int64_t price) {
        GameObject* templ = GameObject::CreateTemplate(path.substr(path.rfind('/') + 1));
        auto* stats = templ->AddComponent<CarStats>();
        stats->id = path;
        stats->price = price;
        templ->AddComponent<CarController>();
        Engine::Resources::RegisterTemplate(path, templ);
    }
    static CarsCollection* MakeCatalogue() { return GameObject::Create("CarsCollection")->AddComponent<CarsCollection>(); }

    static std::vector<std::string> Ids(const std::vector<Engine::Ref<CarController>>& cars) {
        std::vector<std::string> ids;
        for (const auto& car : cars) ids.push_back(car->GetComponent<CarStats>()->id);
        return ids;
    }
    // Gives up after 20 frames, about 0.67 s of game time, so a task that never completes fails
    // instead of hanging the run. The ASSERT leaves only this helper; the calling test goes on
    // after it.
    void RunUntil(const RemoteLoadTask& task) {
        for (int frame = 0; frame < 20 && !task.completed; ++frame) Engine::Runtime::Step(1.0 / 30);
        ASSERT_TRUE(task.completed);
    }
};

TEST_F(CarsCollectionTest, OrdersTheCarsByPrice) {
    AddCar("Cars Collection/A", 20000);
    AddCar("Cars Collection/B", 0);
    AddCar("Cars Collection/C", 5000);
    // At a price of 1 this car would come second, between B and C, if the folder were ignored.
    AddCar("Other Folder/D", 1);
    EXPECT_EQ(Ids(MakeCatalogue()->Collection()),
              (std::vector<std::string>{"Cars Collection/B", "Cars Collection/C", "Cars Collection/A"}));
}

// Enough cars that an unstable sort would shuffle the equal ones.
TEST_F(CarsCollectionTest, CarsOfEqualPriceKeepTheFolderOrder) {
    std::vector<std::string> expected[3];
    // Registered from 39 down to 0 but expected in rising order, so the folder order follows the
    // names and not the registration. The price is 0, 1000 or 2000: car 4 gives 28 % 3 = 1, so
    // 1000.
    for (int i = 39; i >= 0; --i) {
        // Two digits in each name keep the order by name equal to the order by number; without the
        // zero, "Car 10" would come before "Car 2".
        const std::string name = std::string("Cars Collection/Car ") + (i < 10 ? "0" : "") + std::to_string(i);
        AddCar(name, (i * 7 % 3) * 1000);
    }
    for (int i = 0; i < 40; ++i)
        expected[i * 7 % 3].push_back(std::string("Cars Collection/Car ") + (i < 10 ? "0" : "") + std::to_string(i));
    std::vector<std::string> all;
    for (const auto& group : expected) all.insert(all.end(), group.begin(), group.end());
    EXPECT_EQ(Ids(MakeCatalogue()->Collection()), all);
}

TEST_F(CarsCollectionTest, LoadsOnFirstUseAndRebuildsOnLoadData) {
    AddCar("Cars Collection/A", 10);
    CarsCollection* catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue->Collection().size(), 1u);
    AddCar("Cars Collection/B", 5);
    EXPECT_EQ(catalogue->Collection().size(), 1u) << "built once, until asked again";
    catalogue->LoadData();
    // A is listed once, so LoadData replaces the old list instead of adding to it.
    EXPECT_EQ(Ids(catalogue->Collection()), (std::vector<std::string>{"Cars Collection/B", "Cars Collection/A"}));
}

TEST_F(CarsCollectionTest, AnEmptyFolderGivesAnEmptyCatalogue) { EXPECT_TRUE(MakeCatalogue()->Collection().empty()); }

TEST_F(CarsCollectionTest, TheFirstCatalogueStaysAndSurvivesSceneLoads) {
    CarsCollection* first = MakeCatalogue();
    auto* spawner = GameObject::Create("Spawner")->AddComponent<SecondCatalogueSpawner>();
    // One frame is enough for the spawner's Start to run and for the second catalogue to remove
    // its object.
    Engine::Runtime::Step(1.0 / 30);
    EXPECT_TRUE(spawner->spawned.Get() == nullptr) << "a later copy removes its own object";
    EXPECT_EQ(CarsCollection::Instance(), first);

    Engine::SceneManager::LoadScene(1);
    Engine::Runtime::Step(1.0 / 30);
    EXPECT_EQ(CarsCollection::Instance(), first);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
}

TEST_F(CarsCollectionTest, OnlyCarsWonOnThePrizeWheelAreInTheCollection) {
    // Rising prices make the position in the catalogue equal to the number in the name, so 2 and 3
    // below mean Car 2 and Car 3.
    for (int i = 0; i < 5; ++i) AddCar("Cars Collection/Car " + std::to_string(i), i * 1000);
    const auto& cars = MakeCatalogue()->Collection();
    UserData::Initialize();
    UserData::UserCarDatas().push_back(std::make_shared<UserCarData>(cars[2]->GetComponent<CarStats>()->id));
    EXPECT_FALSE(CarsExtensions::IsInCollection(3));
    UserData::SpinCarsUnlocked.push_back(3);
    EXPECT_TRUE(CarsExtensions::IsInCollection(3));
    EXPECT_FALSE(CarsExtensions::IsInCollection(2)) << "bought with coins, not won";
}

// The two remote cars cost 90000 and 1 and the local one 100, so a sort after the append would
// change the order the tests expect.
class RemoteCarsTest : public CarsCollectionTest {
protected:
    void SetUp() override {
        CarsCollectionTest::SetUp();
        Engine::RemoteAssets::SetCatalogFolder(folder.path);
        AddCar("Cars Collection/Local", 100);
        AddCar("Remote Cars/Expensive", 90000);
        AddCar("Remote Cars/Cheap", 1);
    }
    void WriteCatalog(const std::string& text) { Engine::StorageTest::WriteRaw(folder / "catalog.json", text); }
};

TEST_F(RemoteCarsTest, AppendsTheListedCarsUnsortedAndLogsEachStep) {
    // The list under "other" names a registered car, yet that car must not appear twice: only
    // "car-prefab" is used.
    WriteCatalog(R"({"car-prefab":["Remote Cars/Expensive","Remote Cars/Cheap"],"other":["Cars Collection/Local"]})");
    CarsCollection* catalogue = MakeCatalogue();
    // Listens only from here on, so lines logged while the catalogue was made cannot disturb the
    // exact comparison below.
    LogLines log;
    auto task = catalogue->LoadRemoteData();
    EXPECT_FALSE(task->completed) << "the answers come later";
    RunUntil(*task);

    EXPECT_EQ(task->error, "");
    EXPECT_EQ(Ids(catalogue->Collection()),
              (std::vector<std::string>{"Cars Collection/Local", "Remote Cars/Expensive", "Remote Cars/Cheap"}));
    EXPECT_EQ(log.messages, (std::vector<std::string>{"LoadRemoteData: Starting.", "LoadRemoteData: Iterating locations.",
                                                      "LoadRemoteData: Loading Remote Cars/Expensive",
                                                      "LoadRemoteData: Loading Remote Cars/Cheap", "LoadRemoteData: Done."}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(RemoteCarsTest, AnErrorStopsTheLoadAndKeepsTheCarsBeforeIt) {
    // The missing car stands in the middle: the one before it has to stay, and the one after it,
    // though registered, is never reached.
    WriteCatalog(R"({"car-prefab":["Remote Cars/Expensive","Remote Cars/Missing","Remote Cars/Cheap"]})");
    CarsCollection* catalogue = MakeCatalogue();
    LogLines log;
    auto task = catalogue->LoadRemoteData();
    RunUntil(*task);

    EXPECT_NE(task->error.find("Remote Cars/Missing"), std::string::npos) << task->error;
    EXPECT_EQ(Ids(catalogue->Collection()), (std::vector<std::string>{"Cars Collection/Local", "Remote Cars/Expensive"}));
    ASSERT_FALSE(log.messages.empty());
    // Each path is logged before its load is tried, so the failing one is the last line and no
    // "Done." follows.
    EXPECT_EQ(log.messages.back(), "LoadRemoteData: Loading Remote Cars/Missing");
    EXPECT_TRUE(log.errors.empty()) << "the catalogue leaves reporting to whoever awaits the task";
}

TEST_F(RemoteCarsTest, AMissingCatalogueFailsBeforeIterating) {
    // No catalog.json is written in this test, so the load fails after its first log line and the
    // one local car remains.
    CarsCollection* catalogue = MakeCatalogue();
    LogLines log;
    auto task = catalogue->LoadRemoteData();
    RunUntil(*task);
    EXPECT_FALSE(task->error.empty());
    EXPECT_EQ(log.messages, (std::vector<std::string>{"LoadRemoteData: Starting."}));
    EXPECT_EQ(catalogue->Collection().size(), 1u);
}

TEST_F(CarsCollectionTest, StartUpLoadsTheCatalogueThenTheProfile) {
    AddCar("Cars Collection/A", 0);
    std::string error;
    ASSERT_TRUE(LoadProfileAndCatalogue(error)) << error;
    ASSERT_NE(CarsCollection::Instance(), nullptr);
    EXPECT_EQ(CarsCollection::Instance()->Collection().size(), 1u);
    // Compares the whole file, so a changed default, a different field order or one more save
    // during start-up fails here.
    EXPECT_EQ(DataFile(),
              R"({"saveCount":4,"steering":1,"funds":"NjAwMA==","autoGears":false,"carData":[],"RoadsUnlocked":[0,0,0,0],"SpinCarsUnlocked":[]})");

    CarsCollection* first = CarsCollection::Instance();
    // A second start-up in the same process has to reuse the existing catalogue, not make another.
    ASSERT_TRUE(LoadProfileAndCatalogue(error)) << error;
    EXPECT_EQ(CarsCollection::Instance(), first);
}

}  // namespace
}  // namespace Korvane
