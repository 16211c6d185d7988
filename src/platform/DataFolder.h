// The persistent data folder (saves, caches, tuning, screenshots) as the game
// sees it. Every path is relative to the folder and must stay inside it; writes
// are atomic, so a crash never leaves half a file. DiskDataFolder is the desktop
// one; tests hand in a recording double.
#pragma once

#include <cstddef>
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

    virtual ~DataFolder() = default;

    // Absolute, no trailing separator; log lines and screenshots name files by it.
    virtual const std::string& Root() const = 0;
    // False when the folder could not be created or written: writes then fail and the game goes on.
    virtual bool IsWritable() const = 0;

    // Relative path -> absolute path inside the folder, or nullopt (and a
    // warning naming the path) for an absolute path, "..", an empty name, a
    // backslash or a NUL byte.
    std::optional<std::string> Resolve(std::string_view relativePath) const;

    // ---- reading ----
    virtual bool Exists(std::string_view relativePath) const = 0;
    // Whole file, telling why it gave nothing (a missing file is not a damaged one).
    virtual ReadResult Read(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const = 0;
    // The same read; nullopt when missing, unreadable or larger than maxBytes.
    std::optional<std::string> ReadText(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const;
    // File names (not paths) directly inside the folder, sorted; sub-folders are not listed.
    virtual std::vector<std::string> List(std::string_view relativeFolder = {}) const = 0;

    // ---- changing ----
    // Atomic: the old file stays whole until the new one is complete. Creates parent folders.
    virtual bool WriteAtomic(std::string_view relativePath, std::string_view contents) = 0;
    // True when nothing is left at the path afterwards (a missing file counts);
    // a folder is removed only when empty.
    virtual bool Delete(std::string_view relativePath) = 0;
    // Replaces an existing target; creates the target's parent folders.
    virtual bool Rename(std::string_view fromRelative, std::string_view toRelative) = 0;
    virtual bool CreateFolder(std::string_view relativePath) = 0;

    // Why the last failed write, delete, rename or create failed. Those failures
    // are not logged here: a caller retrying every frame logs once, with its own text.
    virtual const std::string& LastError() const = 0;
};

} // namespace Frostrun::Platform
