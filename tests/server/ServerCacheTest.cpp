// The server client's cache decisions: ShouldUpdateFile, the manifest diff,
// deleting cached files, and that nothing outside "gamedata/" is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/CurlHttpClient.h"
#include "platform/TempFolder.h"
#include "server/Server.h"

using VelmoraServer::Manifest;
using VelmoraServer::Server;

namespace {

// Builds a manifest as a JSON array. {{"a.json", 2}} gives
// [{"fileName":"a.json","path":"gamedata/a.json","version":2}]. One folder applies to the whole
// list, so a manifest mixing folders has to be written out by hand. Names go in unescaped and must
// not contain quotes or backslashes.
std::string ManifestText(std::initializer_list<std::pair<const char*, int>> entries, const char* folder = "gamedata/") {
    std::string text = "[";
    for (const auto& [name, version] : entries) {
        // The text already holds the opening bracket, so a length above 1 means an entry came
        // before and a comma is due.
        if (text.size() > 1) text += ",";
        text += std::string(R"({"fileName":")") + name + R"(","path":")" + folder + name +
                R"(","version":)" + std::to_string(version) + "}";
    }
    return text + "]";
}

// Gives a test its own temporary cache folder and a real server client on top of it. Tests write
// cached files first, then call MakeServer, then look at the client's answers or at the folder
// itself.
class CacheFolder : public ::testing::Test {
protected:
    // The disk manifest is read at construction, so files come first.
    Server& MakeServer() {
        // A second call replaces both the data folder and the server, so a reference returned by
        // an earlier call must not be used afterwards.
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(folder.Path());
        server = std::make_unique<Server>(*data, http);
        return *server;
    }
    // Creates missing parent folders itself, so it works before MakeServer as well as after it.
    void WriteCached(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
        folder.WriteRaw(path, text);
    }

    // Members are destroyed in reverse order: the server goes first, then the data folder and HTTP
    // client it was built on, and the temporary folder last. Keep this order when adding members.
    FrostrunTest::TempFolder folder;
    Frostrun::Platform::CurlHttpClient http;
    std::unique_ptr<Frostrun::Platform::DiskDataFolder> data;
    std::unique_ptr<Server> server;
};

// Returns the names in table order, so comparing the result with a list checks the order of the
// rows as well as which ones are there.
std::vector<std::string> Keys(const Manifest& manifest) {
    std::vector<std::string> keys;
    for (const Manifest::Row& row : manifest.Table()) keys.push_back(row.first);
    return keys;
}

} // namespace

TEST_F(CacheFolder, ConstructionCreatesFoldersAndReadsTheCachedManifest) {
    WriteCached("gamedata/manifest.json", ManifestText({{"a.json", 2}}));
    Server& s = MakeServer();
    // The setup made gamedata/ alone, so the levels folder can have come from nowhere but the
    // constructor.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "gamedata/levels"));
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(s.DiskManifest(), nullptr);
    EXPECT_EQ(s.DiskManifest()->Find("a.json")->mVersion, 2);
    // Construction reads the disk manifest and nothing more. The server's manifest stays null
    // until UpdateServerManifest is called.
    EXPECT_EQ(s.ServerManifest(), nullptr);
    EXPECT_TRUE(s.UseServerData());
    EXPECT_FALSE(s.DevMode());
    EXPECT_FALSE(s.IsOnline());
    EXPECT_EQ(s.RequestUrl(), "http://127.0.0.1:8642/retail/getdata.php");
    EXPECT_EQ(s.ProbeUrl(), "http://127.0.0.1:8642/");
}

TEST_F(CacheFolder, NoCachedManifestMeansNone) {
    Server& s = MakeServer();
    EXPECT_EQ(s.DiskManifest(), nullptr);
    WriteCached("gamedata/manifest.json", "");
    // The constructor ran before this file existed, so the manifest has to be read again
    // explicitly for the file to be seen.
    s.LoadManifestFromDisk();
    EXPECT_EQ(s.DiskManifest(), nullptr);
}

TEST_F(CacheFolder, AddressesFollowTheSettings) {
    Server& s = MakeServer();
    // Given without a trailing slash on purpose: the client adds one, and both addresses below are
    // formed by appending to it.
    s.SetServerBaseUrl("http://example.test:9000/frostrun");
    EXPECT_EQ(s.ServerBaseUrl(), "http://example.test:9000/frostrun/");
    EXPECT_EQ(s.RequestUrl(), "http://example.test:9000/frostrun/retail/getdata.php");
    // With no probe address of its own, the probe follows the server base. Once SetProbeUrl has
    // been called below, the explicit address is returned instead.
    EXPECT_EQ(s.ProbeUrl(), "http://example.test:9000/frostrun/");
    s.SetDevMode(true);
    EXPECT_EQ(s.RequestUrl(), "http://example.test:9000/frostrun/dev/getdata.php");
    s.SetProbeUrl("https://probe.example.test/");
    EXPECT_EQ(s.ProbeUrl(), "https://probe.example.test/");
}

