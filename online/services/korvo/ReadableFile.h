#pragma once

// The files the client reads: only a regular file opens, and one larger than
// an int counts does not, so that a folder, a pipe or a huge file is never
// taken for an empty one. Why a file does not open is told in a few words.

#include <cstdint>
#include <cstdio>
#include <string>

namespace lumora {

// The largest file the client reads: its lengths are ints.
constexpr std::int64_t MAX_READABLE_SIZE = 0x7FFFFFFF;

// Why a file did not open: errno's value (0 when it opened), and the size of
// one too large.
struct FileOpenError
{
    int error = 0;
    std::int64_t size = 0;
};

// The file opened to read in binary, or null with `why` (when given) and
// errno telling why.
std::FILE* OpenReadableFile(const char* path, FileOpenError* why = nullptr);

// "missing", "permission denied", "a folder", "not a regular file", "too
// large: N bytes, more than the 2147483647 a file may hold" or the system's
// own reason; empty for no error.
std::string DescribeFileOpenError(const FileOpenError& why);

// Why OpenReadableFile gives no file for the path; empty when it opens.
std::string DescribeOpenFailure(const char* path);

} // namespace lumora
