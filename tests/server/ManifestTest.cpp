// Manifest loading (defaults, missing document, duplicates, unsafe entries),
// its debug print, and the application version record.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "server/Manifest.h"
#include "server/TrackedBundleVersion.h"

using VelmoraServer::Manifest;
using VelmoraServer::ManifestEntry;

namespace {

// A parse error is recorded without stopping the test, and the manifest is then built from null,
// as for a missing document. The parsed document dies when this returns, so the manifest must hold
// its own copies of what it read.
Manifest Load(const std::string& text) {
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text);
    EXPECT_TRUE(parsed.value) << parsed.error;
    return Manifest(parsed.value ? &*parsed.value : nullptr);
}

} // namespace

TEST(ManifestLoad, MembersOfWrongTypeTakeTheirDefaults) {
    struct Case {
        const char* name;
        std::string entryJson;
        ManifestEntry expected;
    };
    // A member of the wrong type costs its own value, not the entry: version or timestamp becomes
    // 0 and the rest is kept. 4.9 becomes 4, cut and not rounded. The long timestamp is above
    // 2^53, so a detour through a double would lose its final 1; it must be read as a 64-bit
    // integer.
    const Case cases[] = {
        {"all present", R"({"fileName":"a.json","path":"gamedata/a.json","version":3,"timestamp":638000000000000001})",
         {"a.json", "gamedata/a.json", 3, 638000000000000001LL}},
        {"version truncated", R"({"fileName":"a.json","path":"gamedata/a.json","version":4.9})",
         {"a.json", "gamedata/a.json", 4, 0}},
        {"version as text", R"({"fileName":"a.json","path":"gamedata/a.json","version":"7","timestamp":5})",
         {"a.json", "gamedata/a.json", 0, 5}},
        {"timestamp as text", R"({"fileName":"a.json","path":"gamedata/levels/a.json","version":2,"timestamp":"x"})",
         {"a.json", "gamedata/levels/a.json", 2, 0}},
        {"version and timestamp missing", R"({"fileName":"a.json","path":"gamedata/a.json"})",
         {"a.json", "gamedata/a.json", 0, 0}},
        {"version as boolean", R"({"fileName":"a.json","path":"gamedata/a.json","version":true})",
         {"a.json", "gamedata/a.json", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is wrapped into an array of one, so a count of 1 also proves that it was not
        // skipped.
        Manifest manifest = Load("[" + c.entryJson + "]");
        ManifestEntry entry;
        ASSERT_TRUE(manifest.GetManifestEntry("a.json", entry));
        EXPECT_EQ(entry, c.expected);
        EXPECT_EQ(manifest.Count(), 1u);
    }
}

TEST(ManifestLoad, ObjectMembersAreEntriesInFileOrder) {
    // The outer keys "z" and "a" do not become table keys; the fileName inside does. With z
    // written first, a sorted table would fail the order checks below.
    Manifest manifest = Load(R"({"z":{"fileName":"z.json","path":"gamedata/z.json","version":1},
                                 "a":{"fileName":"a.json","path":"gamedata/a.json","version":2}})");
    ASSERT_EQ(manifest.Count(), 2u);
    EXPECT_EQ(manifest.Table()[0].first, "z.json");
    EXPECT_EQ(manifest.Table()[1].first, "a.json");
    EXPECT_EQ(manifest.Table()[1].second.mVersion, 2);
}

TEST(ManifestLoad, MissingDocumentLogsAndStaysEmpty) {
    // The capture has to exist before the manifest is built, since the message is logged during
    // construction.
    Engine::LogCapture capture;
    Manifest manifest(nullptr);
    EXPECT_TRUE(manifest.IsEmpty());
    // The whole text is compared, letter for letter, so a change to the log message in Manifest
    // needs the same change here.
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "LoadManifest recieved invalid JSON object"));
}

