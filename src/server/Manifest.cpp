/*
 * Keeps manifest entries in a table of rows, with an index from file name to row number for
 * lookups. LoadManifest checks each JSON child and hands the good ones to AddEntry, the one place
 * that adds rows. Table and index must change together, or a lookup would reach the wrong row.
 */
#include "server/Manifest.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "server/CachePath.h"

namespace VelmoraServer {

namespace {

// Ticks run to about 3.2e18, past what a float holds exactly, so integers are read as written.
std::int64_t ReadTicks(const Engine::Json& object) {
    const Engine::Json* member = Engine::JsonReader::Member(object, Manifest::MANIFEST_ENTRY_TIMESTAMP);
    // A missing or non-numeric timestamp reads as 0, and the entry is still loaded.
    if (!member || !member->is_number()) return 0;
    if (member->is_number_unsigned()) {
        std::uint64_t value = member->get<std::uint64_t>();
        // Capped because a plain cast would wrap: 2^63 would become the lowest int64.
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(value);
    }
    if (member->is_number_integer()) return member->get<std::int64_t>();
    double value = member->get<double>();
    if (!std::isfinite(value)) return 0;
    // The limit lies just under 2^63 (about 9.22e18), as casting a double outside the int64 range
    // is undefined. Smaller values lose their fraction: 12.9 gives 12.
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(value));
}

} // namespace

// Adds to what is already loaded; only Clear empties the table. A null document leaves it as it
// was.
void Manifest::LoadManifest(const Engine::Json* json) {
    if (!json) {
        Engine::Log::Error("LoadManifest recieved invalid JSON object");
        return;
    }
    Engine::JsonReader::ForEachChild(*json, [this](const Engine::Json& child) {
        ManifestEntry entry(Engine::JsonReader::GetString(child, MANIFEST_ENTRY_FILENAME, ""),
                            Engine::JsonReader::GetString(child, MANIFEST_ENTRY_PATHNAME, ""),
                            Engine::JsonReader::GetInt(child, MANIFEST_ENTRY_VERSION, 0), ReadTicks(child));
        if (!CachePath::IsSafeFileName(entry.mFileName)) {
            Engine::Log::Warning("Manifest entry skipped, unsafe fileName: \"" + CachePath::Printable(entry.mFileName) +
                                 "\"");
            // Leaves the lambda only, so one bad entry does not stop the rest from loading.
            return;
        }
        if (!CachePath::IsSafePath(entry.mPath)) {
            Engine::Log::Warning("Manifest entry skipped, path outside gamedata/: " + entry.mFileName + " -> \"" +
                                 CachePath::Printable(entry.mPath) + "\"");
            return;
        }
        // The first entry for a name wins, also over one from a later load, whereas a direct
        // AddEntry call replaces it.
        if (mIndex.contains(entry.mFileName)) {
            Engine::Log::Warning("Manifest entry skipped, second entry for fileName: " + entry.mFileName);
            return;
        }
        std::string key = entry.mFileName;
        AddEntry(key, entry);
    });
}

bool Manifest::GetManifestEntry(std::string_view filename, ManifestEntry& entryData) const {
    const ManifestEntry* entry = Find(filename);
    if (!entry) return false;
    entryData = *entry;
    return true;
}

const ManifestEntry* Manifest::Find(std::string_view filename) const {
    auto it = mIndex.find(filename);
    // Points into mTable and must not be kept past Clear; GetManifestEntry hands out a copy
    // instead.
    return it == mIndex.end() ? nullptr : &mTable[it->second].second;
}

void Manifest::AddEntry(const std::string& filename, const ManifestEntry& entry) {
    auto it = mIndex.find(filename);
    if (it != mIndex.end()) {
        // Overwriting in place keeps the row number, so the index stays right.
        mTable[it->second].second = entry;
        return;
    }
    // The size before the append is the new row's number: 0 for the first entry.
    mIndex.emplace(filename, mTable.size());
    mTable.emplace_back(filename, entry);
}

void Manifest::Clear() {
    mTable.clear();
    mIndex.clear();
}

void Manifest::DebugPrintManfiest() const {
    std::string text = "Manifest includes: \n";
    for (const Row& row : mTable) {
        text += "\tfilename: " + row.second.mFileName + ", version: " + std::to_string(row.second.mVersion) + "\n";
    }
    text += "Manifest end\n";
    Engine::Log::Info(text);
}

} // namespace VelmoraServer
