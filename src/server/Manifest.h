// A game-data manifest: the files a server publishes (or the cache holds), by
// file name, in the order they were listed. Built by VelmoraServer::Server from
// "manifest.json" and compared to find what to download and what to delete.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"
#include "server/ManifestEntry.h"

namespace VelmoraServer {

class Manifest {
public:
    static constexpr const char* MANIFEST_ENTRY_FILENAME = "fileName";
    static constexpr const char* MANIFEST_ENTRY_PATHNAME = "path";
    static constexpr const char* MANIFEST_ENTRY_VERSION = "version";
    static constexpr const char* MANIFEST_ENTRY_TIMESTAMP = "timestamp";

    // Key (file name) and entry, in insertion order.
    using Row = std::pair<std::string, ManifestEntry>;

    Manifest() = default;
    explicit Manifest(const Engine::Json* json) { LoadManifest(json); }

    // Adds one entry per child of the document. Null logs "LoadManifest recieved
    // invalid JSON object" and adds nothing. Entries whose fileName or path would
    // leave "gamedata/" are skipped with a warning; of two entries with the same
    // fileName the first is kept and the second skipped with a warning.
    void LoadManifest(const Engine::Json* json);

    bool GetManifestEntry(std::string_view filename, ManifestEntry& entryData) const;
    // Null when absent; valid until the manifest changes.
    const ManifestEntry* Find(std::string_view filename) const;
    // A key already present gets the new entry in its old place.
    void AddEntry(const std::string& filename, const ManifestEntry& entry);

    const std::vector<Row>& Table() const { return mTable; }
    size_t Count() const { return mTable.size(); }
    bool IsEmpty() const { return mTable.empty(); }
    void Clear();

    // Logs every entry's name and version as one info message.
    void DebugPrintManfiest() const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Row> mTable;                                                     // file order
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> mIndex;    // key -> place in mTable
};

} // namespace VelmoraServer