TEST(ManifestLoad, ScalarDocumentHasNoEntries) {
    Engine::LogCapture capture;
    // A number or a string is valid JSON, so Load passes a real document and not null. That gives
    // an empty manifest without the error a missing document logs.
    EXPECT_TRUE(Load("42").IsEmpty());
    EXPECT_TRUE(Load("\"text\"").IsEmpty());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST(ManifestLoad, SecondEntryForAFileNameIsSkipped) {
    Engine::LogCapture capture;
    // While loading, the first entry for a name wins, even against a higher version: a.json stays
    // at version 1 although a later entry says 9. AddEntry behaves the other way round and
    // replaces.
    Manifest manifest = Load(R"([{"fileName":"a.json","path":"gamedata/a.json","version":1},
                                 {"fileName":"b.json","path":"gamedata/b.json","version":1},
                                 {"fileName":"a.json","path":"gamedata/levels/a.json","version":9}])");
    ASSERT_EQ(manifest.Count(), 2u);
    ManifestEntry entry;
    ASSERT_TRUE(manifest.GetManifestEntry("a.json", entry));
    EXPECT_EQ(entry.mVersion, 1);
    EXPECT_EQ(entry.mPath, "gamedata/a.json");
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Manifest entry skipped, second entry for fileName: a.json"));
}

TEST(ManifestLoad, EntriesLeavingTheCacheFolderAreSkippedAndTheRestLoad) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* path;
        const char* warning;
    };
    // A path must name something below gamedata/ once its ".." parts are worked out.
    // "gamedata/levels/../../x" has the right prefix but ends at "x", so a prefix check is not
    // enough, and "gamedata/" names no file. The fileName rows use harmless paths, so their
    // refusal comes from the name alone.
    const Case cases[] = {
        {"parent folders", "evil.json", "../../evil.json",
         "Manifest entry skipped, path outside gamedata/: evil.json -> \"../../evil.json\""},
        {"absolute", "passwd", "/etc/passwd", "Manifest entry skipped, path outside gamedata/: passwd -> \"/etc/passwd\""},
        {"backslashes", "x", "gamedata\\\\..\\\\x",
         "Manifest entry skipped, path outside gamedata/: x -> \"gamedata\\\\..\\\\x\""},
        {"empty path", "e.json", "", "Manifest entry skipped, path outside gamedata/: e.json -> \"\""},
        {"climbs out of levels", "x", "gamedata/levels/../../x",
         "Manifest entry skipped, path outside gamedata/: x -> \"gamedata/levels/../../x\""},
        {"outside the cache folder", "prefs.json", "prefs.json",
         "Manifest entry skipped, path outside gamedata/: prefs.json -> \"prefs.json\""},
        {"the cache folder itself", "g", "gamedata/", "Manifest entry skipped, path outside gamedata/: g -> \"gamedata/\""},
        {"empty fileName", "", "gamedata/a.json", "Manifest entry skipped, unsafe fileName: \"\""},
        {"fileName with folders", "../x.json", "gamedata/x.json", "Manifest entry skipped, unsafe fileName: \"../x.json\""},
        {"fileName dot-dot", "..", "gamedata/x.json", "Manifest entry skipped, unsafe fileName: \"..\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        // The table text is pasted into the JSON as it is, so it must already be escaped for JSON.
        // In the backslash row the parsed path has single backslashes, and the warning shows them
        // doubled again. The bad entry stands first, so the good one behind it proves that loading
        // goes on.
        std::string text = std::string(R"([{"fileName":")") + c.fileName + R"(","path":")" + c.path +
                           R"(","version":1},{"fileName":"good.json","path":"gamedata/good.json","version":2}])";
        Manifest manifest = Load(text);
        ASSERT_EQ(manifest.Count(), 1u);
        EXPECT_EQ(manifest.Table()[0].first, "good.json");
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, c.warning));
    }
}

TEST(ManifestEntries, AddEntryReplacesInPlaceAndFindMisses) {
    Manifest manifest;
    manifest.AddEntry("a.json", {"a.json", "gamedata/a.json", 1, 0});
    manifest.AddEntry("b.json", {"b.json", "gamedata/b.json", 1, 0});
    manifest.AddEntry("a.json", {"a.json", "gamedata/a.json", 5, 0});
    ASSERT_EQ(manifest.Count(), 2u);
    // The replaced entry keeps its slot: a.json stays first with version 5 instead of moving
    // behind b.json.
    EXPECT_EQ(manifest.Table()[0].first, "a.json");
    EXPECT_EQ(manifest.Table()[0].second.mVersion, 5);
    // A failed lookup must leave the caller's entry alone, so it is filled with values that would
    // show an overwrite.
    ManifestEntry untouched{"keep", "gamedata/keep", 77, 1};
    EXPECT_FALSE(manifest.GetManifestEntry("c.json", untouched));
    EXPECT_EQ(untouched.mVersion, 77);
    EXPECT_EQ(manifest.Find("c.json"), nullptr);
}

