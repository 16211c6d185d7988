/*
 * Keeps the game's files under one root folder on disk. The constructor fixes the root and tests
 * once whether it can be written; WriteAtomic() relies on that result later. The methods taking a
 * relative path first turn it into a full one with Resolve() and stop if that yields nothing,
 * except that List() takes an empty path as the root. Failed changes go through Fail(), which
 * stores the reason for LastError(), while reads report through their own result and leave
 * LastError() alone.
 */
#include "platform/DiskDataFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Frostrun::Platform {

namespace {

// Call this straight after the failing call, because later library calls may overwrite errno.
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes all bytes, flushes them to the disk and closes; false on any failure.
bool WriteAndSync(const std::string& path, std::string_view contents, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = ErrnoText("cannot create temporary file");
        return false;
    }
    // Empty contents skip fwrite, as an empty view may hold a null pointer; the file is still
    // created with zero length.
    bool bOk = contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    if (!bOk) error = ErrnoText("write failed");
    // fflush moves the stdio buffer to the system first; fsync can only push out what the system
    // already has.
    if (bOk && std::fflush(file) != 0) {
        error = ErrnoText("flush failed");
        bOk = false;
    }
    if (bOk && ::fsync(::fileno(file)) != 0) {
        error = ErrnoText("sync failed");
        bOk = false;
    }
    // The file is closed even after a failure, so the handle is not leaked, and the first error
    // text is kept.
    if (std::fclose(file) != 0 && bOk) {
        error = ErrnoText("close failed");
        bOk = false;
    }
    return bOk;
}

// The rename itself reaches the disk only when the folder entry is synced.
void SyncFolder(const std::string& folder) {
    // A failure here is ignored, since the rename has already taken place and the new file is
    // visible.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// "saves/slot.json" gives "saves"; a name without a slash gives ".", the working folder.
std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

DiskDataFolder::DiskDataFolder(std::string rootPath) {
    std::error_code ec;
    fs::path root = rootPath.empty() ? fs::path(".") : fs::path(rootPath);
    fs::path absolute = fs::absolute(root, ec);
    // Normalising works on the text alone, turning "/a/./b/../c/" into "/a/c/"; the loop below
    // then strips the trailing slash, so that "/" can be put between root and name.
    mRoot = (ec ? root : absolute).lexically_normal().string();
    while (mRoot.size() > 1 && mRoot.back() == '/') mRoot.pop_back();

    fs::create_directories(mRoot, ec);
    // Decides by the outcome rather than by the error of the call above.
    bool bFolder = fs::is_directory(mRoot, ec);
    // access() says yes to root on a read-only mount, so try a real file.
    bool bWritable = false;
    if (bFolder) {
        // The process id keeps two running copies from using the same probe file.
        std::string probe = mRoot + "/.write-probe-" + std::to_string(::getpid());
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            bWritable = true;
        }
    }
    mbWritable = bWritable;
    if (!mbWritable) {
        mLastError = bFolder ? "folder is read-only" : "folder cannot be created";
        Engine::Log::Error("Data folder is not writable: " + mRoot);
    }
}

bool DiskDataFolder::Fail(std::string reason) {
    mLastError = std::move(reason);
    return false;
}

bool DiskDataFolder::Exists(std::string_view relativePath) const {
    auto full = Resolve(relativePath);
    if (!full) return false;
    struct stat info;
    return ::stat(full->c_str(), &info) == 0;
}

