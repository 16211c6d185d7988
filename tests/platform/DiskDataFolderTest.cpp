/*
 * Checks a data folder object that turns relative names into files below one root, using real
 * temporary directories. Most tests act through DiskDataFolder and then look at the disk by
 * another route, such as TempFolder, std::filesystem or plain POSIX calls, so a mistake shared by
 * its own reads and writes would still show. A LogCapture has to exist before the step whose log
 * lines it checks, which for the root tests means before the folder is constructed. The later
 * tests cover the root itself: created when absent, blocked by a file, read-only, or taken from
 * the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/TempFolder.h"

using Frostrun::Platform::DiskDataFolder;
using FrostrunTest::TempFolder;

TEST(DataFolderPaths, EscapingPathsAreRejectedWithAWarning) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    // The path is a std::string so that the NUL case keeps its three bytes. As a C string it would
    // end at the NUL and become the ordinary name "a".
    struct Case { const char* name; std::string path; };
    // The rule is stricter than staying inside: "saves/.." lands exactly on the root and is still
    // refused. "saves/../../outside.txt" goes one level down and two up, so it ends beside the
    // root.
    const Case cases[] = {
        {"empty", ""},
        {"absolute", "/etc/passwd"},
        {"parent", ".."},
        {"parent first", "../outside.txt"},
        {"parent inside", "saves/../../outside.txt"},
        {"parent last", "saves/.."},
        {"backslash", "saves\\file.txt"},
        {"NUL byte", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, checked before the write and the read, so the warning
        // must come from Resolve on this very path.
        Engine::LogCapture capture;
        EXPECT_FALSE(folder.Resolve(c.path));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Data folder path rejected"));
        EXPECT_FALSE(folder.WriteAtomic(c.path, "x"));
        EXPECT_EQ(folder.Read(c.path).status, DiskDataFolder::ReadStatus::InvalidPath);
    }
    // Both paths that name outside.txt would land in the parent of the temporary folder, so that
    // is where a leaked write would appear.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temp.Path()).parent_path() / "outside.txt"));
}

TEST(DataFolderPaths, NamesInsideTheFolderResolveUnderTheRoot) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    struct Case { const char* name; const char* path; std::string expected; };
    // Only a whole ".." component is refused. "a..b" has two dots inside a name and must pass,
    // which a plain search for ".." would get wrong. The slash at the end of "shots/" is dropped
    // from the result.
    const Case cases[] = {
        {"plain", "prefs.json", temp / "prefs.json"},
        {"nested", "gamedata/levels/a.json", temp / "gamedata/levels/a.json"},
        {"dots inside a name", "a..b", temp / "a..b"},
        {"hidden file", ".cache", temp / ".cache"},
        {"trailing slash", "shots/", temp / "shots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        auto resolved = folder.Resolve(c.path);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(*resolved, c.expected);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
    }
}

TEST(DataFolderFiles, AtomicWriteCreatesParentsAndLeavesNoTemporaryFile) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    ASSERT_TRUE(folder.IsWritable());
    ASSERT_TRUE(folder.WriteAtomic("gamedata/levels/world1.json", "first"));
    ASSERT_TRUE(folder.WriteAtomic("gamedata/levels/world1.json", "second, longer text"));
    EXPECT_EQ(temp.ReadRaw("gamedata/levels/world1.json"), "second, longer text");
    EXPECT_EQ(folder.ReadText("gamedata/levels/world1.json"), "second, longer text");
    // An exact match on the listing, so a temporary file left beside the target by either write
    // would fail here.
    EXPECT_EQ(folder.List("gamedata/levels"), std::vector<std::string>{"world1.json"});
    EXPECT_TRUE(folder.List().empty()); // only the folder is at the root, and no probe file is left
}

TEST(DataFolderFiles, AtomicWriteReplacesTheFileAndNeverWritesTheOldOneInPlace) {
    // A hard link and an open descriptor both see the old file's own bytes: if the
    // write went into the old file (truncate and write), they would see the new text.
    struct Case {
        const char* name;
        std::string oldText;
        std::string newText;
    };
    const Case cases[] = {
        {"shorter", "the old save, long enough to notice a truncation", "new"},
        {"longer", "old", "the new save, longer than the old one"},
        {"empty", "old save", ""},
    };
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    ASSERT_TRUE(folder.IsWritable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("save-") + c.name + ".json";
        const std::string keep = std::string("keep-") + c.name + ".json";
        ASSERT_TRUE(folder.WriteAtomic(name, c.oldText));
        // The second name keeps the old file reachable after the first name has moved on to the
        // new one.
        ASSERT_EQ(::link((temp / name).c_str(), (temp / keep).c_str()), 0);
        int fd = ::open((temp / name).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        struct stat before {};
        ASSERT_EQ(::fstat(fd, &before), 0);

        ASSERT_TRUE(folder.WriteAtomic(name, c.newText));

        EXPECT_EQ(temp.ReadRaw(name), c.newText);
        EXPECT_EQ(temp.ReadRaw(keep), c.oldText);
        struct stat after {};
        ASSERT_EQ(::stat((temp / name).c_str(), &after), 0);
        // The descriptor and the hard link keep the old inode in use, so its number cannot be
        // given to the new file. Different numbers therefore prove a replacement, and equal ones
        // would prove a write in place.
        EXPECT_NE(after.st_ino, before.st_ino);
        struct stat old {};
        ASSERT_EQ(::fstat(fd, &old), 0);
        EXPECT_EQ(old.st_size, static_cast<off_t>(c.oldText.size()));
        // The buffer has 16 bytes to spare so that a grown file shows up. For "old" it holds 19
        // bytes; with only 3, any text added after the old one would be cut off unseen.
        std::string seen(c.oldText.size() + 16, '\0');
        ssize_t got = ::pread(fd, seen.data(), seen.size(), 0);
        ASSERT_GE(got, 0);
        seen.resize(static_cast<std::size_t>(got));
        EXPECT_EQ(seen, c.oldText);
        ::close(fd);
    }
}

TEST(DataFolderFiles, EmptyAndBinaryContentsSurvive) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    // The length is given because the first byte is NUL; without it the string would be empty. The
    // line-ending bytes would change if the file were handled as translated text.
    const std::string binary("\0\xff\n\r\x01", 5);
    ASSERT_TRUE(folder.WriteAtomic("empty.bin", ""));
    ASSERT_TRUE(folder.WriteAtomic("binary.bin", binary));
    // The status is checked as well as the text, since an empty text alone would not show that the
    // file was found.
    DiskDataFolder::ReadResult empty = folder.Read("empty.bin");
    EXPECT_EQ(empty.status, DiskDataFolder::ReadStatus::Ok);
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(folder.ReadText("binary.bin"), binary);
}

TEST(DataFolderFiles, ListDeleteRenameAndCreateFolder) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    ASSERT_TRUE(folder.WriteAtomic("b.txt", "b"));
    ASSERT_TRUE(folder.WriteAtomic("a.txt", "a"));
    ASSERT_TRUE(folder.CreateFolder("screenshots/2024"));
    EXPECT_TRUE(folder.Exists("screenshots/2024"));
    // b.txt was written first, so the expected order is by name and not by creation. The
    // screenshots folder exists but is not listed, because List gives files only.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"a.txt", "b.txt"}));

    ASSERT_TRUE(folder.Rename("a.txt", "b.txt")); // replaces the target
    EXPECT_EQ(folder.List(), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(folder.ReadText("b.txt"), "a");

    // Neither "moved" nor "moved/deeper" exists yet, so Rename has to create the parents of its
    // target.
    ASSERT_TRUE(folder.Rename("b.txt", "moved/deeper/b.txt"));
    EXPECT_EQ(folder.ReadText("moved/deeper/b.txt"), "a");

    EXPECT_TRUE(folder.Delete("moved/deeper/b.txt"));
    EXPECT_FALSE(folder.Exists("moved/deeper/b.txt"));
    EXPECT_TRUE(folder.Delete("moved/deeper/b.txt")); // already gone counts as done
    EXPECT_FALSE(folder.Rename("missing.txt", "other.txt"));
    EXPECT_FALSE(folder.LastError().empty());
    // A missing folder lists the same as an empty one; a caller that must tell them apart needs
    // Exists.
    EXPECT_TRUE(folder.List("no-such-folder").empty());
}

TEST(DataFolderFiles, ReadsTellMissingFromTooLarge) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    ASSERT_TRUE(folder.WriteAtomic("ten.txt", "0123456789"));
    ASSERT_TRUE(folder.CreateFolder("folder"));
    struct Case { const char* name; const char* path; size_t limit; DiskDataFolder::ReadStatus expected; };
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. A path that runs
    // through a plain file counts as Missing, while a folder in the file's place is Unreadable.
    const Case cases[] = {
        {"at the limit", "ten.txt", 10, DiskDataFolder::ReadStatus::Ok},
        {"one over", "ten.txt", 9, DiskDataFolder::ReadStatus::TooLarge},
        {"missing", "nine.txt", 10, DiskDataFolder::ReadStatus::Missing},
        {"missing under a file", "ten.txt/x", 10, DiskDataFolder::ReadStatus::Missing},
        {"a folder", "folder", 10, DiskDataFolder::ReadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskDataFolder::ReadResult result = folder.Read(c.path, c.limit);
        EXPECT_EQ(result.status, c.expected);
        // ReadText has a value only when the status is Ok, so the reason for a failure is
        // available from Read alone.
        EXPECT_EQ(folder.ReadText(c.path, c.limit).has_value(), c.expected == DiskDataFolder::ReadStatus::Ok);
    }
}

TEST(DataFolderRoot, MissingRootIsCreated) {
    TempFolder temp;
    Engine::LogCapture capture;
    DiskDataFolder folder(temp / "not/yet/there");
    EXPECT_TRUE(folder.IsWritable());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "not/yet/there"));
    EXPECT_EQ(folder.Root(), temp / "not/yet/there");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST(DataFolderRoot, RootThatCannotBeCreatedLogsOnceAndWritesFail) {
    TempFolder temp;
    temp.WriteRaw("plain-file", "x");
    Engine::LogCapture capture;
    DiskDataFolder folder(temp / "plain-file/data"); // a file in the way stops even root
    EXPECT_FALSE(folder.IsWritable());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Data folder is not writable: " + (temp / "plain-file/data")));
    EXPECT_FALSE(folder.WriteAtomic("prefs.json", "{}"));
    EXPECT_FALSE(folder.CreateFolder("saves"));
    EXPECT_EQ(folder.Read("prefs.json").status, DiskDataFolder::ReadStatus::Missing);
    // The failed write and the failed CreateFolder add no error lines of their own, so repeated
    // saves cannot flood the log.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
}

TEST(DataFolderRoot, ReadOnlyRootLogsOnceAndKeepsItsFiles) {
    TempFolder temp;
    temp.WriteRaw("save.json", "kept");
    // Only the write permission goes. Read and search stay, because save.json must still be
    // readable below. The skip and the end of the test both set 0755 back before the temporary
    // folder is cleaned up.
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0555), 0);
    if (::access(temp.Path().c_str(), W_OK) == 0) {
        ::chmod(temp.Path().c_str(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    Engine::LogCapture capture;
    DiskDataFolder folder(temp.Path());
    EXPECT_FALSE(folder.IsWritable());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Data folder is not writable: " + temp.Path()));
    EXPECT_FALSE(folder.WriteAtomic("save.json", "lost"));
    EXPECT_EQ(folder.ReadText("save.json"), "kept");
    ::chmod(temp.Path().c_str(), 0755);
}

TEST(DataFolderRoot, DefaultRootIsThePerUserFolder) {
    TempFolder temp;
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. After that, the
    // pointer only tells an unset variable from an empty one.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    std::string root = DiskDataFolder::DefaultRoot();
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(root, temp / "Tinmoth/Frostrun");
}
