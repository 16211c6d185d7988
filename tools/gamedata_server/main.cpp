// frostrun_gamedata_server: answers the game's "getdata.php" requests from a
// folder, for designers trying new data and for the integration tests; also
// writes a manifest for a folder of data files (--make-manifest). Answers carry
// the validators a cache in front needs (ETag, Last-Modified, 304).
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FrostrunVersion.h"
#include "engine/resources/Json.h"

namespace fs = std::filesystem;

namespace {

// Kept as a raw string, so its quotes and backslashes print as they stand. main sends it to stdout
// for --help, and to stderr with exit code 2 for a command line it cannot use.
constexpr const char* USAGE = R"(frostrun_gamedata_server: the game-data server for development and tests.

Serving:
  frostrun_gamedata_server --root DIR --port N [--bind ADDRESS] [--workers N] [--max-file-bytes N]
                           [--delay-ms N] [--garbage] [--endless]

    POST <any prefix>/retail/getdata.php  with form field "file" answers DIR/retail/<file>
    POST <any prefix>/dev/getdata.php     with form field "file" answers DIR/dev/<file>
    GET  the same paths with ?file=...     answers the same (for caches, which keep GETs only)
    GET  /                                answers 200 (the game's connectivity probe)
    The field may come URL-encoded or as multipart/form-data. A missing file is 404,
    a request without "file" is 400, a path that leaves DIR/retail or DIR/dev
    (absolute, "..", backslash, a symlink pointing out) is 403, a file larger than
    --max-file-bytes is 500. Answers carry Content-Type, Content-Length, ETag and
    Last-Modified; If-None-Match (or, without it, If-Modified-Since) answers 304.

    --port 0      picks a free port; the first line on stdout is "listening on PORT".
    --bind        address to listen on (default 127.0.0.1).
    --workers N   threads answering at once (default: the cores, at least 8); a
                  kept-alive connection holds its thread until it closes.
    --max-file-bytes N  largest file served (default 16777216).
    --delay-ms N  waits N milliseconds before every answer (timeout tests).
    --garbage     answers every file request with 4096 random bytes, status 200.
    --endless     answers every file request with a body that never ends.
    One line per request on stderr: method, path, file, status, bytes.

Writing a manifest:
  frostrun_gamedata_server --make-manifest DIR [--data-version N] [--out FILE]

    Lists the files of DIR (as "gamedata/<name>") and of DIR/levels (as
    "gamedata/levels/<name>"), each with "fileName", "path", "version" (N, default 1)
    and "timestamp" (its modification time in .NET ticks), and writes the list to
    DIR/manifest.json, or to FILE with --out. manifest.json itself and hidden files
    are not listed, nor are symbolic links. DIR is normally ROOT/retail/gamedata (or ROOT/dev/gamedata).

  frostrun_gamedata_server --version   prints the version.
)";

// 16 << 20 is 16777216, the number USAGE quotes for --max-file-bytes; change both together.
constexpr long long DEFAULT_MAX_FILE_BYTES = 16ll << 20;

// Filled once by ParseOptions and only read afterwards, so the server's worker threads share it
// without a lock. A non-empty manifestDir selects manifest writing; otherwise root and port are
// both required.
struct Options {
    std::string root;
    std::string bind = "127.0.0.1";
    // -1 means not given, which main refuses. 0 is a real choice: any free port.
    int port = -1;
    int delayMs = 0;
    int workers = 0; // 0: httplib's default pool
    long long maxFileBytes = DEFAULT_MAX_FILE_BYTES;
    bool bGarbage = false;
    bool bEndless = false;
    std::string manifestDir;
    std::string manifestOut;
    int dataVersion = 1;
    bool bHelp = false;
    bool bVersion = false;
};

// The whole text must be a number: "12x" stops after two of three characters and gives nullopt.
// stoll throws on empty text and on values too big for long long, and both end up as nullopt too.
std::optional<long long> ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        long long value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// Returns false at the first argument it cannot use, leaving options partly filled, so the caller
// must not go on with them. An option given twice keeps its last value.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the following argument as the value and moves i past it, so the loop does not read
        // it again as an option. It fails when the option is the last argument.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--help" || arg == "-h") {
            options.bHelp = true;
        } else if (arg == "--version") {
            options.bVersion = true;
        } else if (arg == "--root") {
            if (!next(options.root)) return false;
        } else if (arg == "--bind") {
            if (!next(options.bind)) return false;
        } else if (arg == "--port" || arg == "--delay-ms" || arg == "--data-version") {
            if (!next(value)) return false;
            std::optional<long long> number = ParseInt(value);
            // The upper bound is the largest int, so the cast below cannot change the number.
            // Negative input is refused here, which keeps -1 free as the mark for a port not
            // given.
            if (!number || *number < 0 || *number > 0x7fffffff) return false;
            (arg == "--port" ? options.port : arg == "--delay-ms" ? options.delayMs : options.dataVersion) =
                static_cast<int>(*number);
        } else if (arg == "--workers") {
            if (!next(value)) return false;
            std::optional<long long> number = ParseInt(value);
            if (!number || *number < 1 || *number > 1024) {
                std::cerr << "--workers needs a number from 1 to 1024\n";
                return false;
            }
            options.workers = static_cast<int>(*number);
        } else if (arg == "--max-file-bytes") {
            if (!next(value)) return false;
            std::optional<long long> number = ParseInt(value);
            if (!number || *number < 1) {
                std::cerr << "--max-file-bytes needs a positive number\n";
                return false;
            }
            options.maxFileBytes = *number;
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
    // A file that cannot be examined gets the Unix epoch as its time, so it still has an entry in
    // the manifest.
    if (::stat(file.c_str(), &info) != 0) return UNIX_EPOCH_TICKS;
    // Seconds count as 10,000,000 ticks and nanoseconds as a hundredth of one: 1 s and 500 ns
    // after the epoch adds 10000000 + 5. The widening to 64 bits comes before the multiplication.
    return UNIX_EPOCH_TICKS + static_cast<std::int64_t>(info.st_mtim.tv_sec) * 10000000LL +
           static_cast<std::int64_t>(info.st_mtim.tv_nsec) / 100;
}

