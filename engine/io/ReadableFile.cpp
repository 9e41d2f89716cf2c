#include "io/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vuz {
namespace io {

namespace {

// Errors of our own for what opens but is not a file to read.
const int NOT_REGULAR = ENODEV;
const int TOO_LARGE = EFBIG;

} // namespace

int openRegularFile(const char* path, std::int64_t* size, SFileOpenError* why)
{
    SFileOpenError error;
    int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // Opened without blocking: a pipe's open would wait for a writer.
    if (fd < 0) {
        error.error = path ? errno : ENOENT;
    } else {
        struct stat info;
        if (::fstat(fd, &info) != 0)
            error.error = errno;
        else if (S_ISDIR(info.st_mode))
            error.error = EISDIR;
        else if (!S_ISREG(info.st_mode))
            error.error = NOT_REGULAR;
        else if (static_cast<std::int64_t>(info.st_size) > MAX_READ_SIZE)
            error = {TOO_LARGE, static_cast<std::int64_t>(info.st_size)};
        else if (size)
            *size = static_cast<std::int64_t>(info.st_size);
        if (error.error == 0) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
                error.error = errno;
        }
        if (error.error != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (why)
        *why = error;
    if (fd < 0)
        errno = error.error;
    return fd;
}

std::FILE* openReadableFile(const char* path, std::int64_t* size, SFileOpenError* why)
{
    SFileOpenError error;
    const int fd = openRegularFile(path, size, &error);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && !file) {
        error.error = errno;
        ::close(fd);
    }
    if (why)
        *why = error;
    if (!file)
        errno = error.error;
    return file;
}

std::string describeFileOpenError(const SFileOpenError& why)
{
    switch (why.error) {
    case 0:
        return std::string();
    case ENOENT:
    case ENOTDIR:
        return "missing";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "a folder";
    case NOT_REGULAR:
        return "not a regular file";
    case TOO_LARGE:
        return "too large: " + std::to_string(why.size) + " bytes, more than the " + std::to_string(MAX_READ_SIZE) +
               " a file may hold";
    default:
        return std::strerror(why.error);
    }
}

std::string whyUnreadable(const char* path)
{
    SFileOpenError why;
    const int fd = openRegularFile(path, nullptr, &why);
    if (fd >= 0)
        ::close(fd);
    return describeFileOpenError(why);
}

} // namespace io
} // namespace vuz