// Each row fixes three inputs: the cached manifest, the server's manifest and whether the file is
// on disk. A gap on the cache side means update, a gap on the server side means keep, and
// otherwise the two versions decide.
TEST_F(CacheFolder, ShouldUpdateFileTable) {
    struct Case {
        const char* name;
        const char* diskManifest;   // null: no cached manifest
        const char* serverManifest; // null: none received
        bool bCachedFile;
        bool expected;
    };
    const std::string diskV3 = ManifestText({{"l.json", 3}}, "gamedata/levels/");
    const std::string serverV3 = ManifestText({{"l.json", 3}}, "gamedata/levels/");
    const std::string serverV4 = ManifestText({{"l.json", 4}}, "gamedata/levels/");
    // A valid manifest that does not mention l.json. It stands for "lacks the file" on either
    // side.
    const std::string other = ManifestText({{"o.json", 1}});
    // The rows keep raw pointers into the strings above, so those strings must stay alive and
    // unchanged until the loop ends.
    const Case cases[] = {
        {"no cached manifest", nullptr, serverV3.c_str(), true, true},
        {"cached manifest lacks the file", other.c_str(), serverV3.c_str(), true, true},
        {"cached file deleted by hand", diskV3.c_str(), serverV3.c_str(), false, true},
        {"no server manifest", diskV3.c_str(), nullptr, true, false},
        {"server manifest lacks the file", diskV3.c_str(), other.c_str(), true, false},
        {"same version", diskV3.c_str(), serverV3.c_str(), true, false},
        {"new version", diskV3.c_str(), serverV4.c_str(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one temporary folder. Without this, a manifest or file from the row
        // before would still be there and change the decision.
        std::filesystem::remove_all(folder / "gamedata");
        if (c.diskManifest) WriteCached("gamedata/manifest.json", c.diskManifest);
        if (c.bCachedFile) WriteCached("gamedata/levels/l.json", "[]");
        Server& s = MakeServer();
        // When skipped, the new client has no server manifest, which is the state the "no server
        // manifest" row needs.
        if (c.serverManifest) s.UpdateServerManifest(c.serverManifest);
        EXPECT_EQ(s.ShouldUpdateFile("gamedata/levels/", "l.json"), c.expected);
    }
}

TEST_F(CacheFolder, DiffWithOnlyOneOrNeitherManifest) {
    Engine::LogCapture capture;
    Server& s = MakeServer();
    Manifest diff;
    Manifest remove;
    // Neither manifest exists yet. Both results stay empty and the client warns.
    s.DiffDiskAndServerManifest(diff, remove);
    EXPECT_TRUE(diff.IsEmpty());
    EXPECT_TRUE(remove.IsEmpty());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning,
                                 "Warning: We don't have a disk manifest or new server manifest."));

    s.UpdateServerManifest(ManifestText({{"b.json", 1}, {"a.json", 2}}));
    s.DiffDiskAndServerManifest(diff, remove);
    // With nothing cached, the whole server manifest is the difference. b.json stays ahead of
    // a.json, which shows that the rows are not sorted by name.
    EXPECT_EQ(Keys(diff), (std::vector<std::string>{"b.json", "a.json"}));
    EXPECT_TRUE(remove.IsEmpty());

    WriteCached("gamedata/manifest.json", ManifestText({{"a.json", 1}}));
    // A fresh client that reads the new disk manifest and has received none from the server. The
    // reference s is dead from here on.
    Server& cachedOnly = MakeServer();
    // Drops the warning from the first diff, so the count below covers the cached-only case alone.
    capture.Clear();
    Manifest diff2;
    Manifest remove2;
    cachedOnly.DiffDiskAndServerManifest(diff2, remove2);
    EXPECT_TRUE(diff2.IsEmpty());
    // Nothing is listed for removal when the server's manifest is absent. Treating absence as an
    // empty manifest would put a.json here and lose the cached file.
    EXPECT_TRUE(remove2.IsEmpty());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(CacheFolder, DiffWithBothManifestsKeepsOrderAndCopiesEntries) {
    WriteCached("gamedata/manifest.json",
                R"([{"fileName":"keep.json","path":"gamedata/keep.json","version":1},
                    {"fileName":"l1.json","path":"gamedata/levels/l1.json","version":3},
                    {"fileName":"gone.json","path":"gamedata/gone.json","version":1},
                    {"fileName":"a.json","path":"gamedata/a.json","version":5}])");
    Server& s = MakeServer();
    // Compared with the cached rows: keep.json is 1 on both sides and drops out, l1.json goes from
    // 3 to 4, and a.json goes from 5 to 2. The lower number still counts as a change, so versions
    // are compared for difference, not for being newer.
    s.UpdateServerManifest(R"([{"fileName":"new2.json","path":"gamedata/new2.json","version":1},
                               {"fileName":"a.json","path":"gamedata/a.json","version":2,"timestamp":77},
                               {"fileName":"keep.json","path":"gamedata/keep.json","version":1},
                               {"fileName":"l1.json","path":"gamedata/levels/l1.json","version":4},
                               {"fileName":"new1.json","path":"gamedata/levels/new1.json","version":1}])");
    Manifest diff;
    Manifest remove;
    s.DiffDiskAndServerManifest(diff, remove);
    // Changed files in the cached order, then the server's new files in its order.
    EXPECT_EQ(Keys(diff), (std::vector<std::string>{"l1.json", "a.json", "new2.json", "new1.json"}));
    EXPECT_EQ(Keys(remove), (std::vector<std::string>{"gone.json"}));
    // The diff holds the server's entries, the remove list the cached ones.
    EXPECT_EQ(diff.Find("a.json")->mVersion, 2);
    // The cached row for a.json has no timestamp, so 77 proves that the entry came from the
    // server's manifest.
    EXPECT_EQ(diff.Find("a.json")->mTimestamp, 77);
    EXPECT_EQ(diff.Find("new1.json")->mPath, "gamedata/levels/new1.json");
    EXPECT_EQ(remove.Find("gone.json")->mPath, "gamedata/gone.json");
    // Copies: changing the result leaves the client's manifests alone.
    diff.AddEntry("a.json", {"a.json", "gamedata/a.json", 99, 0});
    // If the diff shared its entries with the client, the 99 written above would show up in one of
    // these two manifests.
    EXPECT_EQ(s.ServerManifest()->Find("a.json")->mVersion, 2);
    EXPECT_EQ(s.DiskManifest()->Find("a.json")->mVersion, 5);
}

