// The desktop data folder: a directory on disk. Writes go to a temporary file
// that is flushed, synced and renamed into place.
#pragma once

#include <string>

#include "platform/DataFolder.h"

namespace Frostrun::Platform {

class DiskDataFolder : public DataFolder {
public:
    // Creates the folder when missing. A folder that cannot be created or
    // written logs a clear error once; writes then fail and the game goes on.
    explicit DiskDataFolder(std::string rootPath);

    const std::string& Root() const override { return mRoot; }
    bool IsWritable() const override { return mbWritable; }

    bool Exists(std::string_view relativePath) const override;
    ReadResult Read(std::string_view relativePath, size_t maxBytes = DEFAULT_READ_LIMIT) const override;
    std::vector<std::string> List(std::string_view relativeFolder = {}) const override;

    bool WriteAtomic(std::string_view relativePath, std::string_view contents) override;
    bool Delete(std::string_view relativePath) override;
    bool Rename(std::string_view fromRelative, std::string_view toRelative) override;
    bool CreateFolder(std::string_view relativePath) override;

    const std::string& LastError() const override { return mLastError; }

    // The per-user folder SDL gives (SDL_GetPrefPath), or "./frostrun-data" when SDL has none.
    static std::string DefaultRoot();

private:
    bool Fail(std::string reason);

    std::string mRoot;      // absolute, no trailing separator
    bool mbWritable = false;
    std::string mLastError; // empty until something fails
};

} // namespace Frostrun::Platform
