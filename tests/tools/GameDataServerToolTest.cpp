// The game-data server tool as a web host sees it: both form encodings, the
// cache validators and 304s, the file-size limit, the worker count and its flags.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FrostrunVersion.h"
#include "engine/resources/Json.h"
#include "platform/TempFolder.h"
#include "server/GameDataServerProcess.h"
#include "integration/HeadlessGame.h"

namespace {

using ToolRun = FrostrunTest::RunResult;

// Runs the tool to completion and returns its exit status along with standard output and error in
// one string.
ToolRun RunTool(const std::string& arguments) {
    return FrostrunTest::RunCommand(std::string(FROSTRUN_GAMEDATA_SERVER) + " " + arguments + " 2>&1");
}

// Sets a file's modification time to a whole second since the Unix epoch.
void SetModified(const std::string& path, time_t seconds) {
    // The first entry is the access time and the second the modification time. Zero nanoseconds
    // keep the value exact in HTTP dates, which have whole seconds.
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// One request on its own connection, the answer read to the end exactly as sent:
// a 304 must carry no body whatever its Content-Length says, which the HTTP
// client library in the tests does not know.
struct WireAnswer {
    // Stays 0 when connecting, sending or parsing fails, so a failed exchange cannot match an
    // expected status.
    int status = 0;
    std::map<std::string, std::string> headers; // names lower-cased
    std::string body;                           // every byte after the header block
};

// Builds the request by hand and reads until the server closes the connection, which the
// Connection: close header asks for. The end of the body is thus found without trusting
// Content-Length.
WireAnswer Exchange(int port, const std::string& file, const httplib::Headers& extra) {
    WireAnswer answer;
    // The form is encoded before the header is built because Content-Length must count the escaped
    // bytes.
    std::string form = httplib::detail::params_to_query_str({{"file", file}});
    std::string request = "POST /retail/getdata.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(form.size()) + "\r\n";
    for (const auto& [name, value] : extra) request += name + ": " + value + "\r\n";
    request += "\r\n" + form;

    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Without a limit, a server that keeps the connection open would hang the test. After ten
    // seconds without data recv fails, the loop ends and whatever arrived is parsed.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string raw;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) raw.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos || std::sscanf(raw.c_str(), "HTTP/1.1 %d", &answer.status) != 1) return answer;
    // Skips the status line. The last header's line break is the start of the blank-line marker,
    // so next equals end there and the following step leaves the loop.
    size_t line = raw.find("\r\n") + 2;
    while (line < end) {
        size_t next = raw.find("\r\n", line);
        std::string header = raw.substr(line, next - line);
        size_t colon = header.find(':');
        std::string name = header.substr(0, colon);
        // Header names are case-insensitive in HTTP, so lower-casing lets tests look them up by
        // one spelling. The unsigned char cast is needed because tolower is undefined for negative
        // values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t value = header.find_first_not_of(' ', colon + 1);
        answer.headers[name] = value == std::string::npos ? "" : header.substr(value);
        line = next + 2;
    }
    // The four skipped characters are the blank-line marker itself.
    answer.body = raw.substr(end + 4);
    return answer;
}

constexpr time_t MARCH_5_2024_060708 = 1709618828; // Tue, 05 Mar 2024 06:07:08 GMT
const std::string DATA_PATH = "/retail/getdata.php";

class DataServerTool : public ::testing::Test {
protected:
    // Each test calls this first, since the port is known only after the server has started. The
    // folders are made beforehand so the served tree exists at startup; flags are passed on to the
    // server.
    void StartServer(const std::vector<std::string>& flags = {}) {
        std::filesystem::create_directories(root / "retail/gamedata/levels");
        ASSERT_TRUE(server.Start(root.Path(), flags));
    }
    // Returns a new client each time, so requests share no connection and can be made from several
    // threads at once.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", server.Port());
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        return client;
    }
    httplib::Result PostUrlEncoded(const std::string& file, const httplib::Headers& headers = {}) {
        return Client().Post(DATA_PATH, headers, httplib::Params{{"file", file}});
    }
    // The two empty strings are the file name and content type, making this an ordinary form field
    // rather than an upload.
    httplib::Result PostMultipart(const std::string& file) {
        return Client().Post(DATA_PATH, httplib::MultipartFormDataItems{{"file", file, "", ""}});
    }

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the folder outlives the process that reads it.
    FrostrunTest::TempFolder root;
    FrostrunTest::GameDataServerProcess server;
};

} // namespace

