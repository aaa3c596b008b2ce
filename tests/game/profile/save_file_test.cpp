/*
 * Tests the two directions of the save file: SerializeSaveState turns a record into JSON text, and
 * ParseSaveState fills a record from such text. The writer is held to exact strings and the reader
 * to round trips, loosely written numbers, missing members and damage. Parsing can fail and still
 * deliver: it returns false with an error naming the trouble, while the record keeps the readable
 * members and has a new record's values elsewhere. The profile relies on this to start from a
 * damaged file.
 */
#include "game/profile/save_file.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/profile/profile_test_support.h"

namespace Korvane {
namespace {

using ProfileTest::ExpectSameProfile;
using ProfileTest::FullProfile;

// The exact string fixes the member order and the start values. MA== is the Base64 of the digit 0,
// and both lists are written as [] instead of being left out.
TEST(SaveFileTest, WritesANewRecordCompactInTheDocumentedOrder) {
    EXPECT_EQ(SerializeSaveState(SaveState{}),
              R"({"saveCount":1,"steering":1,"funds":"MA==","autoGears":false,"carData":[],"RoadsUnlocked":[],"SpinCarsUnlocked":[]})");
}

TEST(SaveFileTest, WritesACarRecordWithEveryMemberAndShortFloats) {
    SaveState state;
    auto car = std::make_shared<UserCarData>("c-1");
    car->baseMaterial = "Matte";
    car->BuyedTuningIds = {1, 8, 25};
    car->EngineUpgradeLevel = 1;
    car->AccelerationUpgradeLevel = 2;
    car->TopSpeedUpgradeLevel = 3;
    car->HandlingUpgradeLevel = 4;
    car->BrakingPowerUpgradeLevel = 5;
    // 0.1f must come out as 0.1, the shortest text that reads back to the same float, and 1.0f
    // keeps its fraction as 1.0.
    car->Color = {0.5f, 1.0f, 0.1f};
    state.carData.push_back(car);
    // The second car sets nothing but its id, which shows the start values: levels of zero, a
    // black colour and 65000 for paint and wheels.
    state.carData.push_back(std::make_shared<UserCarData>("c-2"));
    EXPECT_EQ(SerializeSaveState(state),
              R"({"saveCount":1,"steering":1,"funds":"MA==","autoGears":false,"carData":[)"
              R"({"id":"c-1","baseMaterial":"Matte","BuyedTuningIds":[1,8,25],"EngineUpgradeLevel":1,)"
              R"("AccelerationUpgradeLevel":2,"TopSpeedUpgradeLevel":3,"HandlingUpgradeLevel":4,)"
              R"("BrakingPowerUpgradeLevel":5,"Color":{"x":0.5,"y":1.0,"z":0.1},"CurrentPaintTuning":65000,"CurrentWheels":65000},)"
              R"({"id":"c-2","baseMaterial":"","BuyedTuningIds":[],"EngineUpgradeLevel":0,"AccelerationUpgradeLevel":0,)"
              R"("TopSpeedUpgradeLevel":0,"HandlingUpgradeLevel":0,"BrakingPowerUpgradeLevel":0,)"
              R"("Color":{"x":0.0,"y":0.0,"z":0.0},"CurrentPaintTuning":65000,"CurrentWheels":65000}],)"
              R"("RoadsUnlocked":[],"SpinCarsUnlocked":[]})");
}

TEST(SaveFileTest, AFullProfileRoundTripsMemberForMember) {
    const SaveState original = FullProfile();
    SaveState read;
    std::string error;
    ASSERT_TRUE(ParseSaveState(SerializeSaveState(original), read, error)) << error;
    ExpectSameProfile(read, original);
}

// Whole numbers may carry a fraction of zero, so 7.0 reads as 7 and 9.0 as the tuning id 9.
// Unknown members are skipped whatever they contain, here a nested object at the top and a flag
// inside a car.
TEST(SaveFileTest, ReadsAHandWrittenFileInAnyOrderWithLooseNumbers) {
    const std::string text = R"({
        "unknown": {"nested": [1, 2, {"x": null}]},
        "SpinCarsUnlocked": [3, 1.0],
        "carData": [{"Color": {"z": 1, "x": 0.5, "y": 1.0}, "id": "hand", "EngineUpgradeLevel": 2.0,
                     "CurrentWheels": 9, "extra": true, "BuyedTuningIds": [8, 9.0]}],
        "funds": "MTIzNA==",
        "saveCount": 7.0,
        "autoGears": true
    })";
    SaveState read;
    std::string error;
    ASSERT_TRUE(ParseSaveState(text, read, error)) << error;
    EXPECT_EQ(read.saveCount, 7);
    EXPECT_EQ(read.steering, 1) << "a missing member keeps the new record's value";
    EXPECT_EQ(read.funds, "MTIzNA==");
    EXPECT_TRUE(read.autoGears);
    // An absent list stays null, which lets the profile tell it from a list that was stored empty.
    EXPECT_EQ(read.RoadsUnlocked, nullptr);
    ASSERT_NE(read.SpinCarsUnlocked, nullptr);
    EXPECT_EQ(*read.SpinCarsUnlocked, (std::vector<int>{3, 1}));
    ASSERT_EQ(read.carData.size(), 1u);
    const UserCarData& car = *read.carData[0];
    EXPECT_EQ(car.id, "hand");
    EXPECT_EQ(car.EngineUpgradeLevel, 2);
    EXPECT_EQ(car.BuyedTuningIds, (std::vector<uint16_t>{8, 9}));
    EXPECT_EQ(car.Color.x, 0.5f);
    EXPECT_EQ(car.Color.y, 1.0f);
    EXPECT_EQ(car.Color.z, 1.0f);
    EXPECT_EQ(car.CurrentWheels, 9);
    EXPECT_EQ(car.CurrentPaintTuning, kTuningNeverChosen);
}