TEST_F(CacheFolder, DeleteCachedFilesDeletesByPathOnlyInsideTheCache) {
    FrostrunTest::TempFolder outside;
    // A real file in another temporary folder. A deletion that escaped the cache would visibly
    // remove it.
    outside.WriteRaw("evil.json", "keep me");
    WriteCached("gamedata/levels/l1.json", "[]");
    WriteCached("gamedata/a.json", "{}");
    WriteCached("prefs.json", "{}");
    Server& s = MakeServer();
    Manifest remove;
    remove.AddEntry("l1.json", {"l1.json", "gamedata/levels/l1.json", 1, 0});
    // Inside the cache but not on disk. It is neither logged as deleted nor counted as skipped,
    // which is why the counts below add up to five for six entries.
    remove.AddEntry("missing.json", {"missing.json", "gamedata/missing.json", 1, 0});
    // A relative route from gamedata/ to the outside file. Put behind "gamedata/", it has the
    // right prefix and still leads out, so a plain prefix check would let it through.
    std::string escape = std::filesystem::relative(outside / "evil.json", folder.Path() + "/gamedata").string();
    remove.AddEntry("evil.json", {"evil.json", "gamedata/" + escape, 1, 0});
    remove.AddEntry("abs.json", {"abs.json", outside / "evil.json", 1, 0});
    remove.AddEntry("prefs.json", {"prefs.json", "prefs.json", 1, 0});
    // Backslashes are ordinary name characters on POSIX systems and separators on Windows. The
    // path is refused either way.
    remove.AddEntry("bs", {"bs", "gamedata\\..\\prefs.json", 1, 0});
    Engine::LogCapture capture;
    s.DeleteCachedFiles(remove);
    EXPECT_FALSE(folder.Has("gamedata/levels/l1.json"));
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info, "Deleting gamedata/levels/l1.json"));
    EXPECT_EQ(capture.CountContaining("Deleting "), 1);
    // The four are evil.json, abs.json, prefs.json and bs.
    EXPECT_EQ(capture.CountContaining("DeleteCachedFiles skipped a path outside gamedata/: "), 4);
    EXPECT_TRUE(folder.Has("gamedata/a.json"));
    EXPECT_TRUE(folder.Has("prefs.json"));
    EXPECT_EQ(outside.ReadRaw("evil.json"), "keep me");
}

