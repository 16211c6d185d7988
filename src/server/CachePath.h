// The rules a cache path must pass before the server client reads, writes or
// deletes it: it stays inside "gamedata/" whatever a manifest or server says.
// Used by VelmoraServer::Manifest (entries) and VelmoraServer::Server (files).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VelmoraServer {

class CachePath {
public:
    static constexpr const char* CACHE_FOLDER = "gamedata/";

    // A relative file path under "gamedata/": no absolute path, no "." or ".."
    // segment, no empty segment, no backslash, no control character, and a file name.
    static bool IsSafePath(std::string_view path);
    // A bare file name: not empty, not "." or "..", no slash, backslash or control character.
    static bool IsSafeFileName(std::string_view fileName);
    // folder (with or without its trailing "/") + "/" + fileName, or nullopt when
    // the result would not be a safe path.
    static std::optional<std::string> Join(std::string_view folder, std::string_view fileName);
    // The text with control characters replaced, for log lines naming a rejected path.
    static std::string Printable(std::string_view text);
};

} // namespace VelmoraServer
