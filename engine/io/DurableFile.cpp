#include "io/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vuz {
namespace io {

namespace {

int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int systemRenameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // A file system without the flag: looked at first, then renamed.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat taken;
    if (::lstat(to, &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

const SDurableFileCalls SYSTEM_CALLS = {systemOpen, ::write, ::fsync, ::close, ::rename, ::unlink,
                                        systemRenameNoReplace};
const SDurableFileCalls* s_calls = &SYSTEM_CALLS;

// A new file gets what the umask allows of this, as fopen gives.
const mode_t NEW_FILE_MODE = 0666;

const char* const ASIDE_SUFFIX = ".bad";
// "<path>.bad" is the first name tried, then "<path>.bad2" up to this.
const int MOST_ASIDE_NAMES = 999;

std::set<std::string>& pathsKeptAside()
{
    static std::set<std::string> paths;
    return paths;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = s_calls->write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Written, on the disk and closed; the descriptor is closed either way.
bool writeAndFlush(int fd, const void* data, size_t size)
{
    const bool flushed = writeAll(fd, data, size) && s_calls->fsync(fd) == 0;
    // A close can still report a write the disk refused.
    return s_calls->close(fd) == 0 && flushed;
}

bool flushFolder(const std::string& folder)
{
    const int fd = s_calls->open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A file system that cannot flush a folder answers EINVAL: nothing more
    // can be done there.
    const bool flushed = s_calls->fsync(fd) == 0 || errno == EINVAL;
    return s_calls->close(fd) == 0 && flushed;
}

// A path kept aside before its replacement is moved aside now; one that has
// gone meanwhile has nothing left to keep.
bool clearForReplacement(const std::string& path)
{
    if (!isKeptAsideBeforeReplacing(path.c_str()))
        return true;
    if (!setAside(path.c_str(), nullptr) && standsAt(path.c_str()))
        return false;
    pathsKeptAside().erase(path);
    return true;
}

} // namespace

void setDurableFileCalls(const SDurableFileCalls* calls) { s_calls = calls ? calls : &SYSTEM_CALLS; }

bool standsAt(const c8* path)
{
    struct stat taken;
    return path && *path && ::lstat(path, &taken) == 0;
}

void keepAsideBeforeReplacing(const c8* path)
{
    if (path && *path)
        pathsKeptAside().insert(path);
}

bool isKeptAsideBeforeReplacing(const c8* path) { return path && pathsKeptAside().count(path) > 0; }

void forgetPathsKeptAside() { pathsKeptAside().clear(); }

bool setAside(const c8* path, std::string* aside)
{
    if (!standsAt(path))
        return false;
    const std::string base = std::string(path) + ASIDE_SUFFIX;
    for (int n = 1; n <= MOST_ASIDE_NAMES; ++n) {
        const std::string name = n == 1 ? base : base + std::to_string(n);
        if (s_calls->renameNoReplace(path, name.c_str()) == 0) {
            if (aside)
                *aside = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

DurableReplacement::DurableReplacement(const c8* path) : Fd(-1), Error(0), InPlace(false)
{
    if (!path || !*path) {
        Error = ENOENT;
        return;
    }
    Target = path;
    Temporary = Target + ".tmp";
    Fd = s_calls->open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE);
    if (Fd < 0)
        Error = errno;
}

DurableReplacement::~DurableReplacement() { giveUp(); }

void DurableReplacement::fail()
{
    Error = errno ? errno : EIO;
    giveUp();
}

void DurableReplacement::giveUp()
{
    if (Fd < 0)
        return;
    s_calls->close(Fd);
    Fd = -1;
    s_calls->unlink(Temporary.c_str());
}

bool DurableReplacement::write(const void* data, size_t size)
{
    if (Fd < 0)
        return false;
    if (!writeAll(Fd, data, size)) {
        fail();
        return false;
    }
    return true;
}

bool DurableReplacement::finish()
{
    if (Fd < 0)
        return false;
    const int fd = Fd;
    Fd = -1;
    if (!writeAndFlush(fd, nullptr, 0) || !clearForReplacement(Target)
        || s_calls->rename(Temporary.c_str(), Target.c_str()) != 0) {
        Error = errno ? errno : EIO;
        s_calls->unlink(Temporary.c_str());
        return false;
    }
    InPlace = true;
    if (!flushFolder(folderOf(Target))) {
        Error = errno ? errno : EIO;
        return false;
    }
    return true;
}

bool replaceFileDurably(const c8* path, const void* data, size_t size)
{
    if (!path || !*path || (!data && size > 0))
        return false;
    DurableReplacement replacement(path);
    return replacement.write(data, size) && replacement.finish();
}

} // namespace io
} // namespace vuz