std::vector<std::string> ListedFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception, so the result is just an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name == "manifest.json") continue;
        if (name.find(".tmp-") != std::string::npos) continue;
        // The link test is needed because is_regular_file follows links and would accept one that
        // points to a file.
        if (!entry.is_symlink(ec) && entry.is_regular_file(ec)) names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the same folder give the same manifest order
    // each time.
    std::sort(names.begin(), names.end());
    return names;
}

// Collects the entries of DIR first and of DIR/levels second, then writes them through a temporary
// file. Returns the process exit code: 0 when written, 1 on failure. A folder without levels is
// fine.
int MakeManifest(const Options& options) {
    fs::path dir = options.manifestDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "not a folder: " << dir.string() << "\n";
        return 1;
    }
    Engine::Json manifest = Engine::Json::array();
    // "fileName" holds the bare name and "path" the place under gamedata: levels/a.json becomes
    // "a.json" and "gamedata/levels/a.json". The one data version goes to every entry.
    auto add = [&](const fs::path& file, const std::string& cachePath) {
        Engine::Json entry = Engine::Json::object();
        entry["fileName"] = file.filename().string();
        entry["path"] = cachePath;
        entry["version"] = options.dataVersion;
        entry["timestamp"] = TicksOf(file);
        manifest.push_back(std::move(entry));
    };
    for (const std::string& name : ListedFiles(dir)) add(dir / name, "gamedata/" + name);
    if (fs::is_directory(dir / "levels", ec))
        for (const std::string& name : ListedFiles(dir / "levels")) add(dir / "levels" / name, "gamedata/levels/" + name);

    fs::path out = options.manifestOut.empty() ? dir / "manifest.json" : fs::path(options.manifestOut);
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces the old manifest in one step. A reader finds either the old list or the new one,
    // not half of one.
    fs::path temporary = out;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Engine::JsonReader::Dump(manifest, 2) << "\n";
        // A failed open or write leaves the stream in a failed state, so this one check after the
        // flush catches both before the old manifest is replaced. The block then closes the file
        // ahead of the rename.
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
    // 403 is the answer for each refusal by name or place; only the two checks for a missing or
    // non-regular file change it to 404. On success the status means nothing.
    status = 403;
    // An absolute name must go first, because base / "/x" would drop base and give "/x". An
    // embedded NUL would cut the name short once it is passed on as a C string.
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos ||
        file.find('\0') != std::string::npos)
        return std::nullopt;
    // Compares whole path parts, so "a/../b" is refused while a file called "a..b" is allowed.
    for (const fs::path& part : fs::path(file))
        if (part == "..") return std::nullopt;
    std::error_code ec;
    // canonical resolves each link on the way and fails when the file does not exist, so a missing
    // file is told apart here, before the comparison with base.
    fs::path resolved = fs::canonical(base / file, ec);
    if (ec) {
        status = 404;
        return std::nullopt;
    }
    // A symbolic link may point anywhere: what counts is where it ends up.
    std::string prefix = base.string() + "/";
    // The slash at the end of the prefix matters: "/data/retail/" does not match
    // "/data/retail-old/x", which a bare "/data/retail" would.
    if (resolved.string().compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (!fs::is_regular_file(resolved, ec)) {
        status = 404;
        return std::nullopt;
    }
    return resolved;
}

