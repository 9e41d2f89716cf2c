#pragma once

// Opening a file to read: only a regular file of at most MAX_READ_SIZE bytes
// opens, so that a folder, a pipe or a huge file is never taken for an empty
// or a short one, and why one does not open is told in a few words.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vuz {
namespace io {

// The largest file read: sizes and positions are 32-bit counts.
constexpr std::int64_t MAX_READ_SIZE = 0x7FFFFFFF;

// Why a file did not open: errno's value or one of our own (0 when it
// opened), and the size of one too large.
struct SFileOpenError
{
    int error = 0;
    std::int64_t size = 0;
};

// The descriptor of a regular file of at most MAX_READ_SIZE bytes, its size
// in *size, or -1 with why.
int openRegularFile(const char* path, std::int64_t* size, SFileOpenError* why);

// The same as a stream to read in binary; null with why (and errno) when the
// file does not open.
std::FILE* openReadableFile(const char* path, std::int64_t* size = nullptr, SFileOpenError* why = nullptr);

// "missing", "a link to a missing file", "a loop of links", "permission
// denied", "a folder", "not a regular file", "too large: N bytes, more than
// the 2147483647 a file may hold" or the system's own words; empty for no
// error.
std::string describeFileOpenError(const SFileOpenError& why);

// The one wording of a file refused by its size: "too large: N bytes, more
// than the MOST " followed by what holds that most ("a file may hold").
std::string describeTooLarge(std::int64_t size, std::int64_t most, const char* holds);

// Up to size bytes into buffer, the count read. A large read goes in pieces:
// a signal is handled between two of them, not after the whole read.
std::size_t readInPieces(std::FILE* file, void* buffer, std::size_t size);

// Why openReadableFile gives no file for the path; empty when it opens.
std::string whyUnreadable(const char* path);

// Our own error for a link whose file is missing.
constexpr int DANGLING_LINK = ENOLINK;

// A missing file or folder on the path, or a link to one.
inline bool isMissing(const SFileOpenError& why)
{
    return why.error == ENOENT || why.error == ENOTDIR || why.error == DANGLING_LINK;
}

} // namespace io
} // namespace vuz