TEST_F(CacheFolder, DeleteCacheEmptiesGamedataButNotItsFoldersOrWhatLinksPointTo) {
    FrostrunTest::TempFolder outside;
    outside.WriteRaw("target.json", "keep me");
    std::filesystem::create_directories(outside / "dir");
    outside.WriteRaw("dir/inner.json", "keep me too");
    WriteCached("gamedata/manifest.json", ManifestText({{"a.json", 1}}));
    WriteCached("gamedata/a.json", "{}");
    WriteCached("gamedata/levels/l1.json", "[]");
    WriteCached("metrics.bin", "save");
    Server& s = MakeServer();
    std::filesystem::create_symlink(outside / "target.json", folder / "gamedata/link.json");
    // The second link sits one level down and points at a folder, so a deletion that walked
    // through links would reach inner.json.
    std::filesystem::create_directory_symlink(outside / "dir", folder / "gamedata/levels/linkdir");
    s.DeleteCache();
    // Both l1.json and the folder link are gone from here, while the folder itself remains.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "gamedata/levels"));
    EXPECT_EQ(data->List("gamedata"), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "gamedata/levels"));
    EXPECT_TRUE(folder.Has("metrics.bin"));
    EXPECT_EQ(outside.ReadRaw("target.json"), "keep me");
    EXPECT_EQ(outside.ReadRaw("dir/inner.json"), "keep me too");
}

TEST_F(CacheFolder, SwitchingDevModeEmptiesTheCache) {
    WriteCached("gamedata/a.json", "{}");
    Server& s = MakeServer();
    // Calling the setter with the current value must leave the cache alone.
    s.SetDevMode(false); // no change: nothing deleted
    EXPECT_TRUE(folder.Has("gamedata/a.json"));
    // Retail and dev files are cached under the same names, so files kept across the switch could
    // be mistaken for those of the other mode.
    s.SetDevMode(true);
    EXPECT_FALSE(folder.Has("gamedata/a.json"));
    EXPECT_TRUE(s.DevMode());
}

TEST_F(CacheFolder, UseServerDataOffReadsNothing) {
    WriteCached("gamedata/a.json", "cached");
    Server& s = MakeServer();
    EXPECT_EQ(s.LoadJSONFileFromDisk("gamedata/", "a.json"), "cached");
    // The folder may be given with or without its trailing slash.
    EXPECT_EQ(s.LoadJSONFileFromDisk("gamedata", "a.json"), "cached");
    EXPECT_EQ(s.LoadJSONFileFromDisk("gamedata/", "missing.json"), "");
    s.SetUseServerData(false);
    EXPECT_EQ(s.LoadJSONFileFromDisk("gamedata/", "a.json"), "");
}

TEST_F(CacheFolder, CacheReadsAndWritesRefusePathsOutsideGamedata) {
    WriteCached("prefs.json", "{\"MusicVolume\":1}");
    Server& s = MakeServer();
    struct Case {
        const char* name;
        const char* folderPart;
        const char* fileName;
    };
    // The rows vary where the escape sits: in the folder, in the file name, or in the separators.
    // The ".." row names gamedata/ itself, a folder rather than a file.
    const Case cases[] = {
        {"root folder", "", "prefs.json"},
        {"parent in folder", "gamedata/../", "prefs.json"},
        {"parent as file name", "gamedata/levels/", ".."},
        {"slash in file name", "gamedata/", "../prefs.json"},
        {"absolute folder", "/tmp/", "x.json"},
        {"backslash", "gamedata\\..\\", "prefs.json"},
        {"empty file name", "gamedata/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_FALSE(s.WriteJSONFileToFolder(c.folderPart, c.fileName, "overwritten"));
        EXPECT_EQ(s.LoadJSONFileFromDisk(c.folderPart, c.fileName), "");
        // One refusal comes from the write and one from the read. The capture is made anew for
        // each row so that the counts do not add up.
        EXPECT_EQ(capture.CountContaining("refused a file outside gamedata/"), 2);
    }
    EXPECT_EQ(folder.ReadRaw("prefs.json"), "{\"MusicVolume\":1}");
    // The counterpart to the refusals: an ordinary path still gets through, so the rows above do
    // not pass merely because writing is broken.
    EXPECT_TRUE(s.WriteJSONFileToFolder("gamedata/levels/", "l.json", "[1]"));
    EXPECT_EQ(folder.ReadRaw("gamedata/levels/l.json"), "[1]");
}
