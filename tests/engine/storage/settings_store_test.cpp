/*
 * Checks a typed key-value store kept in a JSON file, mostly by writing with one store and reading
 * with a second one on the same path, so that the values seen come from disk. Changes stay in
 * memory until Save or the destructor writes them. Other tests prepare the file by hand before
 * building the store, then compare what it returns, what it logs and what is left in the folder.
 * Failed writes are forced through a process-wide failpoint, which has to be cleared again before
 * a save can succeed.
 */
#include "engine/storage/settings_store.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/atomic_file.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

using StorageTest::LogCapture;
using StorageTest::ReadOrEmpty;
using StorageTest::TempFolder;
using StorageTest::WriteRaw;

class SettingsStoreTest : public ::testing::Test {
protected:
    // Declared before path, whose initializer uses it: members are built in declaration order and
    // destroyed in reverse.
    TempFolder folder;
    const std::string path = folder / "settings.json";
};

TEST_F(SettingsStoreTest, IntsAndStringsSurviveAReload) {
    const std::vector<int> ints = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The explicit length of 6 keeps the NUL byte and the text after it; the constructor without a
    // length would stop at "nul".
    const std::vector<std::string> strings = {"", "plain", "Grüße 🚗", "quote\" back\\ slash\n tab\t", std::string("nul\0in", 6)};
    {
        // The inner block destroys this store before the second one opens the file.
        SettingsStore store(path);
        for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reloaded(path);
    // The defaults 7 and "?" do not occur in the lists, so a lost key cannot pass as a stored
    // value.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(reloaded.GetString("string" + std::to_string(i), "?"), strings[i]) << i;
}

TEST_F(SettingsStoreTest, FloatsSurviveAReloadBitForBit) {
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       1.0f / 3.0f,
                                       -123456.789f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    {
        SettingsStore store(path);
        for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reloaded(path);
    for (size_t i = 0; i < floats.size(); ++i) {
        float got = reloaded.GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bytes because == treats 0.0f and -0.0f as equal and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << "value " << floats[i] << " came back as " << got;
    }
    // NaN is checked apart from the list: it has many bit patterns, and the test asks just that
    // some NaN comes back.
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", 0.0f)));
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefaultAlsoAfterReload) {
    {
        SettingsStore store(path);
        store.SetInt("int", 1);
        store.SetFloat("float", 1.0f);
        store.SetString("string", "1");
        store.SetInt("retyped", 5);
        // Setting a key again replaces its type along with its value, so "retyped" reads as text
        // below and no longer as the int 5.
        store.SetString("retyped", "now text");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(path);
    // No conversion is made even where it would lose nothing: the stored int 1 read as a float
    // gives the default 2.5, not 1.0.
    EXPECT_EQ(store.GetFloat("int", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", 7), 7);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("string", 7), 7);
    EXPECT_EQ(store.GetFloat("string", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("retyped", 7), 7);
    EXPECT_EQ(store.GetString("retyped"), "now text");
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(SettingsStoreTest, DeletionsArePersisted) {
    {
        SettingsStore store(path);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        EXPECT_TRUE(store.HasKey("drop"));
        store.DeleteKey("drop");
        // Deleting a key that was never set is allowed and does nothing to the others.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_TRUE(store.HasKey("keep"));
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("keep"));
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(SettingsStore(path).HasKey("keep"));
}

TEST_F(SettingsStoreTest, OnlySaveWritesTheFile) {
    SettingsStore store(path);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.DeleteKey("a");
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second store on the same path sees what is on disk, so "b" is absent until the first store
    // saves. Having no changes of its own, this temporary writes nothing when it goes away.
    EXPECT_FALSE(SettingsStore(path).HasKey("b"));

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(SettingsStore(path).GetFloat("b"), 2.0f);

    // Changes both type and value in memory; the file still holds the float 2.0, and the save
    // count does not move.
    store.SetInt("b", 9);
    EXPECT_EQ(SettingsStore(path).GetFloat("b"), 2.0f);
    EXPECT_EQ(store.SaveCount(), 1);
}

TEST_F(SettingsStoreTest, DestroyingTheStoreSavesOnlyUnsavedChanges) {
    { SettingsStore untouched(path); }
    EXPECT_FALSE(std::filesystem::exists(path));

    // The temporary store is destroyed at the end of this statement, and its destructor writes the
    // change that was never saved explicitly.
    SettingsStore(path).SetInt("a", 1);
    EXPECT_EQ(SettingsStore(path).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, FileIsCompactJsonWithSortedKeys) {
    SettingsStore store(path);
    store.SetString("b", "x");
    store.SetFloat("c", 0.5f);
    store.SetInt("a", -3);
    ASSERT_TRUE(store.Save());
    // The keys were set in the order b, c, a but are written sorted, so the same settings give the
    // same bytes whatever the order of the calls.
    EXPECT_EQ(ReadOrEmpty(path),
              R"({"a":{"type":"int","value":-3},"b":{"type":"string","value":"x"},"c":{"type":"float","value":0.5}})");
}

TEST_F(SettingsStoreTest, FailedSaveKeepsThePreviousFileAndIsLogged) {
    SettingsStore store(path);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    const std::string saved = ReadOrEmpty(path);

    store.SetInt("a", 2);
    // Makes the write fail at the stage named "rename". The target must still hold the bytes of
    // the first save, which shows that new content does not reach it before that stage.
    SetAtomicWriteFailpoint([](std::string_view stage) { return stage == "rename"; });
    LogCapture log;
    EXPECT_FALSE(store.Save());
    // Cleared before the ASSERT below can leave the test early; a failpoint left set would also
    // break the saves of later tests.
    SetAtomicWriteFailpoint({});
    // Failed attempts are not counted: one save succeeded, one failed, and the count stays at 1.
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(ReadOrEmpty(path), saved);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Settings could not be saved to " + path), std::string::npos) << log.errors[0];
}

TEST_F(SettingsStoreTest, InvalidUtf8IsSavedReplacedRatherThanLost) {
    {
        SettingsStore store(path);
        store.SetString("name", "ab\xff");
        store.SetInt("other", 3);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reloaded(path);
    // The lone byte ff is not valid UTF-8. It comes back as ef bf bd, the encoding of the
    // replacement character U+FFFD, while "ab" and the other key are unharmed.
    EXPECT_EQ(reloaded.GetString("name"), "ab\xef\xbf\xbd");
    EXPECT_EQ(reloaded.GetInt("other"), 3);
}

struct UnreadableCase {
    const char* name;
    // A std::string rather than a char pointer, because one case begins with a NUL byte.
    std::string bytes;
};

// Whatever is wrong with the file, the player's bytes are kept and the game starts with defaults.
class UnreadableSettingsTest : public SettingsStoreTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettingsTest, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    WriteRaw(path, bytes);
    // Has to exist before the store, or the messages logged while loading would be missed.
    LogCapture log;
    SettingsStore store(path);

    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& error = log.errors[0];
    const std::vector<std::string> entries = folder.Entries();
    // A single entry means the damaged file was renamed, not copied: nothing is left under the
    // original name.
    ASSERT_EQ(entries.size(), 1u);
    const std::string kept = folder / entries[0];
    EXPECT_TRUE(entries[0].starts_with("settings.json.corrupt-")) << entries[0];
    EXPECT_EQ(ReadOrEmpty(kept), bytes);
    EXPECT_TRUE(error.starts_with("Settings file " + path + " could not be read (")) << error;
    EXPECT_TRUE(error.ends_with("); kept it as " + kept + " and started with empty settings")) << error;

    store.SetInt("a", 1);
    // Saving creates a new settings.json beside the file that was set aside, whose bytes must not
    // change.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(path).GetInt("a"), 1);
    EXPECT_EQ(ReadOrEmpty(kept), bytes);
}

// "Array" and "String" are valid JSON but have no object at the top, so they count as unreadable
// too. In the last case the number 1e400 could be nulled out, but the text is cut off after it and
// still does not parse.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettingsTest,
    ::testing::Values(UnreadableCase{"Empty", ""}, UnreadableCase{"NotJson", "volume=3"},
                      UnreadableCase{"Truncated", R"({"a":{"type":"int","val)"},
                      UnreadableCase{"Binary", std::string("\0\x01\xff", 3)}, UnreadableCase{"Array", "[1,2]"},
                      UnreadableCase{"String", R"("a")"}, UnreadableCase{"TruncatedAfterAHugeNumber", R"({"a":1e400,)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadEntryCase {
    const char* name;
    const char* entry;
};

// One entry of an unexpected form costs that entry only: the rest of the player's settings stay.
class BadSettingsEntryTest : public SettingsStoreTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadSettingsEntryTest, ReadsAsItsDefaultAndKeepsTheRest) {
    // Puts the bad entry between two good ones in the text, so the test notices if loading gives
    // up at the bad entry or drops what stood before it.
    const std::string bytes = std::string(R"({"before":{"type":"int","value":7},"a":)") + GetParam().entry +
                              R"(,"z":{"type":"string","value":"kept"}})";
    WriteRaw(path, bytes);
    LogCapture log;
    SettingsStore store(path);

    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -5), -5);
    EXPECT_EQ(store.GetInt("before"), 7);
    EXPECT_EQ(store.GetString("z"), "kept");
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_TRUE(log.warnings[0].starts_with("Settings file " + path + ": key \"a\" ")) << log.warnings[0];
    EXPECT_TRUE(log.warnings[0].ends_with("; it reads as its default")) << log.warnings[0];
    // Unlike an unreadable file, one with a bad entry is neither set aside nor rewritten by
    // loading; the entry's original text stays on disk.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(ReadOrEmpty(path), bytes);
}

// The number cases sit just past a limit or far beyond it: 2147483648 is one more than the largest
// 32-bit int, 1e300 fits a double but not a float, and 1e400 fits neither. The last must cost its
// own entry and not fail the parse of the whole file.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadSettingsEntryTest,
    ::testing::Values(BadEntryCase{"BareValue", "5"}, BadEntryCase{"MissingValue", R"({"type":"int"})"},
                      BadEntryCase{"UnknownType", R"({"type":"bool","value":true})"},
                      BadEntryCase{"TypeNotAString", R"({"type":1,"value":1})"},
                      BadEntryCase{"IntWithFraction", R"({"type":"int","value":1.5})"},
                      BadEntryCase{"IntTooLarge", R"({"type":"int","value":2147483648})"},
                      BadEntryCase{"IntBeyondADouble", R"({"type":"int","value":1e400})"},
                      BadEntryCase{"FloatTooLarge", R"({"type":"float","value":1e300})"},
                      BadEntryCase{"FloatBeyondADouble", R"({"type":"float","value":-1e400})"},
                      BadEntryCase{"FloatAsText", R"({"type":"float","value":"fast"})"},
                      BadEntryCase{"StringAsNumber", R"({"type":"string","value":3})"},
                      BadEntryCase{"StringAsHugeNumber", R"({"type":"string","value":1e400})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AnIntWrittenAsAWholeFloatReads) {
    // A whole number written with a fraction part is accepted as an int, unlike the 1.5 among the
    // bad entries. -2147483648.0 is the lowest int, so the range check has to include its lower
    // bound.
    WriteRaw(path, R"({"a":{"type":"int","value":2.0},"b":{"type":"int","value":-2147483648.0}})");
    LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(store.GetInt("b"), std::numeric_limits<int>::min());
    EXPECT_TRUE(log.warnings.empty());
}

// Not damage: the file may be whole, so it stays where it is and no save replaces it.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftInPlaceAndNeverSavedOver) {
    // A folder under the settings path makes the read fail although something exists there, which
    // differs both from a missing file and from damaged content.
    std::filesystem::create_directory(path);
    WriteRaw(path + "/inside", "keep");
    LogCapture log;
    SettingsStore store(path);
    EXPECT_NE(store.ReadError().find("is a folder"), std::string::npos) << store.ReadError();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("left as it is"), std::string::npos) << log.errors[0];

    store.SetInt("a", 1);
    // The store still works in memory, but Save refuses for as long as the path could not be read,
    // and LastSaveError names that path.
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.LastSaveError().find(path), std::string::npos) << store.LastSaveError();
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(ReadOrEmpty(path + "/inside"), "keep");
}

TEST_F(SettingsStoreTest, AFailedSaveIsRetriedByTheNextOne) {
    SettingsStore store(path);
    store.SetInt("a", 1);
    // Returns true for whatever stage is asked about, so the save fails at the first one.
    SetAtomicWriteFailpoint([](std::string_view) { return true; });
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.LastSaveError().empty());
    SetAtomicWriteFailpoint({});
    // No setter runs in between: the failed save must leave the change marked as unsaved, or this
    // call would have nothing to write. Success also clears the last error.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.LastSaveError().empty());
    EXPECT_EQ(SettingsStore(path).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, StaleTemporariesOfAnInterruptedSaveGoAtLoad) {
    WriteRaw(path, R"({"a":{"type":"int","value":1}})");
    // PID 0 is never a game that is still saving.
    WriteRaw(path + ".tmp-0-3", "{\"a\":");
    // Opening the store deletes the leftover next to settings.json. Its half-written text is not
    // used, so "a" comes from the real file.
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, GameStoreReloadsFromTheFileItIsPointedAt) {
    ResetSettingsForTests(path);
    Settings().SetInt("laps", 3);
    ASSERT_TRUE(Settings().Save());
    // Left unsaved on purpose: the reset must discard it without the save that a store normally
    // makes on destruction. The file therefore still says 3.
    Settings().SetInt("laps", 4);

    ResetSettingsForTests(path);
    EXPECT_EQ(Settings().GetInt("laps"), 3);
    EXPECT_EQ(Settings().Path(), path);
    // The count belongs to the new store, so the save made before the reset is not in it.
    EXPECT_EQ(Settings().SaveCount(), 0);
}

}  // namespace
}  // namespace Engine
