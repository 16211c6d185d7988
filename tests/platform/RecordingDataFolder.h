// A data-folder double: files held in memory, every change recorded in order
// ("write NAME", "delete NAME", "rename FROM TO", "folder NAME"; a refused one
// ends in " failed"), and writes to chosen files made to fail as a full disk would.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/DataFolder.h"

namespace FrostrunTest {

// Stands in for a disk with two collections: files maps a relative path to its contents, and
// mFolders holds the folders made by CreateFolder or implied by a write or rename. Each changing
// method trims its path and checks it with the inherited Resolve. It then either goes through
// Refuse, which logs the call and sets the error, or logs the call and changes the collections.
// Reads leave calls and the last error untouched. A file that a test puts straight into files does
// not add its parent to mFolders, so Exists stays false for that parent until something else adds
// it.
class RecordingDataFolder : public Frostrun::Platform::DataFolder {
public:
    static constexpr const char* DISK_FULL = "write failed: No space left on device";

    // From now on every write to `relativePath` fails with `reason`, leaving the file as it was.
    void FailWritesTo(const std::string& relativePath, std::string reason = DISK_FULL) {
        // The key is kept as given while WriteAtomic looks it up by trimmed path, so pass it
        // without a trailing slash. A second call for the same path replaces the reason.
        mFailingWrites[relativePath] = std::move(reason);
    }
    void StopFailing() { mFailingWrites.clear(); }

    const std::string& Root() const override { return mRoot; }
    bool IsWritable() const override { return true; }

    bool Exists(std::string_view relativePath) const override {
        if (!Resolve(relativePath)) return false;
        std::string path = Trimmed(relativePath);
        return files.count(path) > 0 || mFolders.count(path) > 0;
    }

    ReadResult Read(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const override {
        ReadResult result;
        if (!Resolve(relativePath)) {
            result.status = ReadStatus::InvalidPath;
            return result;
        }
        auto it = files.find(Trimmed(relativePath));
        // A folder is Unreadable and an unknown path Missing. A file of exactly maxBytes is still
        // read; one byte more gives TooLarge.
        if (it == files.end()) result.status = mFolders.count(Trimmed(relativePath)) ? ReadStatus::Unreadable : ReadStatus::Missing;
        else if (it->second.size() > maxBytes) result.status = ReadStatus::TooLarge;
        else result = {ReadStatus::Ok, it->second};
        return result;
    }

    std::vector<std::string> List(std::string_view relativeFolder = {}) const override {
        std::vector<std::string> names;
        // For the folder "a" the prefix is "a/": "a/x.txt" is listed as "x.txt", while "a/b/y.txt"
        // leaves "b/y.txt" and is dropped for its slash.
        std::string prefix = relativeFolder.empty() ? std::string() : Trimmed(relativeFolder) + "/";
        for (const auto& [path, contents] : files) {
            if (path.compare(0, prefix.size(), prefix) != 0) continue;
            std::string name = path.substr(prefix.size());
            if (name.find('/') == std::string::npos) names.push_back(name); // the map keeps them sorted
        }
        return names;
    }

    bool WriteAtomic(std::string_view relativePath, std::string_view contents) override {
        std::string path = Trimmed(relativePath);
        if (!Resolve(relativePath)) return Refuse("write " + path, "invalid path");
        if (auto failing = mFailingWrites.find(path); failing != mFailingWrites.end())
            return Refuse("write " + path, failing->second);
        calls.push_back("write " + path);
        files[path] = std::string(contents);
        AddParents(path);
        return true;
    }

    bool Delete(std::string_view relativePath) override {
        std::string path = Trimmed(relativePath);
        if (!Resolve(relativePath)) return Refuse("delete " + path, "invalid path");
        if (mFolders.count(path)) {
            // The slash is part of the comparison, so deleting the folder "a" is blocked by "a/x"
            // but not by "ab/x".
            for (const auto& [file, contents] : files)
                if (file.compare(0, path.size() + 1, path + "/") == 0)
                    return Refuse("delete " + path, "delete failed: Directory not empty");
            mFolders.erase(path);
        }
        calls.push_back("delete " + path);
        // Erasing an absent path changes nothing, so deleting a missing file still succeeds and is
        // recorded.
        files.erase(path);
        return true;
    }

    bool Rename(std::string_view fromRelative, std::string_view toRelative) override {
        std::string from = Trimmed(fromRelative), to = Trimmed(toRelative);
        const std::string call = "rename " + from + " " + to;
        if (!Resolve(fromRelative) || !Resolve(toRelative)) return Refuse(call, "invalid path");
        // Looks in files alone, so a folder cannot be renamed. Failures set by FailWritesTo do not
        // apply here.
        auto it = files.find(from);
        if (it == files.end()) return Refuse(call, "rename failed: No such file or directory");
        calls.push_back(call);
        // The contents are moved out first because erase ends the iterator. The new entry is made
        // after the erase, so renaming a file to its own name keeps it.
        std::string contents = std::move(it->second);
        files.erase(it);
        files[to] = std::move(contents);
        AddParents(to);
        return true;
    }

    bool CreateFolder(std::string_view relativePath) override {
        std::string path = Trimmed(relativePath);
        if (!Resolve(relativePath)) return Refuse("folder " + path, "invalid path");
        // A file in the way refuses the call; a folder that already exists does not.
        if (files.count(path)) return Refuse("folder " + path, "cannot create folder");
        calls.push_back("folder " + path);
        mFolders.insert(path);
        AddParents(path);
        return true;
    }

    const std::string& LastError() const override { return mLastError; }

    std::map<std::string, std::string> files; // relative path -> contents; tests may fill it before use
    std::vector<std::string> calls;           // every change asked for, in order

private:
    static std::string Trimmed(std::string_view path) {
        while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
        return std::string(path);
    }
    void AddParents(const std::string& path) {
        // For "a/b/c.txt" this adds "a" and then "a/b"; the full path itself is left to the
        // caller.
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            mFolders.insert(path.substr(0, slash));
    }
    // Returns false so that callers can return its result directly. The error stays until the next
    // refusal, since no success clears it.
    bool Refuse(const std::string& call, std::string reason) {
        calls.push_back(call + " failed");
        mLastError = std::move(reason);
        return false;
    }

    std::string mRoot = "/recording-data";
    std::set<std::string> mFolders;                     // relative paths
    std::map<std::string, std::string> mFailingWrites; // relative path -> the error its writes give
    std::string mLastError;
};

} // namespace FrostrunTest
