/*
 * Checks cache paths and file names as plain text, without touching the disk. Join builds a path
 * from two parts and puts the result through the same rules as a ready-made one.
 */
#include "server/CachePath.h"

namespace VelmoraServer {

namespace {

bool HasUnsafeCharacter(std::string_view text) {
    for (char c : text) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so
        // below 0x20 where char is signed.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

} // namespace

bool CachePath::IsSafePath(std::string_view path) {
    std::string_view prefix = CACHE_FOLDER;
    if (!path.starts_with(prefix) || path.size() == prefix.size()) return false;
    if (HasUnsafeCharacter(path)) return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty segment, so "gamedata/a/" is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CachePath::IsSafeFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    if (fileName.find('/') != std::string_view::npos) return false;
    return !HasUnsafeCharacter(fileName);
}

std::optional<std::string> CachePath::Join(std::string_view folder, std::string_view fileName) {
    if (!IsSafeFileName(fileName)) return std::nullopt;
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::string path;
    path.reserve(folder.size() + 1 + fileName.size());
    path.append(folder);
    path += '/';
    path.append(fileName);
    // The folder is first checked here, as part of the whole: an empty one gives "/name", which
    // lacks the prefix.
    if (!IsSafePath(path)) return std::nullopt;
    return path;
}

std::string CachePath::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return out;
}

} // namespace VelmoraServer