// A null member is no error: parsing succeeds and the new record's count of 1 and funds of 0
// remain.
TEST(SaveFileTest, NullMembersCountAsMissing) {
    SaveState read;
    std::string error;
    ASSERT_TRUE(ParseSaveState(R"({"saveCount":null,"carData":null,"RoadsUnlocked":null,"funds":null})", read, error)) << error;
    EXPECT_EQ(read.saveCount, 1);
    EXPECT_EQ(read.funds, "MA==");
    EXPECT_EQ(read.RoadsUnlocked, nullptr);
}

// A case fills either member or car and leaves the other null. The error must contain the text in
// mentions.
struct BadMember {
    const char* member;  // a member of the record, or null
    const char* car;     // a car record put before a good one, or null
    const char* mentions;
};

// Each member of the wrong type is named, and the members around it are still read.
class WrongTypedMemberTest : public ::testing::TestWithParam<BadMember> {};

// The bad piece is put between good ones: saveCount stands before it, the car named kept and the
// funds after it. A reader that stopped at the first error would miss the later two.
TEST_P(WrongTypedMemberTest, NamesTheMemberAndKeepsTheRest) {
    const BadMember& bad = GetParam();
    std::string text = R"({"saveCount":9,)";
    if (bad.member) text += std::string(bad.member) + ",";
    text += R"("carData":[)";
    if (bad.car) text += std::string(bad.car) + ",";
    text += R"({"id":"kept","EngineUpgradeLevel":3}],"funds":"NjAwMA=="})";
    SaveState read;
    std::string error;
    EXPECT_FALSE(ParseSaveState(text, read, error));
    EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
    EXPECT_EQ(read.saveCount, 9);
    EXPECT_EQ(read.funds, "NjAwMA==");
    ASSERT_FALSE(read.carData.empty());
    // The good car is looked up from the back, because a bad car record before it may or may not
    // have stayed in the list.
    EXPECT_EQ(read.carData.back()->id, "kept");
    EXPECT_EQ(read.carData.back()->EngineUpgradeLevel, 3);
}

// The numbers out of range are chosen to look harmless if they wrapped: 4294967296 is 2^32 and
// becomes 0 in 32 bits, 65536 becomes 0 in 16 bits, and -1 becomes 65535. Errors inside lists give
// the index, as in RoadsUnlocked[1].
INSTANTIATE_TEST_SUITE_P(
    Members, WrongTypedMemberTest,
    ::testing::Values(BadMember{R"("steering":"Tilt")", nullptr, "steering"},
                      BadMember{R"("steering":0.5)", nullptr, "steering"},
                      BadMember{R"("steering":4294967296)", nullptr, "steering"},
                      BadMember{R"("autoGears":1)", nullptr, "autoGears"},
                      BadMember{R"("RoadsUnlocked":{"0":1})", nullptr, "RoadsUnlocked"},
                      BadMember{R"("RoadsUnlocked":[1,"1"])", nullptr, "RoadsUnlocked[1]"},
                      BadMember{R"("SpinCarsUnlocked":"3")", nullptr, "SpinCarsUnlocked"},
                      BadMember{nullptr, R"({"id":5})", "carData[0].id"},
                      BadMember{nullptr, R"({"CurrentWheels":65536})", "carData[0].CurrentWheels"},
                      BadMember{nullptr, R"({"BuyedTuningIds":[-1]})", "carData[0].BuyedTuningIds[0]"},
                      BadMember{nullptr, R"({"Color":[1,1,1]})", "carData[0].Color"},
                      BadMember{nullptr, R"({"Color":{"x":"red"}})", "carData[0].Color.x"},
                      BadMember{nullptr, "7", "carData[0]"}));

