/*
 * Opens files for reading and turns a failed open into a few words. OpenReadableFile has
 * openRegular open and check a descriptor, then wraps that same descriptor in a stream, so what
 * was checked is what gets read. The reason travels in a FileOpenError, which
 * DescribeFileOpenError words; DescribeOpenFailure runs both steps just for the text.
 */
#include "services/korvo/ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumora {

namespace {

// Errors of our own for what opens but is not a file to read.
const int NOT_REGULAR = ENODEV;
const int TOO_LARGE = EFBIG;

// The descriptor of a regular file of at most MAX_READABLE_SIZE bytes, or -1.
// Opened without blocking: a pipe's open would wait for a writer.
int openRegular(const char* path, FileOpenError& why)
{
    why = FileOpenError();
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why.error = errno;
        return -1;
    }
    // Asking the open descriptor rather than the path leaves no gap in which the path could come
    // to name another file.
    struct stat info;
    if (::fstat(fd, &info) != 0)
        why.error = errno;
    else if (S_ISDIR(info.st_mode))
        why.error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        why.error = NOT_REGULAR;
    else if (static_cast<std::int64_t>(info.st_size) > MAX_READABLE_SIZE)
        why = {TOO_LARGE, static_cast<std::int64_t>(info.st_size)};
    // O_NONBLOCK was wanted for the open alone; clearing just that bit keeps the other status
    // flags.
    if (why.error == 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            why.error = errno;
    }
    if (why.error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::FILE* OpenReadableFile(const char* path, FileOpenError* why)
{
    FileOpenError error;
    std::FILE* file = nullptr;
    const int fd = path ? openRegular(path, error) : -1;
    if (!path)
        error.error = ENOENT;
    if (fd >= 0) {
        // On success the stream owns the descriptor and fclose closes it; on failure it is still
        // ours to close, after errno is saved.
        file = ::fdopen(fd, "rb");
        if (!file) {
            error.error = errno;
            ::close(fd);
        }
    }
    if (why)
        *why = error;
    // Set last, since the close calls above may change errno.
    if (!file)
        errno = error.error;
    return file;
}

std::string DescribeFileOpenError(const FileOpenError& why)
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
        return "too large: " + std::to_string(why.size) + " bytes, more than the " +
               std::to_string(MAX_READABLE_SIZE) + " a file may hold";
    default:
        return std::strerror(why.error);
    }
}

std::string DescribeOpenFailure(const char* path)
{
    FileOpenError why;
    if (std::FILE* file = OpenReadableFile(path, &why)) {
        std::fclose(file);
        return std::string();
    }
    return DescribeFileOpenError(why);
}

} // namespace lumora
