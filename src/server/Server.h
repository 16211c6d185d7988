// VelmoraServer::Server: the game-data server client. Fetches single files and
// the manifest by a form POST, keeps downloads and the manifest they belong to
// in the cache folder "gamedata/" of the data folder, compares manifests, and
// probes whether the internet is reachable. Owned by AppMain (mServerMan);
// its routines are started or awaited by AppMain's data-load chain.
//
//   StartRoutine(mServerMan->GetServerFile("gamedata/", "manifest.json", onText, onNone));
//   co_await mServerMan->GetServerFile(folder, entryName, nullptr, nullptr); // inside a routine
//
// A routine returned here refers to the Server: it must not outlive it (AppMain
// owns both the client and the routines, which stop before it is freed).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routines/Routine.h"
#include "platform/HttpClient.h"
#include "server/Manifest.h"

namespace Frostrun::Platform { class DataFolder; }

namespace VelmoraServer {

class Server {
public:
    // Development builds talk to frostrun_gamedata_server on loopback, port 8642.
    static constexpr const char* DEFAULT_SERVER_BASE_URL = "http://127.0.0.1:8642/";
    static constexpr const char* SERVER_BASE_RETAIL = "retail/";
    static constexpr const char* SERVER_BASE_DEV = "dev/";
    static constexpr const char* SERVER_GETDATA_PHP = "getdata.php";
    static constexpr const char* SERVER_GAMEDATA_BASE_URL = "gamedata/";
    static constexpr const char* SERVER_LEVELFOLDER_BASE_URL = "gamedata/levels/";
    static constexpr const char* FIELD_FILESUBPATH = "file";
    static constexpr const char* UPDATE_MESSAGE_FILE = "UpdateMessage";
    static constexpr const char* JSON_EXT = ".json";
    static constexpr const char* MANIFEST_FILE = "manifest.json";

    using ServerCallback = std::function<void(const std::string& text, bool bIsCached)>;
    using DefaultCallback = std::function<void()>;
    using InternetCallback = std::function<void(bool bOnline)>;
    // The answer's bytes as sent (an encoded picture); decoding is the caller's.
    using TextureCallback = std::function<void(const std::string& imageBytes)>;

    // Creates "gamedata/" and "gamedata/levels/" under the root, then reads the
    // cached manifest. An empty probe address means the server base address.
    Server(Frostrun::Platform::DataFolder& root, Frostrun::Platform::HttpClient& http,
           std::string serverBaseUrl = DEFAULT_SERVER_BASE_URL, std::string probeUrl = {});
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // ---- settings ----
    // A missing final "/" is added.
    void SetServerBaseUrl(std::string url);
    const std::string& ServerBaseUrl() const { return mServerBaseUrl; } // SERVER_BASE_URL
    // Empty means the server base address.
    void SetProbeUrl(std::string url) { mProbeUrl = std::move(url); }
    const std::string& ProbeUrl() const { return mProbeUrl.empty() ? mServerBaseUrl : mProbeUrl; }
    // Base + "dev/" or "retail/" + "getdata.php".
    std::string RequestUrl() const;

    // ---- routines ----
    // A plain request to the probe address; callback(true) when it finished without error.
    Engine::Routine HasInternet(InternetCallback callback);
    // Delivers one data file: downloaded (and cached), else the cached copy, else
    // defaultCallback. When no request is needed the callback runs before the
    // call that starts the routine returns. Either callback may be empty.
    Engine::Routine GetServerFile(std::string folder, std::string filename, ServerCallback serverCallback,
                                  DefaultCallback defaultCallback);
    // Requests filepath the same way; nothing is cached.
    Engine::Routine GetTexture(std::string filepath, TextureCallback callback, DefaultCallback defaultCallback);

    // ---- cache ----
    // The cached file's text, or "" when UseServerData is off, the file is
    // missing or unreadable, or the path would leave "gamedata/".
    std::string LoadJSONFileFromDisk(std::string_view folder, std::string_view filename) const;
    // Atomic replace. False (and a warning) when the path would leave "gamedata/" or the write failed.
    bool WriteJSONFileToFolder(std::string_view folder, std::string_view filename, std::string_view text);
    void LoadManifestFromDisk();
    void UpdateServerManifest(std::string_view jsonText);
    bool ShouldUpdateFile(std::string_view folder, std::string_view filename) const;
    // Both manifests are the caller's and start empty.
    void DiffDiskAndServerManifest(Manifest& diffManifestItems, Manifest& removeManifestItems) const;
    // Deletes each entry's cached file by its path ("Deleting " + path); paths
    // outside "gamedata/" are skipped with a warning.
    void DeleteCachedFiles(const Manifest& removeFileList);
    // Every file under "gamedata/" and its subfolders; the folders stay.
    void DeleteCache();

    // ---- properties ----
    bool IsOnline() const { return mbIsOnline; }
    void SetIsOnline(bool bOnline) { mbIsOnline = bOnline; }
    const Manifest* DiskManifest() const { return mDiskManifest ? &*mDiskManifest : nullptr; }
    const Manifest* ServerManifest() const { return mServerManifest ? &*mServerManifest : nullptr; }
    bool UseServerData() const { return mbUseServerData; }
    void SetUseServerData(bool bOn) { mbUseServerData = bOn; }
    bool DevMode() const { return mbDevServer; }
    // Switching the mode empties the cache first: dev and retail files never mix.
    void SetDevMode(bool bOn);

private:
    // Waits until the request is done, moving the client on once per frame.
    Engine::Routine WaitFor(Frostrun::Platform::HttpRequestPtr request);
    void DeliverCachedOrDefault(const std::string& path, const ServerCallback& serverCallback,
                                const DefaultCallback& defaultCallback) const;

    Frostrun::Platform::DataFolder& mRoot;      // the cache root; outlives the client
    Frostrun::Platform::HttpClient& mHttp;      // outlives the client
    std::string mServerBaseUrl;                  // ends with "/"
    std::string mProbeUrl;                       // empty means mServerBaseUrl
    std::optional<Manifest> mDiskManifest;       // none until one is read
    std::optional<Manifest> mServerManifest;     // none until one arrives
    bool mbUseServerData = true;
    bool mbDevServer = false;
    bool mbIsOnline = false;                     // result of the last probe
};

} // namespace VelmoraServer
