/*
 * Runs the real executable headless on designer data with one file damaged or removed, and checks
 * the exit status and the printed message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../game/content/designer_data_fixture.h"
#include "e2e_support.h"

// Damaged designer data stops the start with exit status 1 and the field named: never a crash, a hang or a
// huge allocation (each of these once did one of those).
TEST(DamagedDataE2E, TheGameRefusesToStartAndNamesTheField) {
    // `pointer` is the path of the value to replace, `raw` the JSON text put there (hence the
    // inner quotes around abc), and `field` the text the output must contain.
    struct Case {
        const char* file;
        const char* pointer;
        const char* raw;
        const char* field;
    };
    // 1e30 is a valid number far beyond an int's range, so the message can name its field. 1e400
    // does not even fit a double, so that case expects the whole file to be reported as
    // unreadable.
    const Case cases[] = {
        {"segments.json", "/plainVariants/0/length", "1e30", "plainVariants[0].length"},
        {"terrain.json", "/generator/meshWidth", "1e30", "generator.meshWidth"},
        {"cars.json", "/cars/0/price", "\"abc\"", "cars[0].price"},
        {"traffic.json", "/trafficCars/0/colors", "null", "trafficCars[0].colors"},
        {"roads.json", "/roads/0/setup/fogEnd", "1e400", "roads.json: could not be read"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so one case's damage is not carried into the next.
        ContentTest::DamagedAssets assets;
        assets.Set(c.file, c.pointer, c.raw);
        const std::string dir = E2E::TempDir();
        E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --race NormalDrive Highway --seconds 1");
        EXPECT_EQ(r.status, 1) << c.file << c.pointer << ": " << r.out;
        EXPECT_NE(r.out.find("cannot be used"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.field), std::string::npos) << c.field << ": " << r.out;
        std::filesystem::remove_all(dir);
    }
}

// Asks for no race, yet the absent traffic file must still end the start.
TEST(DamagedDataE2E, AMissingFileStopsTheStart) {
    ContentTest::DamagedAssets assets;
    assets.Remove("traffic.json");
    const std::string dir = E2E::TempDir();
    E2E::Result r = E2E::Run("--headless --data-dir " + dir + " --seconds 1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("traffic.json: could not be read"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}
