// The persistent data folder (saves, caches, tuning, screenshots). Every path
// is relative to the folder and must stay inside it; writes go to a temporary
// file that is renamed into place, so a crash never leaves half a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Frostrun::Platform {

class DataFolder {
public:
    static constexpr size_t DEFAULT_READ_LIMIT = 16u << 20; // bytes

    enum class ReadStatus { Ok, Missing, TooLarge, Unreadable, InvalidPath };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text; // the whole file when status is Ok, else empty
    };

    // Creates the folder when missing. A folder that cannot be created or
    // written logs a clear error once; writes then fail and the game goes on.
    explicit DataFolder(std::string rootPath);

    const std::string& Root() const { return mRoot; }
    bool IsWritable() const { return mbWritable; }

    // Relative path -> absolute path inside the folder, or nullopt (and a
    // warning naming the path) for an absolute path, "..", an empty name, a
    // backslash or a NUL byte.
    std::optional<std::string> Resolve(std::string_view relativePath) const;

    bool Exists(std::string_view relativePath) const;
    // Whole file; nullopt when missing, unreadable or larger than maxBytes.
    std::optional<std::string> ReadText(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const;
    // Same read, telling why it gave nothing (a missing file is not a damaged one).
    ReadResult Read(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const;
    // Atomic: temporary file, flush, rename. Creates parent folders.
    bool WriteAtomic(std::string_view relativePath, std::string_view contents);
    // True when nothing is left at the path afterwards (a missing file counts);
    // a folder is removed only when empty.
    bool Delete(std::string_view relativePath);
    // Replaces an existing target; creates the target's parent folders.
    bool Rename(std::string_view fromRelative, std::string_view toRelative);
    bool CreateFolder(std::string_view relativePath);
    // File names (not paths) directly inside the folder, sorted; sub-folders are not listed.
    std::vector<std::string> List(std::string_view relativeFolder = {}) const;

    // Why the last failed write, delete, rename or create failed. Those failures
    // are not logged here: a caller retrying every frame logs once, with its own text.
    const std::string& LastError() const { return mLastError; }

    // The per-user folder SDL gives (SDL_GetPrefPath), or "./frostrun-data" when SDL has none.
    static std::string DefaultRoot();

private:
    bool Fail(std::string reason);

    std::string mRoot;      // absolute, no trailing separator
    bool mbWritable = false;
    std::string mLastError; // empty until something fails
};

} // namespace Frostrun::Platform
