// The garage driven by a script the way a player clicks through it, headless, then the race it leads to
// (free roaming: a crash does not end the run before the car reaches its top speed).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/e2e_support.h"

namespace {

TEST(GarageRunTest, APlayerBuysTheSecondCarUpgradesItsEnginePaintsItAndRacesIt) {
    const std::string folder = E2E::TempDir();
    const std::string data = folder + "/data";
    std::filesystem::create_directories(data);
    // A profile with 20000 coins (the balance is stored base64-encoded).
    std::ofstream(data + "/data.json") << R"({"funds": "MjAwMDA="})";
    const std::string script = folder + "/garage.txt";
    // The garage opens after the start scene, behind the loader's cover.
    std::ofstream(script) << "until GarageUI/Showroom/NextCar\nuntil !LoadingScreen\nwait 0.5\n"
                             "click GarageUI/Showroom/NextCar\n"
                             "wait 0.2\n"
                             "click GarageUI/Showroom/Actions/Lock/Buy\n"
                             "click GarageUI/Showroom/Actions/Options/Upgrade\n"
                             "click GarageUI/Upgrades/UpgradeList/Engine/Buy\n"
                             "click GarageUI/Upgrades/UpgradeList/Engine/Buy\n"
                             "click GarageUI/Upgrades/Back\n"
                             "click GarageUI/Showroom/Actions/Options/Customise\n"
                             "wait 0.1\n"
                             "click GarageUI/Customisation/Tunings/Paints/Content/WhitePaint\n"
                             "click GarageUI/Customisation/Offer/Buy\n"
                             "wait 0.1\n"
                             "click GarageUI/Customisation/Back\n"
                             "click GarageUI/Showroom/Actions/Options/Race\n"
                             "wait 0.3\n"
                             "click GarageUI/PlayMenu/Modes/FreeRoaming\n"
                             "wait 0.3\n"
                             "click GarageUI/PlayMenu/Roads/Highway\n";
    const nlohmann::json report = E2E::RunAndReadReport("--script " + script + " --autopilot --seconds 60", data);
    ASSERT_TRUE(report.is_object());

    std::ifstream in(data + "/data.json");
    nlohmann::json saved;
    in >> saved;
    ASSERT_EQ(saved["carData"].size(), 1u) << saved.dump();
    const nlohmann::json& car = saved["carData"][0];
    EXPECT_EQ(report["car"], car["id"]);
    EXPECT_EQ(car["EngineUpgradeLevel"], 2);
    EXPECT_EQ(car["BuyedTuningIds"], nlohmann::json::array({2}));
    EXPECT_EQ(car["CurrentPaintTuning"], 2);
    // The second car's base top speed is 170 km/h; its second engine level takes it to 180.
    EXPECT_NEAR(report["maxSpeedKmh"].get<double>(), 180.0, 0.5);
    // 20000 less the car (5000), two engine levels (400, 800) and the paint (800).
    EXPECT_EQ(report["funds"], 13000);
    std::filesystem::remove_all(folder);
}

}  // namespace
