// Checks that includes point down the layers: the engine knows nothing of the
// platform or the game, the platform nothing of the game, and game folders below
// app/ reach into app/ only for the controller itself (app/AppMain.h). The game
// folders' own include graph must have no cycle. Run at every build over src/;
// prints one line per problem and exits 1 when there is any.
//
//   frostrun_include_direction SRC_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> GAME_FOLDERS = {"app",      "toolbox", "content",     "server",   "track", "rider",
                                            "run",      "progression", "services", "ui",   "audio"};

enum class Layer { Engine, Platform, Game, Other };

Layer LayerOf(const std::string& folder) {
    if (folder == "engine") return Layer::Engine;
    if (folder == "platform") return Layer::Platform;
    if (GAME_FOLDERS.count(folder)) return Layer::Game;
    return Layer::Other;
}

std::string FirstSegment(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The quoted path of an `#include "…"` line, empty when the line is none.
std::string QuotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

struct Edge {
    std::string from, to; // game folders
    std::string where;    // first file:line that makes it
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frostrun_include_direction SRC_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "include direction: no such folder: %s\n", argv[1]);
        return 2;
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end()); // stable report order

    int problems = 0;
    std::map<std::string, std::map<std::string, std::string>> graph; // from -> to -> first place
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string folder = FirstSegment(rel);
        const Layer layer = LayerOf(folder);
        std::ifstream in(file);
        std::string line;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            const std::string inc = QuotedInclude(line);
            const std::string target = FirstSegment(inc);
            if (target.empty()) continue;
            const Layer targetLayer = LayerOf(target);
            const std::string where = rel + ":" + std::to_string(lineNo);
            const char* why = nullptr;
            if (layer == Layer::Engine && (targetLayer == Layer::Platform || targetLayer == Layer::Game))
                why = targetLayer == Layer::Platform ? "engine code includes platform code" : "engine code includes game code";
            else if (layer == Layer::Platform && targetLayer == Layer::Game)
                why = "platform code includes game code";
            else if (layer == Layer::Game && folder != "app" && target == "app" && inc != "app/AppMain.h")
                why = "a game folder below app/ includes app/ (only app/AppMain.h may be)";
            if (why) {
                std::printf("%s: %s: \"%s\"\n", where.c_str(), why, inc.c_str());
                ++problems;
            }
            // The controller is the one global every subsystem may reach, so its
            // header is no edge of the folder graph.
            if (layer == Layer::Game && targetLayer == Layer::Game && target != folder && inc != "app/AppMain.h")
                graph[folder].emplace(target, where);
        }
    }

    // Folder cycles: a depth-first walk that reports each back edge's cycle once.
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    auto visit = [&](auto&& self, const std::string& node) -> void {
        state[node] = 1;
        path.push_back(node);
        for (const auto& [next, where] : graph[node]) {
            if (state[next] == 1) {
                auto start = std::find(path.begin(), path.end(), next);
                std::vector<std::string> cycle(start, path.end());
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
                std::string text;
                for (const std::string& f : cycle) text += f + " -> ";
                text += cycle.front();
                if (reported.insert(text).second) {
                    std::printf("%s: folder cycle: %s\n", where.c_str(), text.c_str());
                    ++problems;
                }
            } else if (state[next] == 0) {
                self(self, next);
            }
        }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph)
        if (state[node] == 0) visit(visit, node);

    if (problems) std::printf("include direction: %d problem%s\n", problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}
