#include "io/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vuz {
namespace io {

namespace {

int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const SDurableFileCalls SYSTEM_CALLS = {systemOpen, ::write, ::fsync, ::close, ::rename, ::unlink};
const SDurableFileCalls* s_calls = &SYSTEM_CALLS;

// A new file gets what the umask allows of this, as fopen gives.
const mode_t NEW_FILE_MODE = 0666;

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

} // namespace

void setDurableFileCalls(const SDurableFileCalls* calls) { s_calls = calls ? calls : &SYSTEM_CALLS; }

bool replaceFileDurably(const c8* path, const void* data, size_t size)
{
    if (!path || !*path || (!data && size > 0))
        return false;
    const std::string target(path);
    const std::string temporary = target + ".tmp";
    const int fd = s_calls->open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE);
    if (fd < 0)
        return false;
    if (!writeAndFlush(fd, data, size) || s_calls->rename(temporary.c_str(), target.c_str()) != 0) {
        s_calls->unlink(temporary.c_str());
        return false;
    }
    return flushFolder(folderOf(target));
}

} // namespace io
} // namespace vuz
