// frostrun_gamedata_server: answers the game's "getdata.php" requests from a
// folder, for designers trying new data and for the integration tests; also
// writes a manifest for a folder of data files (--make-manifest).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "engine/resources/Json.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE = R"(frostrun_gamedata_server: the game-data server for development and tests.

Serving:
  frostrun_gamedata_server --root DIR --port N [--bind ADDRESS] [--delay-ms N] [--garbage] [--endless]

    POST <any prefix>/retail/getdata.php  with form field "file" answers DIR/retail/<file>
    POST <any prefix>/dev/getdata.php     with form field "file" answers DIR/dev/<file>
    GET  /                                answers 200 (the game's connectivity probe)
    A missing file is 404, a request without "file" is 400, a path that leaves
    DIR/retail or DIR/dev (absolute, "..", backslash, a symlink pointing out) is 403.

    --port 0      picks a free port; the first line on stdout is "listening on PORT".
    --bind        address to listen on (default 127.0.0.1).
    --delay-ms N  waits N milliseconds before every answer (timeout tests).
    --garbage     answers every file request with 4096 random bytes, status 200.
    --endless     answers every file request with a body that never ends.
    One line per request on stderr: method, path, file, status, bytes.

Writing a manifest:
  frostrun_gamedata_server --make-manifest DIR [--version N] [--out FILE]

    Lists the files of DIR (as "gamedata/<name>") and of DIR/levels (as
    "gamedata/levels/<name>"), each with "fileName", "path", "version" (N, default 1)
    and "timestamp" (its modification time in .NET ticks), and writes the list to
    DIR/manifest.json, or to FILE with --out. manifest.json itself and hidden files
    are not listed, nor are symbolic links. DIR is normally ROOT/retail/gamedata (or ROOT/dev/gamedata).
)";

struct Options {
    std::string root;
    std::string bind = "127.0.0.1";
    int port = -1;
    int delayMs = 0;
    bool bGarbage = false;
    bool bEndless = false;
    std::string manifestDir;
    std::string manifestOut;
    int version = 1;
    bool bHelp = false;
};

std::optional<int> ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--help" || arg == "-h") {
            options.bHelp = true;
        } else if (arg == "--root") {
            if (!next(options.root)) return false;
        } else if (arg == "--bind") {
            if (!next(options.bind)) return false;
        } else if (arg == "--port" || arg == "--delay-ms" || arg == "--version") {
            if (!next(value)) return false;
            std::optional<int> number = ParseInt(value);
            if (!number || *number < 0) return false;
            (arg == "--port" ? options.port : arg == "--delay-ms" ? options.delayMs : options.version) = *number;
        } else if (arg == "--garbage") {
            options.bGarbage = true;
        } else if (arg == "--endless") {
            options.bEndless = true;
        } else if (arg == "--make-manifest") {
            if (!next(options.manifestDir)) return false;
        } else if (arg == "--out") {
            if (!next(options.manifestOut)) return false;
        } else {
            std::cerr << "unknown argument: " << arg << "\n";
            return false;
        }
    }
    return true;
}

// ---- manifest ------------------------------------------------------------------

// .NET DateTime ticks (100 ns since 0001-01-01) of a file's modification time.
std::int64_t TicksOf(const fs::path& file) {
    constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000LL;
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) return UNIX_EPOCH_TICKS;
    return UNIX_EPOCH_TICKS + static_cast<std::int64_t>(info.st_mtim.tv_sec) * 10000000LL +
           static_cast<std::int64_t>(info.st_mtim.tv_nsec) / 100;
}

