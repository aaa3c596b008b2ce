/*
 * Runs CheckDesignerData against private copies of the JSON assets and compares the problem lines
 * it returns with expected text. Each test creates a DamagedAssets before the check, because that
 * object points KORVANE_ASSETS at its copy; edits go to the copy and are deleted with it. An
 * unedited copy must yield no lines, and an edited one must yield lines that name the file, the
 * path inside it and what is allowed.
 */
#include "game/content/designer_data_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "designer_data_fixture.h"

using Korvane::CheckDesignerData;

namespace {

// An empty list gives an empty string, so comparing with "" both demands no problems and prints
// them when there are some.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace

TEST(DesignerDataCheckTest, TheShippedDataPasses) {
    // Not used by name, but its lifetime sets and unsets KORVANE_ASSETS, so it has to outlive the
    // check.
    ContentTest::DamagedAssets assets;
    EXPECT_EQ(Joined(CheckDesignerData()), "");
}

TEST(DesignerDataCheckTest, EachDamagedFieldIsNamedWithWhatIsAllowed) {
    struct Case {
        const char* file;
        // The pointer "/cars/0/price" comes back in the report as cars[0].price.
        const char* pointer;
        const char* raw;
        // Matched as a substring, so a row may leave out the file name or the "(found ...)"
        // ending.
        const char* expected;
    };
    // 1e400 overflows a double, so the parser refuses the whole file and no field is named. 1e30
    // parses but exceeds every integer range, so it must get the normal range message and not a
    // wrapped value.
    const Case cases[] = {
        {"cars.json", "/cars/0/price", "null", "cars.json: cars[0].price: must be a whole number from 0 to 1E+15 (found null)"},
        {"traffic.json", "/trafficCars/1/length", "\"long\"", "traffic.json: trafficCars[1].length: must be a number from 1 to 30"},
        {"terrain.json", "/generator/meshWidth", "1e400", "terrain.json: could not be read: number overflow"},
        {"segments.json", "/plainVariants/0/length", "1e30", "segments.json: plainVariants[0].length: must be a whole number from 1 to 1000"},
        {"terrain.json", "/generator/drawDistance", "1e30", "terrain.json: generator.drawDistance: must be a whole number from 1 to 64"},
        {"terrain.json", "/generator/noise/octaves", "1e30", "generator.noise.octaves: must be a whole number from 1 to 16"},
        {"environments.json", "/terrains/desert/0/groupProps/0/groupMinSize", "-3",
         "environments.json: terrains.desert[0].groupProps[0].groupMinSize: must be a whole number from 0 to 100 (found -3)"},
        {"tunings.json", "/wheels/0/spokes", "-1", "tunings.json: wheels[0].spokes: must be a whole number from 0 to 64"},
        {"cars.json", "/cars/0/gearbox", "2.5", "cars.json: cars[0].gearbox: must be a whole number from 1 to 10 (found 2.5)"},
        {"cars.json", "/cars", "[]", "cars.json: cars: must hold from 1 to 64 entries (found [])"},
        {"roads.json", "/roads", "[]", "roads.json: roads: must hold from 1 to 64 entries"},
        {"traffic.json", "/trafficCars", "[]", "traffic.json: trafficCars: must hold from 1 to 64 entries"},
        {"curves.json", "/speedTorque", "\"steep\"", "curves.json: speedTorque: must be a list [...] (found \"steep\")"},
        {"curves.json", "/steerDistribution/1", "[0.5]", "curves.json: steerDistribution[1]: must be a list of 2 numbers"},
        {"materials.json", "/materials/0/color", "\"red\"", "materials.json: materials[0].color: must be a colour \"#RRGGBB\""},
        {"segments.json", "/sets/0/style/shoulderWidth", "true", "segments.json: sets[0].style.shoulderWidth: must be a number"},
        {"tutorial.json", "", "[1, 2]", "tutorial.json: the file: must be an object {...}"},
    };
    for (const Case& c : cases) {
        // A new copy for each row keeps one row's damage out of the next.
        ContentTest::DamagedAssets assets;
        assets.Set(c.file, c.pointer, c.raw);
        const std::string problems = Joined(CheckDesignerData());
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.file << c.pointer << " = " << c.raw << "\n" << problems;
    }
}

TEST(DesignerDataCheckTest, MissingFilesAndRequiredEntriesAreNamed) {
    ContentTest::DamagedAssets assets;
    // Both kinds of damage share one copy: a file that can't be read must not stop the check of
    // the others.
    assets.Remove("roads.json");
    assets.Erase("cars.json", "/cars/0/id");
    const std::string problems = Joined(CheckDesignerData());
    EXPECT_NE(problems.find("roads.json: could not be read: "), std::string::npos) << problems;
    EXPECT_NE(problems.find("roads.json does not exist"), std::string::npos) << problems;
    EXPECT_NE(problems.find("cars.json: cars[0].id: is missing"), std::string::npos) << problems;
}

TEST(DesignerDataCheckTest, AFieldBrokenForSeveralRulesIsReportedOnce) {
    ContentTest::DamagedAssets assets;
    // An object where a list belongs can break more than one rule for the same field.
    assets.Set("cars.json", "/cars", "{\"price\": 1}");
    const auto problems = CheckDesignerData();
    // The colon after "cars" counts lines about the list itself and leaves out those about entries
    // such as cars[0].
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(), [](const std::string& p) { return p.starts_with("cars.json: cars:"); }), 1)
        << Joined(problems);
}

TEST(DesignerDataCheckTest, AWholeNumberWrittenWithAPointIsAccepted) {
    ContentTest::DamagedAssets assets;
    // The parser makes 4.0 a floating-point value; it passes because it has no fraction, unlike
    // the 2.5 refused above.
    assets.Set("cars.json", "/cars/0/gearbox", "4.0");
    EXPECT_EQ(Joined(CheckDesignerData()), "");
}
