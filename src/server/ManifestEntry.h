// One file listed by a game-data manifest: its name, cache path and version.
// Held by VelmoraServer::Manifest; read by the server client and the data-load chain.
#pragma once

#include <cstdint>
#include <string>

namespace VelmoraServer {

class ManifestEntry {
public:
    ManifestEntry() = default;
    ManifestEntry(std::string fileName, std::string path, std::int32_t version, std::int64_t timestamp);
    ManifestEntry(const ManifestEntry& other) = default;
    ManifestEntry& operator=(const ManifestEntry& other) = default;

    bool operator==(const ManifestEntry&) const = default;

    std::string mFileName;      // the key, and the name the file is requested under
    std::string mPath;          // cache path relative to the data folder, e.g. "gamedata/levels/a.json"
    std::int32_t mVersion = 0;  // the only value that decides whether a file changed
    std::int64_t mTimestamp = 0; // a date-time in 100-nanosecond ticks since 0001-01-01; informative only
};

} // namespace VelmoraServer
