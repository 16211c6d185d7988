// The game's command-line flags (desktop and automation). Parsing never exits:
// a bad flag comes back as an error text for main to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Frostrun {

struct CommandLine {
    bool bHeadless = false;
    bool bHelp = false;
    bool bHelpScript = false;          // print the script steps and exit
    bool bMarkdown = false;            // with bHelpScript: as the README's markdown table
    bool bVersion = false;             // print the version and exit
    std::string dataDir;               // empty: the per-user folder
    std::string assetDir;              // empty: installed beside the program, else the source tree's
    std::optional<double> fixedDt;     // seconds per frame, deterministic
    std::optional<uint32_t> seed;
    std::optional<int64_t> frames;     // stop after this many frames
    std::string language;              // overrides the device language
    std::string scriptPath;
    std::string statsPath;
    std::string serverUrl;             // game-data server base address
    std::string probeUrl;              // connectivity probe address
    double netTimeoutSeconds = 0;      // 0: the HTTP client's default
    std::string windowSize;            // "WxH"; empty: 1280x720
    std::string sceneName;             // empty: the boot scene, which loads the game
    std::string levelFile;             // --level: fly along this level file in the game scene
    std::optional<std::pair<int32_t, int32_t>> play; // --play WORLD:LEVEL: straight into a run of that level
    bool bPlayNext = false;            // --play next: the level the game plays (the tutorial first)
    bool bAutopilot = false;           // --autopilot: a bot rides (soak tests, benchmarks, designers)
    bool bDeveloper = false;           // --developer: the pause menu's debug button leads to the tuning screen
    std::vector<std::string> checkLevelFiles; // --check-level: check these level files and exit

    // Fills `out`; returns false with `error` set for an unknown flag or a bad value.
    static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static const char* Usage();
};

} // namespace Frostrun
