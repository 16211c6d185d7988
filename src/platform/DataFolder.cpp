/*
 * Turns relative paths into absolute ones below the data folder, refusing those that could lead
 * out of it, and reduces a detailed read result to text or nothing.
 */
#include "platform/DataFolder.h"

#include "engine/core/Log.h"

namespace Frostrun::Platform {

namespace {

// Null when the relative path is acceptable, else why not.
const char* PathProblem(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.front() == '/') return "absolute";
    if (path.find('\\') != std::string_view::npos) return "backslash";
    if (path.find('\0') != std::string_view::npos) return "NUL byte";
    size_t start = 0;
    // Whole segments are compared, so "a/../b" is refused at its second one while "a/..b" passes.
    // The last segment sets start to size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "parent folder";
        start = end + 1;
    }
    return nullptr;
}

// A rejected path may hold bytes a terminal should not see.
std::string Printable(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return out;
}

} // namespace

std::optional<std::string> DataFolder::Resolve(std::string_view relativePath) const {
    if (const char* problem = PathProblem(relativePath)) {
        Engine::Log::Warning("Data folder path rejected (" + std::string(problem) + "): " + Printable(relativePath));
        return std::nullopt;
    }
    const std::string& root = Root();
    // Trailing slashes are dropped below, so "saves/" and "saves" resolve to the same path.
    std::string full = root;
    full += '/';
    full += relativePath;
    while (full.size() > root.size() + 1 && full.back() == '/') full.pop_back();
    return full;
}

std::optional<std::string> DataFolder::ReadText(std::string_view relativePath, size_t maxBytes) const {
    ReadResult result = Read(relativePath, maxBytes);
    if (result.status != ReadStatus::Ok) return std::nullopt;
    // The move is spelled out because returning a member of a local would copy the text.
    return std::move(result.text);
}

} // namespace Frostrun::Platform