TEST(ManifestDebugPrint, ListsEveryEntryInOneMessage) {
    Manifest manifest;
    manifest.AddEntry("a.json", {"a.json", "gamedata/a.json", 3, 0});
    manifest.AddEntry("l1.json", {"l1.json", "gamedata/levels/l1.json", -2, 0});
    Engine::LogCapture capture;
    manifest.DebugPrintManfiest();
    // Entries are printed in the order they were added, and a negative version is printed as it
    // is.
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info,
                                 "Manifest includes: \n\tfilename: a.json, version: 3\n"
                                 "\tfilename: l1.json, version: -2\nManifest end\n"));
    // The line breaks are inside the text: the print must be a single log call, not one per entry.
    EXPECT_EQ(capture.Lines().size(), 1u);

    // Without clearing, the first print would still be among the captured lines when the empty one
    // is checked.
    capture.Clear();
    Manifest().DebugPrintManfiest();
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info, "Manifest includes: \nManifest end\n"));
}

TEST(TrackedBundleVersion, CurrentAndHistory) {
    using VelmoraServer::TrackedBundleVersion;
    const auto& current = TrackedBundleVersion::Current();
    EXPECT_EQ(current.version, "1.0");
    // The index is a position in the history below, where entry 4 is "1.0". The history goes on
    // past the current version, so the current one is not its last entry.
    EXPECT_EQ(current.index, 4);
    EXPECT_EQ(current.ToString(), "1.0-4");
    EXPECT_EQ(current.version, Frostrun::VERSION); // the label and --version agree
    EXPECT_EQ(TrackedBundleVersion::CurrentAndroidBundleVersionCode, 2);
    const char* expected[] = {"0.8.0", "0.8",   "0.8.1", "0.9",   "1.0",   "1.0.1",
                              "1.0.2", "1.0.3", "1.0.4", "1.0.5", "1.0.6", "1.0.7"};
    const auto& history = TrackedBundleVersion::History();
    // Fatal on purpose: the loop runs to history.size() and reads expected at the same positions,
    // so a longer history would read past the array.
    ASSERT_EQ(history.size(), std::size(expected));
    for (size_t i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(history[i].version, expected[i]);
        // Each index equals the entry's position, so inserting a version in the middle shifts the
        // later ones.
        EXPECT_EQ(history[i].index, static_cast<int>(i));
    }
    VelmoraServer::TrackedBundleVersionInfo blank;
    // The default text is "_undefined" and the default index -1. The first dash is the separator,
    // the second the minus sign.
    EXPECT_EQ(blank.ToString(), "_undefined--1");
}

TEST(TrackedBundleVersion, InfosCompareByIndexElseByDottedNumbers) {
    using Info = VelmoraServer::TrackedBundleVersionInfo;
    struct Case {
        const char* name;
        Info a;
        Info b;
        int expected;
    };
    // The index decides unless both are negative; then the dotted parts are compared as numbers
    // from the left. "1.10" beats "1.9" because 10 > 9, although as text it would sort first. When
    // the shared parts are equal the shorter one comes first, so "0.8" is below "0.8.0".
    const Case cases[] = {
        {"index decides over text", {"2.0", 1}, {"1.0", 3}, -1},
        {"same index, other text", {"9.9", 4}, {"1.0", 4}, 0},
        {"one index negative still by index", {"5.0", -1}, {"0.1", 0}, -1},
        {"both negative: numbers, not text", {"1.10", -1}, {"1.9", -1}, 1},
        {"both negative: equal", {"1.0.2", -1}, {"1.0.2", -1}, 0},
        {"both negative: missing part sorts first", {"0.8", -1}, {"0.8.0", -1}, -1},
        {"both negative: longer and larger", {"1.0.7", -1}, {"1.0", -1}, 1},
        {"both negative: major decides", {"2", -1}, {"1.99.99", -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Info::Compare(c.a, c.b), c.expected);
        // Swapping the sides must flip the result exactly, so Compare has to return -1, 0 or 1 and
        // not just a value with the right sign.
        EXPECT_EQ(Info::Compare(c.b, c.a), -c.expected);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        // Equality follows Compare and not the fields: "9.9" and "1.0" with the same index 4 count
        // as equal.
        EXPECT_EQ(c.a == c.b, c.expected == 0);
    }
}