TEST(SaveFileTest, FundsThatAreNotBase64OfAWholeNumberAreRejected) {
    for (const char* funds : {"NjAwMA", "%%%%", "YWJj" /* "abc" */, "", "MS41" /* "1.5" */}) {
        SaveState read;
        std::string error;
        // The JSON around the funds is whole, so the failure comes from the funds text alone and
        // saveCount must still be read.
        EXPECT_FALSE(ParseSaveState(std::string(R"({"saveCount":3,"funds":")") + funds + "\"}", read, error)) << funds;
        EXPECT_NE(error.find("funds"), std::string::npos) << error;
        EXPECT_EQ(read.funds, "MA==") << "bad funds leave the new record's value";
        EXPECT_EQ(read.saveCount, 3);
    }
    SaveState read;
    std::string error;
    // The right amount as a plain number is refused too, since the member has to be a string.
    EXPECT_FALSE(ParseSaveState(R"({"funds":6000})", read, error));
}

TEST(SaveFileTest, TextThatIsNoJsonObjectGivesANewRecord) {
    for (const char* text : {"", "garbage \x01\xff", "[1,2,3]", "42", "\"funds\"", "{\"saveCount\" 4}", "\xef\xbb\xbf"}) {
        SaveState read;
        // A value from before the call. It must be gone afterwards, which shows that parsing
        // resets the record even when it reads nothing.
        read.saveCount = 99;
        std::string error;
        EXPECT_FALSE(ParseSaveState(text, read, error)) << text;
        EXPECT_FALSE(error.empty());
        ExpectSameProfile(read, SaveState{});
    }
}

// Whatever the point a file breaks off at, what is read is a true part of it: no car record half-read
// and no number cut short.
TEST(SaveFileTest, AFileCutShortAnywhereYieldsOnlyWhatWasComplete) {
    const SaveState original = FullProfile();
    const std::string text = SerializeSaveState(original);
    const SaveState fresh;
    // The loop stops one byte short of the whole text, so the longest piece lacks just the closing
    // brace and must still be reported as incomplete.
    for (size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes: " + text.substr(0, length));
        SaveState read;
        std::string error;
        ASSERT_FALSE(ParseSaveState(std::string_view(text).substr(0, length), read, error));
        // Cut after {"saveCount":12 the count must be the new record's 1 and not 12. The
        // original's 123 and the fresh 1 are the two values allowed.
        EXPECT_TRUE(read.saveCount == original.saveCount || read.saveCount == fresh.saveCount);
        EXPECT_TRUE(read.steering == original.steering || read.steering == fresh.steering);
        EXPECT_TRUE(read.funds == original.funds || read.funds == fresh.funds);
        // Also keeps the index into the original's cars in range.
        ASSERT_LE(read.carData.size(), original.carData.size());
        for (size_t i = 0; i < read.carData.size(); ++i) ProfileTest::ExpectSameCar(*read.carData[i], *original.carData[i]);
        for (auto [got, want] : {std::pair{read.RoadsUnlocked, original.RoadsUnlocked},
                                 std::pair{read.SpinCarsUnlocked, original.SpinCarsUnlocked}}) {
            // The cut came before this list was read, so there is nothing to compare.
            if (!got) continue;
            ASSERT_LE(got->size(), want->size());
            // What was read must be the beginning of the original list. [12,3,45] cut after the 4
            // may give [12,3], but not [12,3,4].
            EXPECT_TRUE(std::equal(got->begin(), got->end(), want->begin()));
        }
    }
}

TEST(SaveFileTest, ACutFileKeepsTheMembersBeforeTheCut) {
    const std::string text = SerializeSaveState(FullProfile());
    const size_t cut = text.find(R"({"id":"third")");
    ASSERT_NE(cut, std::string::npos);
    SaveState read;
    std::string error;
    // Ten bytes into the third car the text ends inside its id, at {"id":"thi. That car is dropped
    // and the two complete ones stay.
    EXPECT_FALSE(ParseSaveState(std::string_view(text).substr(0, cut + 10), read, error));
    EXPECT_EQ(read.saveCount, FullProfile().saveCount);
    EXPECT_EQ(read.funds, FullProfile().funds);
    EXPECT_EQ(read.carData.size(), 2u);
}

}  // namespace
}  // namespace Korvane
