// The designer's check of level files (frostrun --check-level FILE...): every
// problem the loader would refuse or drop silently, and the mistakes that make
// a level unplayable or dull (sequence gaps, no start, endless windows with
// holes, no finish), one line each naming the file and the chunk.
#pragma once

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Frostrun {

class AssetLoader;

class LevelCheck {
public:
    static constexpr std::size_t MAX_LINES_PER_FILE = 200; // a crafted file may have a problem per object
    static constexpr const char* FINISH_GATE = "FinishGate";

    // endlessFiles and knownFiles come from the world map ("levelfile" names);
    // a file the map does not name is endless when a chunk has a distance window.
    explicit LevelCheck(const AssetLoader& catalogue, std::set<std::string> endlessFiles = {},
                        std::set<std::string> knownFiles = {})
        : mCatalogue(catalogue), mEndlessFiles(std::move(endlessFiles)), mKnownFiles(std::move(knownFiles)) {}

    // Lines "<file>: chunk \"<name>\" (element <i>): <problem>" ("<file>:
    // element <i>: ..." for a chunk without a name) or, for the whole level,
    // "<file>: <problem>". fileName (no folder) is looked up in the world map.
    // Empty when the level is clean.
    std::vector<std::string> CheckText(std::string_view fileLabel, std::string_view fileName, std::string_view text) const;
    std::vector<std::string> CheckFile(const std::string& path) const;

    // The command: reads the catalogue from the asset root, prints each
    // problem (or "<file>: ok"), returns 0 when every file is clean, 1 when
    // one is not, 2 when the catalogue cannot be read.
    static int RunCommand(const std::vector<std::string>& files, std::set<std::string> endlessFiles,
                          std::set<std::string> knownFiles, std::FILE* out);

private:
    bool IsEndless(std::string_view fileName, bool bHasWindows) const;

    const AssetLoader& mCatalogue;
    std::set<std::string> mEndlessFiles; // file names the world map marks endless
    std::set<std::string> mKnownFiles;   // every file name the world map has
};

} // namespace Frostrun