DataFolder::ReadResult DiskDataFolder::Read(std::string_view relativePath, size_t maxBytes) const {
    ReadResult result;
    auto full = Resolve(relativePath);
    if (!full) {
        result.status = ReadStatus::InvalidPath;
        return result;
    }
    std::FILE* file = std::fopen(full->c_str(), "rb");
    if (!file) {
        // ENOTDIR means a parent in the path is a plain file, so the wanted file cannot exist and
        // counts as missing.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return result;
    }
    struct stat info;
    // Opening a folder for reading can succeed on POSIX systems, so the type is checked on the
    // open file.
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        result.status = ReadStatus::Unreadable;
        return result;
    }
    // The sign is tested before the cast, because a negative size would become a huge unsigned
    // number.
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) > maxBytes) {
        std::fclose(file);
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The size may change under us (or be unknown), so the cap is checked while reading too.
    std::string text;
    text.reserve(static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
    char chunk[16384];
    bool bTooLarge = false;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        // With a limit of 100 and 90 bytes held, 10 more still fit, but 20 more stop the read.
        if (text.size() + got > maxBytes) {
            bTooLarge = true;
            break;
        }
        text.append(chunk, got);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    bool bError = std::ferror(file) != 0;
    std::fclose(file);
    if (bTooLarge) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    if (bError) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.text = std::move(text);
    return result;
}

bool DiskDataFolder::WriteAtomic(std::string_view relativePath, std::string_view contents) {
    auto full = Resolve(relativePath);
    if (!full) return Fail("invalid path");
    if (!mbWritable) return Fail("data folder is not writable");
    std::error_code ec;
    std::string parent = ParentOf(*full);
    fs::create_directories(parent, ec);
    if (ec) return Fail("cannot create folder: " + ec.message());

    // The temporary file sits beside its target, which keeps the rename within one folder.
    std::string temporary = *full + ".tmp-" + std::to_string(::getpid());
    std::string error;
    if (!WriteAndSync(temporary, contents, error)) {
        ::unlink(temporary.c_str());
        return Fail(error);
    }
    // rename replaces an existing target in one step, so a reader finds either the old contents or
    // the new, not a mixture.
    if (std::rename(temporary.c_str(), full->c_str()) != 0) {
        // The text is taken before unlink, which could change errno.
        std::string reason = ErrnoText("rename failed");
        ::unlink(temporary.c_str());
        return Fail(reason);
    }
    SyncFolder(parent);
    return true;
}

bool DiskDataFolder::Delete(std::string_view relativePath) {
    auto full = Resolve(relativePath);
    if (!full) return Fail("invalid path");
    std::error_code ec;
    fs::remove(*full, ec);
    // Deleting something that is not there counts as success.
    if (ec && ec != std::errc::no_such_file_or_directory) return Fail("delete failed: " + ec.message());
    return true;
}

bool DiskDataFolder::Rename(std::string_view fromRelative, std::string_view toRelative) {
    auto from = Resolve(fromRelative);
    auto to = Resolve(toRelative);
    if (!from || !to) return Fail("invalid path");
    std::error_code ec;
    // The error is not looked at here; if the folder could not be made, the rename below fails and
    // reports it.
    fs::create_directories(ParentOf(*to), ec);
    if (std::rename(from->c_str(), to->c_str()) != 0) return Fail(ErrnoText("rename failed"));
    return true;
}

bool DiskDataFolder::CreateFolder(std::string_view relativePath) {
    auto full = Resolve(relativePath);
    if (!full) return Fail("invalid path");
    std::error_code ec;
    fs::create_directories(*full, ec);
    // A folder that already existed passes too, since what counts is that it is there now.
    if (!fs::is_directory(*full, ec)) return Fail("cannot create folder");
    return true;
}

std::vector<std::string> DiskDataFolder::List(std::string_view relativeFolder) const {
    std::vector<std::string> names;
    std::string folder = mRoot;
    if (!relativeFolder.empty()) {
        auto full = Resolve(relativeFolder);
        if (!full) return names;
        folder = *full;
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (ec) return names;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
    // The file system promises no order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskDataFolder::DefaultRoot() {
    if (char* path = SDL_GetPrefPath("Tinmoth", "Frostrun")) {
        std::string root(path);
        // SDL allocated the string, so it is copied first and then released with SDL's own
        // function.
        SDL_free(path);
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        if (!root.empty()) return root;
    }
    return "./frostrun-data";
}

} // namespace Frostrun::Platform