// The modification time is in whole seconds, the same precision an HTTP date has, so the two can
// be compared directly.
struct ServedFile {
    std::string body;
    std::time_t modified = 0;
};

// Serve answers Missing with 404, and TooLarge and Unreadable with 500.
enum class ReadOutcome { Ok, Missing, TooLarge, Unreadable };

// Opens without following a final symbolic link (one swapped in after Confine
// looked) and reads no more than the limit.
ReadOutcome ReadLimited(const fs::path& file, long long maxBytes, ServedFile& out) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a name that has vanished since Confine counts as Missing. Other failures, such as no
    // permission or a link as the last part, are Unreadable.
    if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    struct stat info;
    ReadOutcome outcome = ReadOutcome::Ok;
    // Type, size and time are asked of the open descriptor, not the path, so they belong to the
    // very file read below even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) outcome = ReadOutcome::Missing;
    else if (info.st_size > maxBytes) outcome = ReadOutcome::TooLarge;
    if (outcome == ReadOutcome::Ok) {
        out.modified = info.st_mtim.tv_sec;
        out.body.resize(static_cast<size_t>(info.st_size));
        size_t have = 0;
        // A file that grows while read is cut at its size when opened.
        while (have < out.body.size()) {
            ssize_t n = ::read(fd, out.body.data() + have, out.body.size() - have);
            // A read interrupted by a signal is tried again. This test must precede the next one,
            // which would take the same negative result for a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += static_cast<size_t>(n);
        }
        // Fewer bytes than announced means a read error or a file that shrank, so a partial body
        // is not passed off as the whole.
        if (have != out.body.size()) outcome = ReadOutcome::Unreadable;
    }
    ::close(fd);
    return outcome;
}

std::string ContentTypeOf(const fs::path& file) {
    std::string ext = file.extension().string();
    // Lowercasing makes ".PNG" match ".png". The parameter is unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".json") return "application/json";
    if (ext == ".txt" || ext == ".csv") return "text/plain; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".ogg") return "audio/ogg";
    if (ext == ".wav") return "audio/wav";
    return "application/octet-stream";
}

// A strong validator from the bytes alone, so every server holding the same
// folder answers the same tag.
std::string EntityTag(const std::string& body) {
    std::uint64_t hash = 14695981039346656037ull;
    // Unsigned arithmetic wraps around, which the hash relies on. The order of XOR and
    // multiplication is part of the result: changing it changes each tag, and caches would fetch
    // everything again.
    for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
    char text[40];
    // The quotes are part of the tag, as HTTP wants. The size follows the hash in hex, so a
    // 255-byte body ends in -ff. At most 35 characters and the NUL are written, within the 40.
    std::snprintf(text, sizeof text, "\"%016llx-%zx\"", static_cast<unsigned long long>(hash), body.size());
    return text;
}

