/*
 * Opens files for reading behind one set of checks and turns each refusal into words. The
 * descriptor-level open does the checking; the stream version wraps its descriptor, and the probe
 * for a reason opens and closes through the same path, so all three agree on what is readable. A
 * failure travels as an error value, with the size of a file over the limit, and is worded only
 * when asked for.
 */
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

// Small enough that a signal waits a few milliseconds at most: the kernel
// takes it only once a read of a regular file has ended.
const std::size_t READ_PIECE = 1 << 20;

// A missing file that the path names through a link is told apart.
int missingOrDangling(const char* path)
{
    // lstat looks at the link itself, so success after a failed open means the last name on the
    // path is a link leading nowhere. When a folder earlier on the path is missing, lstat fails
    // too and plain ENOENT stays.
    struct stat link;
    return ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode) ? DANGLING_LINK : ENOENT;
}

} // namespace

int openRegularFile(const char* path, std::int64_t* size, SFileOpenError* why)
{
    SFileOpenError error;
    int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    // Opened without blocking: a pipe's open would wait for a writer.
    if (fd < 0) {
        error.error = path ? errno : ENOENT;
        if (path && error.error == ENOENT)
            error.error = missingOrDangling(path);
    } else {
        struct stat info;
        // The checks ask the open descriptor, not the path, so they hold for the very file that
        // will be read even if the path is renamed meanwhile.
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
            // O_NONBLOCK was wanted for the open alone; only that flag is cleared and the others
            // stay as they are.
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
    // Set last, because the close above may change errno.
    if (fd < 0)
        errno = error.error;
    return fd;
}

std::FILE* openReadableFile(const char* path, std::int64_t* size, SFileOpenError* why)
{
    SFileOpenError error;
    const int fd = openRegularFile(path, size, &error);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    // A failed fdopen leaves the descriptor with its caller, so it is closed here, after errno has
    // been saved. Once fdopen succeeds, closing the stream closes the descriptor.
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
    case DANGLING_LINK:
        return "a link to a missing file";
    case ELOOP:
        return "a loop of links";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "a folder";
    case NOT_REGULAR:
        return "not a regular file";
    case TOO_LARGE:
        return describeTooLarge(why.size, MAX_READ_SIZE, "a file may hold");
    default:
        return std::strerror(why.error);
    }
}

std::string describeTooLarge(std::int64_t size, std::int64_t most, const char* holds)
{
    return "too large: " + std::to_string(size) + " bytes, more than the " + std::to_string(most) + " " + holds;
}

std::size_t readInPieces(std::FILE* file, void* buffer, std::size_t size)
{
    unsigned char* at = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        // A request for 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB.
        const std::size_t piece = size - done < READ_PIECE ? size - done : READ_PIECE;
        const std::size_t got = std::fread(at + done, 1, piece, file);
        done += got;
        // A short piece means the end of the file or a read error; the returned count does not
        // tell which.
        if (got < piece)
            break;
    }
    return done;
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
