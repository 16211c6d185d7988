/*
 * Decides for a data file whether the cached copy will do or a form POST is needed, then hands the
 * text to the caller's callback. The manifest read at construction describes the disk and the one
 * given to UpdateServerManifest describes the server; comparing their versions drives both single
 * downloads and the bulk diff. Routines suspend in WaitFor until their request is done. A folder
 * and name become a cache path only through CachePath::Join, and a failed file download falls back
 * to the cache, then to the default callback.
 */
#include "server/Server.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "platform/DataFolder.h"
#include "server/CachePath.h"

namespace VelmoraServer {

namespace {

// The server answers " " for a file it has nothing for.
bool IsNoAnswer(const std::string& text) {
    return text.empty() || text == " ";
}

// A parse that yields no value passes null on, so the result is an empty Manifest, not an absent
// one.
Manifest ParseManifest(std::string_view jsonText) {
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(jsonText, Engine::JsonEscapes::AsWritten);
    return Manifest(parsed.value ? &*parsed.value : nullptr);
}

} // namespace

Server::Server(Frostrun::Platform::DataFolder& root, Frostrun::Platform::HttpClient& http, std::string serverBaseUrl,
               std::string probeUrl)
    : mRoot(root), mHttp(http), mProbeUrl(std::move(probeUrl)) {
    SetServerBaseUrl(std::move(serverBaseUrl));
    if (!mRoot.CreateFolder("gamedata") || !mRoot.CreateFolder("gamedata/levels"))
        Engine::Log::Warning("Server could not create the cache folders: " + mRoot.LastError());
    // Without a cached manifest mDiskManifest stays empty, and ShouldUpdateFile then answers true
    // for every file.
    LoadManifestFromDisk();
}

void Server::SetServerBaseUrl(std::string url) {
    // The empty test comes first because back() on an empty string is undefined; an empty address
    // becomes "/".
    if (url.empty() || url.back() != '/') url += '/';
    mServerBaseUrl = std::move(url);
}

std::string Server::RequestUrl() const {
    return mServerBaseUrl + (mbDevServer ? SERVER_BASE_DEV : SERVER_BASE_RETAIL) + SERVER_GETDATA_PHP;
}

void Server::SetDevMode(bool bOn) {
    // Setting the mode that is already on must not empty the cache.
    if (bOn == mbDevServer) return;
    DeleteCache();
    mbDevServer = bOn;
}

// ---- routines ----------------------------------------------------------------

Engine::Routine Server::WaitFor(Frostrun::Platform::HttpRequestPtr request) {
    // The test comes before the first wait, so a request that is already done costs no frame.
    while (!request->IsDone()) {
        co_await Engine::NextFrame();
        mHttp.Poll();
    }
}

Engine::Routine Server::HasInternet(InternetCallback callback) {
    Frostrun::Platform::HttpRequestPtr request = mHttp.Get(ProbeUrl());
    co_await WaitFor(request);
    if (callback) callback(request->Succeeded());
}

// The strings and callbacks are taken by value because the routine's frame must own them across
// co_await; references to the caller's temporaries could dangle by the time it resumes.
Engine::Routine Server::GetServerFile(std::string folder, std::string filename, ServerCallback serverCallback,
                                      DefaultCallback defaultCallback) {
    std::optional<std::string> path = CachePath::Join(folder, filename);
    if (!path) {
        Engine::Log::Warning("GetServerFile refused a file outside gamedata/: \"" + CachePath::Printable(folder) +
                             "\" + \"" + CachePath::Printable(filename) + "\"");
        if (defaultCallback) defaultCallback();
        co_return;
    }
    if (!ShouldUpdateFile(folder, filename)) {
        DeliverCachedOrDefault(*path, serverCallback, defaultCallback);
        co_return;
    }

    Frostrun::Platform::HttpRequestPtr request = mHttp.PostForm(RequestUrl(), {{FIELD_FILESUBPATH, *path}});
    co_await WaitFor(request);

    // A failed request, an empty or " " answer, and server data being switched off all fall
    // through to DeliverCachedOrDefault. With the switch off that call goes straight to
    // defaultCallback, so the downloaded body is dropped.
    if (!request->Succeeded()) {
        Engine::Log::Warning("GetServerFile download failed: " + *path + " (" + request->Error() + ")");
    } else if (IsNoAnswer(request->Body())) {
        Engine::Log::Warning("GetServerFile got no answer for: " + *path);
    } else if (mbUseServerData) {
        const std::string& text = request->Body();
        // The result is not checked: a failed write is logged there, and the caller still gets the
        // downloaded text.
        WriteJSONFileToFolder(folder, filename, text);
        if (serverCallback) serverCallback(text, false);
        co_return;
    }
    DeliverCachedOrDefault(*path, serverCallback, defaultCallback);
}

// The path is sent as given, with no CachePath::Join, because nothing is read or written on disk
// here.
Engine::Routine Server::GetTexture(std::string filepath, TextureCallback callback, DefaultCallback defaultCallback) {
    Frostrun::Platform::HttpRequestPtr request = mHttp.PostForm(RequestUrl(), {{FIELD_FILESUBPATH, filepath}});
    co_await WaitFor(request);
    if (request->Succeeded()) {
        if (callback) callback(request->Body());
        co_return;
    }
    Engine::Log::Warning("GetTexture download failed: " + CachePath::Printable(filepath) + " (" + request->Error() + ")");
    if (defaultCallback) defaultCallback();
}

// A cached copy that can be read counts as delivered even when serverCallback is empty, so
// defaultCallback does not run as well. A file that exists but cannot be read ends in
// defaultCallback, like a missing one.
void Server::DeliverCachedOrDefault(const std::string& path, const ServerCallback& serverCallback,
                                    const DefaultCallback& defaultCallback) const {
    if (mbUseServerData && mRoot.Exists(path)) {
        std::optional<std::string> cached = mRoot.ReadText(path);
        if (cached) {
            if (serverCallback) serverCallback(*cached, true);
            return;
        }
        Engine::Log::Warning("GetServerFile could not read the cached file: " + path);
    }
    if (defaultCallback) defaultCallback();
}

// ---- cache -------------------------------------------------------------------

std::string Server::LoadJSONFileFromDisk(std::string_view folder, std::string_view filename) const {
    if (!mbUseServerData) return {};
    std::optional<std::string> path = CachePath::Join(folder, filename);
    if (!path) {
        Engine::Log::Warning("LoadJSONFileFromDisk refused a file outside gamedata/: \"" +
                             CachePath::Printable(folder) + "\" + \"" + CachePath::Printable(filename) + "\"");
        return {};
    }
    // A failed read becomes "", so callers cannot tell it from an empty file.
    return mRoot.ReadText(*path).value_or(std::string());
}

bool Server::WriteJSONFileToFolder(std::string_view folder, std::string_view filename, std::string_view text) {
    std::optional<std::string> path = CachePath::Join(folder, filename);
    if (!path) {
        Engine::Log::Warning("WriteJSONFileToFolder refused a file outside gamedata/: \"" +
                             CachePath::Printable(folder) + "\" + \"" + CachePath::Printable(filename) + "\"");
        return false;
    }
    if (!mRoot.WriteAtomic(*path, text)) {
        Engine::Log::Warning("WriteJSONFileToFolder could not write " + *path + ": " + mRoot.LastError());
        return false;
    }
    return true;
}

void Server::LoadManifestFromDisk() {
    std::string text = LoadJSONFileFromDisk(SERVER_GAMEDATA_BASE_URL, MANIFEST_FILE);
    // Empty text leaves mDiskManifest as it was, so a manifest read earlier survives a failed
    // reload.
    if (!text.empty()) mDiskManifest = ParseManifest(text);
}

// Replaces the whole server manifest. GetServerFile does not call this when it fetches the
// manifest, so the caller must pass the text on.
void Server::UpdateServerManifest(std::string_view jsonText) {
    mServerManifest = ParseManifest(jsonText);
}

// Doubt about the cached copy means download; doubt about the server's side means keep what is
// there. Versions are tested for difference, not order: 3 on disk and 2 on the server also asks
// for a download.
bool Server::ShouldUpdateFile(std::string_view folder, std::string_view filename) const {
    if (!mDiskManifest) return true;
    const ManifestEntry* cached = mDiskManifest->Find(filename);
    if (!cached) return true;
    std::optional<std::string> path = CachePath::Join(folder, filename);
    // The manifest can list a file that is gone: DeleteCache empties the folder but leaves
    // mDiskManifest in memory.
    if (!path || !mRoot.Exists(*path)) return true;
    if (!mServerManifest) return false;
    const ManifestEntry* latest = mServerManifest->Find(filename);
    if (!latest) return false;
    return cached->mVersion != latest->mVersion;
}

// With a:1, b:1, c:1 on disk and a:1, b:2, d:1 on the server, the first loop puts b:2 in the diff
// and c:1 in the removals, and the second adds d:1 to the diff; a is in neither.
void Server::DiffDiskAndServerManifest(Manifest& diffManifestItems, Manifest& removeManifestItems) const {
    // With no server manifest there is nothing to compare against, so no file is listed for
    // download or removal.
    if (mDiskManifest && !mServerManifest) return;
    if (!mDiskManifest && !mServerManifest) {
        Engine::Log::Warning("Warning: We don't have a disk manifest or new server manifest.");
        return;
    }
    if (!mDiskManifest) {
        for (const Manifest::Row& row : mServerManifest->Table()) diffManifestItems.AddEntry(row.first, row.second);
        return;
    }
    for (const Manifest::Row& row : mDiskManifest->Table()) {
        if (const ManifestEntry* latest = mServerManifest->Find(row.first)) {
            // The server's entry is stored, not the disk's, so the diff carries the new version
            // and path.
            if (latest->mVersion != row.second.mVersion) diffManifestItems.AddEntry(latest->mFileName, *latest);
        } else {
            removeManifestItems.AddEntry(row.first, row.second);
        }
    }
    // The first loop walks only files known on disk, so files new on the server need this second
    // pass.
    for (const Manifest::Row& row : mServerManifest->Table()) {
        if (!mDiskManifest->Find(row.first)) diffManifestItems.AddEntry(row.first, row.second);
    }
}

void Server::DeleteCachedFiles(const Manifest& removeFileList) {
    for (const Manifest::Row& row : removeFileList.Table()) {
        const std::string& path = row.second.mPath;
        // This path comes straight from the manifest entry and not from CachePath::Join, so it has
        // to be checked before the delete.
        if (!CachePath::IsSafePath(path)) {
            Engine::Log::Warning("DeleteCachedFiles skipped a path outside gamedata/: " + row.first + " -> \"" +
                                 CachePath::Printable(path) + "\"");
            continue;
        }
        if (!mRoot.Exists(path)) continue;
        Engine::Log::Info("Deleting " + path);
        if (!mRoot.Delete(path)) Engine::Log::Warning("DeleteCachedFiles could not delete " + path + ": " + mRoot.LastError());
    }
}

void Server::DeleteCache() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path cache = fs::path(mRoot.Root()) / "gamedata";
    // Files are collected first and removed afterwards, because deleting entries during a
    // directory walk can change what the iterator visits.
    std::vector<fs::path> files;
    // Symbolic links are removed as links, never followed: nothing outside the cache is touched.
    for (auto it = fs::recursive_directory_iterator(cache, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // is_directory follows links, so a link to a folder needs the is_symlink test to get on
        // the list; real folders stay off it.
        if (!it->is_directory(ec) || it->is_symlink(ec)) files.push_back(it->path());
    }
    for (const fs::path& file : files) {
        fs::remove(file, ec);
        if (ec) Engine::Log::Warning("DeleteCache could not delete " + file.string() + ": " + ec.message());
    }
}

} // namespace VelmoraServer