std::string HttpDate(std::time_t when) {
    // gmtime_r fills a local struct, where plain gmtime would share one between the worker
    // threads. Time 0 comes out as "Thu, 01 Jan 1970 00:00:00 GMT".
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

std::optional<std::time_t> ParseHttpDate(const std::string& text) {
    std::tm parts{};
    // Reads just the form HttpDate writes. Anything else, including text left over after GMT,
    // gives nullopt, and Serve then sends the full file.
    const char* end = ::strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (!end || *end != '\0') return std::nullopt;
    // timegm takes the parts as UTC; mktime would shift them by the machine's time zone.
    return ::timegm(&parts);
}

// If-None-Match: "*" or a list of tags; a weak tag ("W/...") matches by its text.
bool TagListMatches(const std::string& header, const std::string& tag) {
    // Walks the header comma by comma, which works because the tags from EntityTag hold no comma.
    // For the header W/"a-1", "b-2" the items compared are "a-1" and "b-2", quotes included.
    size_t pos = 0;
    while (pos < header.size()) {
        size_t comma = header.find(',', pos);
        if (comma == std::string::npos) comma = header.size();
        std::string item = header.substr(pos, comma - pos);
        size_t first = item.find_first_not_of(" \t");
        size_t last = item.find_last_not_of(" \t");
        // A blank item, as between two commas, becomes an empty string that matches no tag.
        // Without the check substr would throw on the npos position.
        item = first == std::string::npos ? std::string() : item.substr(first, last - first + 1);
        if (item.rfind("W/", 0) == 0) item.erase(0, 2);
        if (item == "*" || item == tag) return true;
        pos = comma + 1;
    }
    return false;
}

// The "file" field of a URL-encoded body or query, or of a multipart form.
std::optional<std::string> FileField(const httplib::Request& request) {
    // The parameters cover both the query and a URL-encoded body, so they win over a multipart
    // field of the same name.
    if (request.has_param("file")) return request.get_param_value("file");
    if (request.has_file("file")) return request.get_file_value("file").content;
    return std::nullopt;
}

int Serve(const Options& options) {
    std::error_code ec;
    // Resolved once at the start: Confine compares resolved paths with this one as text, so it
    // must be absolute and free of links itself.
    fs::path root = fs::canonical(options.root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        std::cerr << "not a folder: " << options.root << "\n";
        return 1;
    }

    httplib::Server server;
    server.set_tcp_nodelay(true);
    // The limit is for request bodies, which carry little more than a file name; answers are
    // bounded by maxFileBytes instead.
    server.set_payload_max_length(64 * 1024);
    // A proxy in front keeps its connections open for many requests.
    server.set_keep_alive_max_count(1000);
    if (options.workers > 0) {
        int workers = options.workers;
        // The server calls this later and takes ownership of the pool, so the count is captured by
        // value rather than by a reference to a local.
        server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    }
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::string file = FileField(request).value_or("-");
        // Control characters become "?", so a line break in the requested name cannot split the
        // one log line per request.
        for (char& c : file)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        std::fprintf(stderr, "%s %s file=%s status=%d bytes=%zu\n", request.method.c_str(), request.path.c_str(),
                     file.c_str(), response.status, response.body.size());
        std::fflush(stderr);
    });

    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("frostrun game-data server\n", "text/plain");
    });

    // Runs on several worker threads at once. It captures options and root by reference, which
    // holds because Serve stays in the listen call while requests are answered, and it only reads
    // them.
    auto answerFile = [&](const httplib::Request& request, httplib::Response& response) {
        // The wait keeps its worker thread busy, so slow answers also use up the pool.
        if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
        std::optional<std::string> field = FileField(request);
        if (!field) {
            response.status = 400;
            response.set_content("missing form field \"file\"\n", "text/plain");
            return;
        }
        // Both test modes come after the field check, so a request without "file" still gets 400,
        // but the named file is not looked up. With both switched on, the endless body wins.
        if (options.bEndless) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](size_t, httplib::DataSink& sink) {
                                                      static const std::string block(16384, 'x');
                                                      // Each call sends another 16384 bytes and never
                                                      // marks the end, so the answer stops only when the
                                                      // connection does.
                                                      return sink.write(block.data(), block.size());
                                                  });
            return;
        }
        if (options.bGarbage) {
            // The generator is local to the request, so threads share no random state.
            std::random_device seed;
            std::mt19937 random(seed());
            std::string bytes(4096, '\0');
            for (char& c : bytes) c = static_cast<char>(random() & 0xff);
            response.set_content(bytes, "application/octet-stream");
            return;
        }
        // The route's group allows just "retail" or "dev", so the request cannot name another base
        // folder.
        fs::path base = root / request.matches[1].str();
        int status = 404;
        std::optional<fs::path> file = Confine(base, *field, status);
        if (!file) {
            response.status = status;
            response.set_content(status == 404 ? "no such file\n" : "forbidden\n", "text/plain");
            return;
        }
        ServedFile served;
        switch (ReadLimited(*file, options.maxFileBytes, served)) {
        case ReadOutcome::Ok: break;
        case ReadOutcome::Missing:
            response.status = 404;
            response.set_content("no such file\n", "text/plain");
            return;
        case ReadOutcome::TooLarge:
            response.status = 500;
            response.set_content("file larger than the server's limit\n", "text/plain");
            return;
        case ReadOutcome::Unreadable:
            response.status = 500;
            response.set_content("cannot read file\n", "text/plain");
            return;
        }
        std::string tag = EntityTag(served.body);
        // Set before the 304 decision, so both the full answer and the 304 carry the validators.
        response.set_header("ETag", tag);
        response.set_header("Last-Modified", HttpDate(served.modified));
        // Caches may keep the answer but must ask again each time: a designer's
        // new data shows at once, and an unchanged file costs a 304.
        response.set_header("Cache-Control", "no-cache");
        bool bNotModified = false;
        // A tag list takes precedence: when it is there and does not match, the date is not looked
        // at and the file is sent, even if its time is unchanged.
        if (request.has_header("If-None-Match")) {
            bNotModified = TagListMatches(request.get_header_value("If-None-Match"), tag);
        } else if (request.has_header("If-Modified-Since")) {
            std::optional<std::time_t> since = ParseHttpDate(request.get_header_value("If-Modified-Since"));
            // A client that sends back our Last-Modified value gets equality and thus a 304. An
            // unreadable date counts as no condition.
            bNotModified = since && served.modified <= *since;
        }
        if (bNotModified) {
            // A cache refreshes its stored headers from a 304: the length must stay the file's.
            response.status = 304;
            response.set_header("Content-Length", std::to_string(served.body.size()));
            return;
        }
        response.set_content(served.body, ContentTypeOf(*file));
    };
    // Any prefix may come before the last two parts: "/retail/getdata.php" and
    // "/a/b/dev/getdata.php" both match. The captured group is what answerFile reads as
    // matches[1].
    const char* DATA_PATH = R"(.*/(retail|dev)/getdata\.php)";
    server.Post(DATA_PATH, answerFile);
    server.Get(DATA_PATH, answerFile);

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
    // Printed only once the port is bound, so with --port 0 it shows the number really chosen. The
    // flush matters when stdout is a pipe, where the line would otherwise wait in the buffer.
    std::printf("listening on %d\n", port);
    std::fflush(stdout);
    // Blocks until the server stops.
    return server.listen_after_bind() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << USAGE;
        return 2;
    }
    // Help and version come before the check for root and port, so they work alone. Exit codes: 0
    // for success, 1 for a failed run, 2 for wrong usage.
    if (options.bHelp) {
        std::cout << USAGE;
        return 0;
    }
    if (options.bVersion) {
        std::cout << "frostrun_gamedata_server " << Frostrun::VERSION << "\n";
        return 0;
    }
    if (!options.manifestDir.empty()) return MakeManifest(options);
    if (options.root.empty() || options.port < 0) {
        std::cerr << USAGE;
        return 2;
    }
    return Serve(options);
}