TEST_F(DataServerTool, BothFormEncodingsAndTheQueryAnswerTheSameBytes) {
    StartServer();
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
    };
    // The binary case passes its length of 6 explicitly, because building the string from the
    // literal alone would stop at the NUL after the first letter. The name with a space, ampersand
    // and equals sign would split into other fields if it were not escaped.
    const Case cases[] = {
        {"manifest", "gamedata/manifest.json", "[{\"fileName\":\"a.json\"}]\n"},
        {"bytes with NUL and high bits", "gamedata/blob.bin", std::string("a\0b\xff\x80z", 6)},
        {"name needing escapes", "gamedata/levels/a b&c=d.json", "{\"level\":1}"},
        {"empty file", "gamedata/empty.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.WriteRaw("retail/" + c.file, c.bytes);
        httplib::Result encoded = PostUrlEncoded(c.file);
        httplib::Result multipart = PostMultipart(c.file);
        httplib::Result query = Client().Get(DATA_PATH + "?" + httplib::detail::params_to_query_str({{"file", c.file}}));
        for (const httplib::Result* result : {&encoded, &multipart, &query}) {
            ASSERT_TRUE(*result);
            EXPECT_EQ((*result)->status, 200);
            EXPECT_EQ((*result)->body, c.bytes);
        }
        // Equal tags across the three request forms mean a cache can reuse an answer however the
        // file was asked for.
        EXPECT_EQ(multipart->get_header_value("ETag"), encoded->get_header_value("ETag"));
        EXPECT_EQ(query->get_header_value("ETag"), encoded->get_header_value("ETag"));
    }
    // A multipart form without the field is still a missing field.
    httplib::Result other = Client().Post(DATA_PATH, httplib::MultipartFormDataItems{{"name", "x", "", ""}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 400);
}

TEST_F(DataServerTool, AnswersCarryTypeLengthTagAndDate) {
    StartServer();
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        std::string type;
    };
    // The upper-case row shows that the extension is matched without regard to case; names with no
    // extension or an unlisted one fall back to the generic binary type.
    const Case cases[] = {
        {"json", "gamedata/characters.json", "[1,2,3]", "application/json"},
        {"upper-case extension", "gamedata/LEVEL.JSON", "{}", "application/json"},
        {"text", "gamedata/notes.txt", "snow", "text/plain; charset=utf-8"},
        {"no extension", "gamedata/README", "read me", "application/octet-stream"},
        {"other extension", "gamedata/pack.bin", "\x01\x02", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.WriteRaw("retail/" + c.file, c.bytes);
        // Must follow the write, which would otherwise set the modification time to now and break
        // the fixed Last-Modified value.
        SetModified(root / ("retail/" + c.file), MARCH_5_2024_060708);
        httplib::Result answer = PostUrlEncoded(c.file);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(answer->get_header_value("Content-Length"), std::to_string(c.bytes.size()));
        EXPECT_EQ(answer->get_header_value("Last-Modified"), "Tue, 05 Mar 2024 06:07:08 GMT");
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache");
        std::string tag = answer->get_header_value("ETag");
        // Two quotes and at least one character between them.
        ASSERT_GE(tag.size(), 3u);
        EXPECT_EQ(tag.front(), '"');
        EXPECT_EQ(tag.back(), '"');
    }
    // The tag follows the bytes, not the name or the time.
    root.WriteRaw("retail/gamedata/one.json", "same");
    root.WriteRaw("retail/gamedata/two.json", "same");
    // Same length as the other two but with a different last letter, so a tag built from the size
    // alone would fail here.
    root.WriteRaw("retail/gamedata/three.json", "samf");
    std::string one = PostUrlEncoded("gamedata/one.json")->get_header_value("ETag");
    EXPECT_EQ(PostUrlEncoded("gamedata/two.json")->get_header_value("ETag"), one);
    EXPECT_NE(PostUrlEncoded("gamedata/three.json")->get_header_value("ETag"), one);
}

TEST_F(DataServerTool, ConditionalRequestsAnswerNotModified) {
    StartServer();
    const std::string file = "gamedata/manifest.json";
    root.WriteRaw("retail/" + file, "[\"manifest\"]");
    SetModified(root / ("retail/" + file), MARCH_5_2024_060708);
    httplib::Result first = PostUrlEncoded(file);
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    const std::string date = first->get_header_value("Last-Modified");
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    // The date rows sit around the file's time of 06:07:08: the same second or later gives 304,
    // while 06:07:07, one second earlier, gives 200. An unreadable date is ignored, and in the
    // last row the tag fails to match, so the matching date is not considered.
    const Case cases[] = {
        {"same tag", {{"If-None-Match", tag}}, 304},
        {"same tag, weak", {{"If-None-Match", "W/" + tag}}, 304},
        {"tag in a list", {{"If-None-Match", "\"old\", " + tag + " ,\"other\""}}, 304},
        {"any tag", {{"If-None-Match", "*"}}, 304},
        {"other tag", {{"If-None-Match", "\"0000000000000000-c\""}}, 200},
        {"same date", {{"If-Modified-Since", date}}, 304},
        {"later date", {{"If-Modified-Since", "Wed, 06 Mar 2024 00:00:00 GMT"}}, 304},
        {"earlier date", {{"If-Modified-Since", "Tue, 05 Mar 2024 06:07:07 GMT"}}, 200},
        {"unreadable date", {{"If-Modified-Since", "yesterday"}}, 200},
        {"tag decides over date", {{"If-None-Match", "\"other\""}, {"If-Modified-Since", date}}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses the raw exchange because a 304 here names a length but sends no body.
        WireAnswer answer = Exchange(server.Port(), file, c.headers);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.headers["etag"], tag);
        EXPECT_EQ(answer.headers["last-modified"], date);
        // A cache keeps the stored length: a 304 names the file's, never 0.
        EXPECT_EQ(answer.headers["content-length"], std::to_string(first->body.size()));
        EXPECT_EQ(answer.body, c.status == 200 ? first->body : "");
    }
    // New bytes under the same name: the old tag no longer matches.
    root.WriteRaw("retail/" + file, "[\"manifest 2\"]");
    // The old tag is sent again after the rewrite, so the answer must be a full 200 with the new
    // bytes and a new tag.
    WireAnswer changed = Exchange(server.Port(), file, {{"If-None-Match", tag}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "[\"manifest 2\"]");
    EXPECT_NE(changed.headers["etag"], tag);
}

TEST_F(DataServerTool, FilesOverTheSizeLimitAreNotServed) {
    // The limit is inclusive: 10 bytes are served and 11 are refused with a 500.
    StartServer({"--max-file-bytes", "10"});
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"under the limit", "123456789", 200},
        {"at the limit", "1234567890", 200},
        {"one byte over", "12345678901", 500},
        {"far over", std::string(1 << 20, 'x'), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so the size is also checked anew for each request
        // and not remembered from an earlier one.
        root.WriteRaw("retail/gamedata/sized.json", c.bytes);
        httplib::Result answer = PostUrlEncoded("gamedata/sized.json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // Compares two truth values: a served file must match byte for byte, and a refused one
        // must not carry the file's contents.
        EXPECT_EQ(answer->body == c.bytes, c.status == 200);
    }
}

TEST_F(DataServerTool, WorkersAnswerAtOnceUpToTheirNumber) {
    // An endless answer holds its worker for as long as the client reads.
    StartServer({"--workers", "3", "--endless"});
    root.WriteRaw("retail/gamedata/a.json", "a");
    std::atomic<bool> bStop{false};
    std::atomic<int> streaming{0};
    // Occupies one worker until bStop is set. The receiver runs for each chunk, so bCounted makes
    // a stream count once, and returning false cancels the download.
    auto hold = [&] {
        bool bCounted = false;
        Client().Get(DATA_PATH + "?file=gamedata/a.json", [&](const char*, size_t) {
            if (!bCounted) ++streaming;
            bCounted = true;
            return !bStop.load();
        });
    };
    auto waitForStreams = [&](int count) {
        // Polls for up to 1000 times 10 ms, about ten seconds, and then requires the exact count.
        // Waiting for the first chunk proves that a worker really has the request, which starting
        // the thread does not.
        for (int i = 0; i < 1000 && streaming.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(streaming.load(), count);
    };

    std::thread first(hold);
    std::thread second(hold);
    waitForStreams(2);
    httplib::Result third = Client().Get("/");
    ASSERT_TRUE(third) << "a third worker should answer while two stream";
    EXPECT_EQ(third->status, 200);

    // Takes the last of the three workers; the count must reach 3 before the next request, or that
    // request might still find one free.
    std::thread fourth(hold);
    waitForStreams(3);
    // Has a one-second read timeout instead of the usual ten, because here the timeout is the
    // expected outcome.
    httplib::Client blocked("127.0.0.1", server.Port());
    blocked.set_read_timeout(1);
    EXPECT_FALSE(blocked.Get("/")) << "every worker is busy; nothing may answer";

    // Must come before the joins: the streams end only when their receivers see the flag. The
    // request afterwards shows that the workers are free again.
    bStop = true;
    first.join();
    second.join();
    fourth.join();
    httplib::Result after = Client().Get("/");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST(DataServerToolFlags, VersionWorkersAndManifestVersion) {
    // The whole output is compared, including the newline, so any extra line on either output
    // stream fails the test.
    ToolRun version = RunTool("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("frostrun_gamedata_server ") + Frostrun::VERSION + "\n");

    struct Case {
        const char* name;
        const char* arguments;
        int status;
    };
    // Each row has one bad value and must end with exit status 2. The tool has to exit by itself,
    // since RunTool waits for it.
    const Case refused[] = {
        {"no workers", "--root /tmp --port 0 --workers 0", 2},
        {"too many workers", "--root /tmp --port 0 --workers 2000", 2},
        {"workers not a number", "--root /tmp --port 0 --workers many", 2},
        {"size limit zero", "--root /tmp --port 0 --max-file-bytes 0", 2},
        {"data version not a number", "--make-manifest /tmp --data-version x", 2},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunTool(c.arguments).status, c.status);
    }

    FrostrunTest::TempFolder folder;
    folder.WriteRaw("characters.json", "[]");
    // The folder holds a single data file, so the manifest written beside it must have exactly one
    // entry.
    ToolRun manifest = RunTool("--make-manifest " + folder.Path() + " --data-version 7");
    ASSERT_EQ(manifest.status, 0) << manifest.output;
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(folder.ReadRaw("manifest.json"));
    ASSERT_TRUE(parsed.value) << parsed.error;
    const Engine::Json& entries = *parsed.value;
    ASSERT_TRUE(entries.is_array());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["fileName"], "characters.json");
    // The number given on the command line ends up as the version of the entry.
    EXPECT_EQ(Engine::JsonReader::GetInt(entries[0], "version"), 7);
}
