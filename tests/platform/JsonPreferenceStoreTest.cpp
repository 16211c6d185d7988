/*
 * Checks a preference store that keeps int, float and string values by key and saves them as one
 * JSON file. The constructor loads the file, setters and deletions mark the store dirty when
 * something really changes, and Save or Flush writes it out and clears the mark on success. Tests
 * of persistence therefore build a second store on the same folder and read the values from there.
 * The rest covers what happens when saving fails, when the file is missing or damaged, and when
 * single entries cannot be used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/TempFolder.h"

using Frostrun::Platform::DiskDataFolder;
using Frostrun::Platform::JsonPreferenceStore;
using FrostrunTest::TempFolder;

namespace {

// The store puts the reason after this prefix, so the tests match the prefix and the reason
// separately.
const char* UNREADABLE = "Preferences file is unreadable, starting with defaults: ";

} // namespace

TEST(PreferenceStoreRoundTrip, ValuesAndKindsSurviveAReload) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    {
        // The block ends this store before the next one loads, so the values checked below can
        // only have come from the file.
        JsonPreferenceStore prefs(folder);
        // A float with a whole value must be written so that it still reads as a float. Written as
        // a bare 1 it would come back as an int, and GetFloat would return its fallback.
        prefs.SetFloat("MusicVolume", 1.0f);
        prefs.SetInt("SFXVolume", -80);
        // 0.1f has no exact binary form, so the file needs enough digits to give back the very
        // same float. The comparison below is exact, with no tolerance.
        prefs.SetFloat("Tiny", 0.1f);
        prefs.SetFloat("Huge", 3.0e38f);
        // The lowest int has a magnitude one larger than the highest, so code that reads the
        // digits first and negates afterwards would overflow an int.
        prefs.SetInt("Lowest", std::numeric_limits<int>::min());
        prefs.SetString("CurrSelectedCharacter", "6f9619ff-8b86-d011-b42d-00c04fc964ff");
        prefs.SetString("Escapes", "quote \" backslash \\ newline \n tab \t é € 😀");
        prefs.SetString("Empty", "");
        ASSERT_TRUE(prefs.Save());
    }
    Engine::LogCapture capture;
    JsonPreferenceStore again(folder);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(again.Count(), 8u);
    EXPECT_EQ(again.GetFloat("MusicVolume", -1.0f), 1.0f);
    EXPECT_EQ(again.GetInt("MusicVolume", -1), -1) << "1.0 came back as an int";
    EXPECT_EQ(again.GetInt("SFXVolume", 7), -80);
    EXPECT_EQ(again.GetFloat("SFXVolume", 7.0f), 7.0f) << "-80 came back as a float";
    EXPECT_EQ(again.GetFloat("Tiny"), 0.1f);
    EXPECT_EQ(again.GetFloat("Huge"), 3.0e38f);
    EXPECT_EQ(again.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetString("CurrSelectedCharacter"), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(again.GetString("Escapes"), "quote \" backslash \\ newline \n tab \t é € 😀");
    EXPECT_TRUE(again.HasKey("Empty"));
    // An empty string is a stored value, so the fallback must not replace it.
    EXPECT_EQ(again.GetString("Empty", "fallback"), "");
    // Loading goes through without marking the store dirty; otherwise every start would rewrite an
    // unchanged file.
    EXPECT_FALSE(again.IsDirty());
}

TEST(PreferenceStoreRoundTrip, AKeyOfAnotherKindReadsAsTheFallback) {
    JsonPreferenceStore prefs;
    prefs.SetInt("Int", 3);
    prefs.SetFloat("Float", 2.5f);
    prefs.SetString("String", "4");
    // Values are not converted between kinds. "Int" holds 3, yet GetFloat gives the fallback -1.0,
    // and "String" holds "4", yet GetInt gives -1.
    struct Case { const char* name; const char* key; int intValue; float floatValue; std::string stringValue; };
    const Case cases[] = {
        {"int key", "Int", 3, -1.0f, "none"},
        {"float key", "Float", -1, 2.5f, "none"},
        {"string key", "String", -1, -1.0f, "4"},
        {"missing key", "Missing", -1, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.intValue);
        EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.floatValue);
        EXPECT_EQ(prefs.GetString(c.key, "none"), c.stringValue);
    }
}

TEST(PreferenceStoreRoundTrip, DeletionsReachTheDisk) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    {
        JsonPreferenceStore prefs(folder);
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
        prefs.SetInt("A", 5); // a kind change is a change too
        prefs.SetFloat("A", 5.0f);
        // This flush puts B on disk, so the later one has to write a file without it and cannot
        // just skip the deleted key.
        prefs.Flush();
        prefs.DeleteKey("B");
        prefs.Flush();
    }
    {
        JsonPreferenceStore prefs(folder);
        EXPECT_FALSE(prefs.HasKey("B"));
        EXPECT_EQ(prefs.GetFloat("A"), 5.0f);
        prefs.DeleteAll();
        EXPECT_TRUE(prefs.IsDirty());
        prefs.Flush();
    }
    JsonPreferenceStore prefs(folder);
    EXPECT_EQ(prefs.Count(), 0u);
}

TEST(PreferenceStoreRoundTrip, NonFiniteFloatsAreRefused) {
    JsonPreferenceStore prefs;
    // JSON has no number form for NaN or infinity, so the setter turns them away before they can
    // reach a save.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Engine::LogCapture capture;
        prefs.SetFloat("MusicVolume", bad);
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning,
                                     "Preferences value is not a finite number, ignored: MusicVolume"));
    }
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    EXPECT_FALSE(prefs.IsDirty());
}

TEST(PreferenceStoreFlush, WritesOnlyWhenDirtyAndAtMostOncePerFrame) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    JsonPreferenceStore prefs(folder);
    // Nothing has been set, so this flush must not even create an empty file.
    prefs.Flush();
    EXPECT_EQ(prefs.WriteCount(), 0);
    EXPECT_FALSE(temp.Has("prefs.json"));

    prefs.SetInt("NotificationToggle", 1);
    prefs.SetFloat("MusicVolume", -3.0f);
    prefs.SetString("CurrSelectedLanguage", "French");
    EXPECT_TRUE(prefs.IsDirty());
    // Three changes go out in one write. The first flush clears the dirty mark, and the second
    // finds nothing to do, so the count stays at 1.
    prefs.Flush();
    prefs.Flush();
    EXPECT_EQ(prefs.WriteCount(), 1);
    EXPECT_FALSE(prefs.IsDirty());

    // Storing what is already there is not a change.
    prefs.SetInt("NotificationToggle", 1);
    prefs.SetFloat("MusicVolume", -3.0f);
    prefs.SetString("CurrSelectedLanguage", "French");
    prefs.DeleteKey("NeverSet");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.Flush();
    EXPECT_EQ(prefs.WriteCount(), 1);
    EXPECT_TRUE(prefs.Save()); // nothing to write is not a failure
    EXPECT_EQ(prefs.WriteCount(), 1);
}

TEST(PreferenceStoreFlush, InMemoryStoreNeverWrites) {
    JsonPreferenceStore prefs;
    prefs.SetInt("A", 1);
    // With no folder there is nothing to write to, yet Save reports success and clears the dirty
    // mark. Only WriteCount shows that no file was involved.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(prefs.WriteCount(), 0);
    EXPECT_EQ(prefs.GetInt("A"), 1);
}

TEST(PreferenceStoreFlush, FailingSaveStaysDirtyLogsOnceAndRetries) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    JsonPreferenceStore prefs(folder);
    // A folder where the file belongs makes the rename fail, whatever the user's rights.
    std::filesystem::create_directories(temp / "prefs.json/blocker");
    Engine::LogCapture capture;
    prefs.SetInt("LowPowerModeToggle", 0);
    EXPECT_FALSE(prefs.Save());
    prefs.Flush();
    prefs.Flush();
    EXPECT_TRUE(prefs.IsDirty());
    // WriteCount counts successful writes only, so three failed attempts leave it at 0.
    EXPECT_EQ(prefs.WriteCount(), 0);
    EXPECT_EQ(capture.CountContaining("Preferences could not be saved: "), 1);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    // List leaves out folders, so the prefs.json folder does not appear and anything listed would
    // be a leftover file.
    EXPECT_EQ(folder.List(), std::vector<std::string>{}) << "a temporary file was left behind";

    std::filesystem::remove_all(temp / "prefs.json");
    // No setter is called in between: the store is still dirty from before, and that alone makes
    // this flush try again.
    prefs.Flush();
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(prefs.WriteCount(), 1);
    EXPECT_EQ(JsonPreferenceStore(folder).GetInt("LowPowerModeToggle", -1), 0);

    // A new streak of failures is reported again.
    std::filesystem::remove(temp / "prefs.json");
    std::filesystem::create_directories(temp / "prefs.json/blocker");
    // The value has to differ from the stored 0, or the store would stay clean and the flush would
    // not attempt a write.
    prefs.SetInt("LowPowerModeToggle", 1);
    prefs.Flush();
    // The same capture has been running throughout: one line from the first streak and one from
    // this.
    EXPECT_EQ(capture.CountContaining("Preferences could not be saved: "), 2);
}

TEST(PreferenceStoreFlush, UnwritableFolderKeepsTheValuesInMemory) {
    TempFolder temp;
    temp.WriteRaw("file", "x");
    DiskDataFolder folder(temp / "file/data");
    JsonPreferenceStore prefs(folder);
    // Created after the folder and the store, so the lines logged while those were constructed are
    // not in it.
    Engine::LogCapture capture;
    prefs.SetInt("CurrSelectedWorldId", 2);
    prefs.Flush();
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error,
                                 "Preferences could not be saved: data folder is not writable"));
    EXPECT_EQ(prefs.GetInt("CurrSelectedWorldId"), 2);
    EXPECT_TRUE(prefs.IsDirty());
}

TEST(PreferenceStoreLoad, MissingFileGivesDefaultsWithAWarning) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    Engine::LogCapture capture;
    JsonPreferenceStore prefs(folder);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning,
                                 "Preferences file not found, starting with defaults: " + (temp / "prefs.json")));
    EXPECT_EQ(prefs.Count(), 0u);
    // A missing file is no damage, so there is nothing to set aside.
    EXPECT_FALSE(temp.Has("prefs.json.bad"));
}

// Damaged files: the original bytes are kept aside, the game starts with defaults.
TEST(PreferenceStoreLoad, DamagedFileIsSetAsideWithItsBytes) {
    struct Case { const char* name; std::string bytes; const char* reason; };
    // Text that is only blanks counts as empty, not as a parse error. The huge case is valid JSON,
    // nine bytes over the limit because of the text around the x's, so only its size can refuse
    // it.
    const Case cases[] = {
        {"empty", "", "empty document"},
        {"blank", " \n\t", "empty document"},
        {"truncated", R"({"MusicVolume": -3.0, "SFXVol)", "parse error"},
        {"not JSON", "MusicVolume=3", "parse error"},
        {"array", R"([1, 2, 3])", "not a JSON object"},
        {"number", "42", "not a JSON object"},
        {"binary", std::string("\0\x01\xff{", 4), "parse error"},
        {"huge", "{\"A\": \"" + std::string(JsonPreferenceStore::MAX_FILE_BYTES, 'x') + "\"}", "file is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        // An earlier damaged file is already there, so setting this one aside has to replace it; a
        // rename that refuses an existing target would fail the check below.
        temp.WriteRaw("prefs.json.bad", "an older damaged file");
        temp.WriteRaw("prefs.json", c.bytes);
        DiskDataFolder folder(temp.Path());
        Engine::LogCapture capture;
        JsonPreferenceStore prefs(folder);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, Engine::LogLevel::Warning);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(capture.Lines()[0].text.rfind(UNREADABLE, 0), 0u) << capture.Lines()[0].text;
        EXPECT_NE(capture.Lines()[0].text.find(c.reason), std::string::npos) << capture.Lines()[0].text;
        EXPECT_EQ(prefs.Count(), 0u);
        EXPECT_FALSE(temp.Has("prefs.json"));
        EXPECT_EQ(temp.ReadRaw("prefs.json.bad"), c.bytes);

        // The next save starts a fresh file and leaves the damaged one alone.
        prefs.SetInt("FirstTimeTutorial", 0);
        prefs.Flush();
        EXPECT_EQ(JsonPreferenceStore(folder).GetInt("FirstTimeTutorial", -1), 0);
        EXPECT_EQ(temp.ReadRaw("prefs.json.bad"), c.bytes);
    }
}

TEST(PreferenceStoreLoad, UnsupportedMembersAreSkippedAndTheRestKept) {
    TempFolder temp;
    temp.WriteRaw("prefs.json", R"({"MusicVolume": -3.5, "List": [1], "Object": {"a": 1}, "Flag": true,
        "Nothing": null, "TooBig": 99999999999, "SFXVolumeMuted": 1, "CurrSelectedLanguage": "German",
        "Exponent": 1e3, "Unsigned": 2147483647})");
    DiskDataFolder folder(temp.Path());
    Engine::LogCapture capture;
    JsonPreferenceStore prefs(folder);
    for (const char* key : {"List", "Object", "Flag", "Nothing"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning,
                                     std::string("Preferences entry skipped, unsupported kind: ") + key));
        EXPECT_FALSE(prefs.HasKey(key));
    }
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Preferences entry skipped, integer out of range: TooBig"));
    // Four entries of unsupported kinds plus TooBig, which at 99999999999 is above the int limit
    // of 2147483647. Any further warning would mean a good entry was reported too.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 5);
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), -3.5f);
    EXPECT_EQ(prefs.GetInt("SFXVolumeMuted"), 1);
    EXPECT_EQ(prefs.GetString("CurrSelectedLanguage"), "German");
    // The exponent makes 1e3 a float although its value is whole.
    EXPECT_EQ(prefs.GetFloat("Exponent"), 1000.0f);
    EXPECT_EQ(prefs.GetInt("Unsigned"), 2147483647);
    // Skipped entries do not count as damage, so the file stays in place.
    EXPECT_TRUE(temp.Has("prefs.json"));
    EXPECT_FALSE(temp.Has("prefs.json.bad"));
}
