/*
 * Picks the asset folder by trying the candidates in order and returning the first that qualifies.
 * Only the installed copy is checked for its contents; the explicit folder and the source tree are
 * returned as given.
 */
#include "platform/AssetFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Frostrun::Platform {

std::string AssetFolder::Locate(const std::string& explicitDir) {
    return Locate(explicitDir, ProgramDir(), FROSTRUN_ASSET_DIR);
}

std::string AssetFolder::Locate(const std::string& explicitDir, const std::string& programDir,
                                const std::string& sourceTreeDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (!programDir.empty()) {
        std::error_code ec;
        // Resolves the "..", so "/usr/bin" gives "/usr/share/frostrun". The error code overload
        // turns a failure into the source tree fallback instead of an exception.
        fs::path installed = fs::weakly_canonical(fs::path(programDir) / INSTALLED_RELATIVE, ec);
        if (!ec && HoldsAssets(installed.string())) return installed.string();
    }
    return sourceTreeDir;
}

std::string AssetFolder::ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    // SDL hands over ownership of the string, so it is freed once copied.
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool AssetFolder::HoldsAssets(const std::string& dir) {
    std::error_code ec;
    return fs::is_directory(fs::path(dir) / "data", ec) && fs::is_directory(fs::path(dir) / "resources", ec);
}

} // namespace Frostrun::Platform
