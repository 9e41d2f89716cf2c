#include "io/DurableFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/random.h>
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
// A replacement keeps the old file's permissions, never its set-id bits:
// the new file is the writer's, and a set-id bit would pass its rights on.
const mode_t KEPT_MODE_BITS = 0777;
// Until then the temporary file is the writer's alone.
const mode_t PRIVATE_MODE = 0600;
// Names tried for a temporary file before giving up: a clash is rare.
const int MOST_TEMPORARY_TRIES = 100;
// As the system follows links.
const int MOST_LINKS_FOLLOWED = 40;
// Our own error for a path held by what is no file: a pipe, a device.
const int NOT_A_FILE = ENODEV;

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

// Where a link's text leads, seen from the link's own folder.
std::string besideLink(const std::string& link, const std::string& text)
{
    const size_t slash = link.rfind('/');
    if (text.empty() || text[0] == '/' || slash == std::string::npos)
        return text;
    return link.substr(0, slash + 1) + text;
}

// The file the path names through its links (the path itself when it is
// none); false with errno when the links loop or cannot be read.
bool followLinks(const std::string& path, std::string* file)
{
    std::string at = path;
    for (int followed = 0; followed <= MOST_LINKS_FOLLOWED; ++followed) {
        struct stat taken;
        if (::lstat(at.c_str(), &taken) != 0 || !S_ISLNK(taken.st_mode)) {
            *file = at;
            return true;
        }
        char text[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), text, sizeof text);
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) >= sizeof text) {
            errno = ENAMETOOLONG;
            return false;
        }
        at = besideLink(at, std::string(text, static_cast<size_t>(length)));
    }
    errno = ELOOP;
    return false;
}

// Letters and digits nobody is likely to hold beside the file; the open
// that makes the file is what makes it the writer's own.
std::string uniqueEnding()
{
    static const char DIGITS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned long long> s_count{0};
    unsigned char random[TEMPORARY_UNIQUE_LENGTH] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's randomness: the process, a count and the time.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long mix = (static_cast<unsigned long long>(::getpid()) << 32) ^ (s_count++ * 0x9E3779B97F4A7C15ull)
                                 ^ static_cast<unsigned long long>(now.tv_nsec);
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string ending;
    for (unsigned char byte : random)
        ending.push_back(DIGITS[byte % (sizeof DIGITS - 1)]);
    return ending;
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

DurableReplacement::DurableReplacement(const c8* path) : Fd(-1), Error(0), ReadOnly(false), InPlace(false)
{
    if (!path || !*path) {
        Error = ENOENT;
        return;
    }
    // A path kept aside has whatever stands there moved away, whatever it is.
    if (isKeptAsideBeforeReplacing(path)) {
        Target = path;
        makeTemporary(NEW_FILE_MODE, false);
        return;
    }
    if (!takeTarget(path))
        return;
    struct stat old;
    if (::lstat(Target.c_str(), &old) != 0) {
        makeTemporary(NEW_FILE_MODE, false);
        return;
    }
    if (S_ISDIR(old.st_mode)) {
        Error = EISDIR;
    } else if (!S_ISREG(old.st_mode)) {
        Error = NOT_A_FILE;
    } else if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0) {
        // The rename needs only the folder's permission: the file's own is
        // asked here, so that a file the user may not write stays.
        Error = errno;
        ReadOnly = Error == EACCES || Error == EPERM;
    } else if ((old.st_mode & 0222) == 0) {
        // The super-user may write anything; a file without any write
        // permission was still made read-only on purpose.
        Error = EACCES;
        ReadOnly = true;
    } else {
        makeTemporary(old.st_mode & KEPT_MODE_BITS, true);
    }
}

bool DurableReplacement::takeTarget(const c8* path)
{
    if (followLinks(path, &Target))
        return true;
    Error = errno ? errno : ELOOP;
    Target = path;
    return false;
}

void DurableReplacement::makeTemporary(mode_t mode, bool keepMode)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int tried = 0; tried < MOST_TEMPORARY_TRIES; ++tried) {
        Temporary = Target + TEMPORARY_MARK + uniqueEnding();
        Fd = s_calls->open(Temporary.c_str(), flags, keepMode ? PRIVATE_MODE : mode);
        if (Fd >= 0 || errno != EEXIST)
            break;
    }
    if (Fd < 0) {
        Error = errno;
        return;
    }
    // Exactly the old permissions, whatever the umask takes from new files;
    // a file system without permissions refuses, and the file stays private.
    if (keepMode)
        ::fchmod(Fd, mode);
}

std::string DurableReplacement::describeFailure() const
{
    if (ReadOnly)
        return "read-only";
    switch (Error) {
    case 0:
        return std::string();
    case EISDIR:
        return "a folder";
    case NOT_A_FILE:
        return "not a regular file";
    case ELOOP:
        return "a loop of links";
    default:
        return std::strerror(Error);
    }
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

bool replaceFileDurably(const c8* path, const void* data, size_t size, std::string* why)
{
    if (!path || !*path || (!data && size > 0)) {
        if (why)
            *why = "no file name or no bytes";
        return false;
    }
    DurableReplacement replacement(path);
    const bool replaced = replacement.write(data, size) && replacement.finish();
    if (why)
        *why = replacement.describeFailure();
    return replaced;
}

} // namespace io
} // namespace vuz
