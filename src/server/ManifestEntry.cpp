/*
 * Builds one manifest entry from its four values, taking both strings by value so that temporaries
 * are moved in, not copied.
 */
#include "server/ManifestEntry.h"

#include <utility>

namespace VelmoraServer {

ManifestEntry::ManifestEntry(std::string fileName, std::string path, std::int32_t version, std::int64_t timestamp)
    : mFileName(std::move(fileName)), mPath(std::move(path)), mVersion(version), mTimestamp(timestamp) {}

} // namespace VelmoraServer
