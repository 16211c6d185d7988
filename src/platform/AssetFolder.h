// Finds the folder the game reads its assets from: the --assets folder when
// given, else the copy installed beside the program, else the source tree's.
#pragma once

#include <string>

namespace Frostrun::Platform {

class AssetFolder {
public:
    // Where an install puts the assets, seen from the program's folder (bin/).
    static constexpr const char* INSTALLED_RELATIVE = "../share/frostrun";

    // The folder for this run; explicitDir (from --assets) wins when not empty.
    static std::string Locate(const std::string& explicitDir);
    // Same choice with the program folder and source tree spelled out. When
    // neither holds assets the source tree is named, so the errors say where
    // the game looked.
    static std::string Locate(const std::string& explicitDir, const std::string& programDir,
                              const std::string& sourceTreeDir);

    // The running program's folder (SDL_GetBasePath), empty when unknown.
    static std::string ProgramDir();
    // True for a folder with the game's data/ and resources/ in it.
    static bool HoldsAssets(const std::string& dir);
};

} // namespace Frostrun::Platform