std::vector<std::string> ListedFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name == "manifest.json") continue;
        if (name.find(".tmp-") != std::string::npos) continue;
        if (!entry.is_symlink(ec) && entry.is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int MakeManifest(const Options& options) {
    fs::path dir = options.manifestDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "not a folder: " << dir.string() << "\n";
        return 1;
    }
    Engine::Json manifest = Engine::Json::array();
    auto add = [&](const fs::path& file, const std::string& cachePath) {
        Engine::Json entry = Engine::Json::object();
        entry["fileName"] = file.filename().string();
        entry["path"] = cachePath;
        entry["version"] = options.version;
        entry["timestamp"] = TicksOf(file);
        manifest.push_back(std::move(entry));
    };
    for (const std::string& name : ListedFiles(dir)) add(dir / name, "gamedata/" + name);
    if (fs::is_directory(dir / "levels", ec))
        for (const std::string& name : ListedFiles(dir / "levels")) add(dir / "levels" / name, "gamedata/levels/" + name);

    fs::path out = options.manifestOut.empty() ? dir / "manifest.json" : fs::path(options.manifestOut);
    fs::path temporary = out;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Engine::JsonReader::Dump(manifest, 2) << "\n";
        if (!file.flush()) {
            std::cerr << "cannot write " << temporary.string() << "\n";
            return 1;
        }
    }
    fs::rename(temporary, out, ec);
    if (ec) {
        std::cerr << "cannot write " << out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.string() << " with " << manifest.size() << " entries\n";
    return 0;
}

// ---- serving -------------------------------------------------------------------

// The file under base the request names, or nullopt with the status to answer.
std::optional<fs::path> Confine(const fs::path& base, const std::string& file, int& status) {
    status = 403;
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos ||
        file.find('\0') != std::string::npos)
        return std::nullopt;
    for (const fs::path& part : fs::path(file))
        if (part == "..") return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::canonical(base / file, ec);
    if (ec) {
        status = 404;
        return std::nullopt;
    }
    // A symbolic link may point anywhere: what counts is where it ends up.
    std::string prefix = base.string() + "/";
    if (resolved.string().compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (!fs::is_regular_file(resolved, ec)) {
        status = 404;
        return std::nullopt;
    }
    return resolved;
}

std::string ReadWhole(const fs::path& file, bool& bOk) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bOk = !in.bad();
    return text;
}

int Serve(const Options& options) {
    std::error_code ec;
    fs::path root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        std::cerr << "not a folder: " << options.root << "\n";
        return 1;
    }

    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(64 * 1024);
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::string file = request.has_param("file") ? request.get_param_value("file") : "-";
        for (char& c : file)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        std::fprintf(stderr, "%s %s file=%s status=%d bytes=%zu\n", request.method.c_str(), request.path.c_str(),
                     file.c_str(), response.status, response.body.size());
        std::fflush(stderr);
    });

    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("frostrun game-data server\n", "text/plain");
    });

    server.Post(R"(.*/(retail|dev)/getdata\.php)", [&](const httplib::Request& request, httplib::Response& response) {
        if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
        if (!request.has_param("file")) {
            response.status = 400;
            response.set_content("missing form field \"file\"\n", "text/plain");
            return;
        }
        if (options.bEndless) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](size_t, httplib::DataSink& sink) {
                                                      static const std::string block(16384, 'x');
                                                      return sink.write(block.data(), block.size());
                                                  });
            return;
        }
        if (options.bGarbage) {
            std::random_device seed;
            std::mt19937 random(seed());
            std::string bytes(4096, '\0');
            for (char& c : bytes) c = static_cast<char>(random() & 0xff);
            response.set_content(bytes, "application/octet-stream");
            return;
        }
        fs::path base = root / request.matches[1].str();
        int status = 404;
        std::optional<fs::path> file = Confine(base, request.get_param_value("file"), status);
        if (!file) {
            response.status = status;
            response.set_content(status == 404 ? "no such file\n" : "forbidden\n", "text/plain");
            return;
        }
        bool bOk = false;
        std::string body = ReadWhole(*file, bOk);
        if (!bOk) {
            response.status = 500;
            response.set_content("cannot read file\n", "text/plain");
            return;
        }
        response.set_content(body, "application/octet-stream");
    });

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.bind);
        if (port < 0) {
            std::cerr << "cannot listen on " << options.bind << "\n";
            return 1;
        }
    } else if (!server.bind_to_port(options.bind, port)) {
        std::cerr << "cannot listen on " << options.bind << ":" << port << "\n";
        return 1;
    }
    std::printf("listening on %d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << USAGE;
        return 2;
    }
    if (options.bHelp) {
        std::cout << USAGE;
        return 0;
    }
    if (!options.manifestDir.empty()) return MakeManifest(options);
    if (options.root.empty() || options.port < 0) {
        std::cerr << USAGE;
        return 2;
    }
    return Serve(options);
}
