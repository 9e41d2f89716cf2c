#pragma once

// Puts calls of its own under every durable file replacement for the scope's
// life: each call is passed to the system and noted as "<call> <path>", and
// one chosen call can be made to fail instead, with an error of its choice.
// A replacement's temporary file is noted as "<path>.tmp", its unique ending
// left out (the names made are in `temporaries`).

#include "io/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

class RecordingFileCalls
{
public:
    RecordingFileCalls()
    {
        self() = this;
        vuz::io::setDurableFileCalls(&CALLS);
    }
    ~RecordingFileCalls()
    {
        vuz::io::setDurableFileCalls(nullptr);
        self() = nullptr;
    }
    RecordingFileCalls(const RecordingFileCalls&) = delete;
    RecordingFileCalls& operator=(const RecordingFileCalls&) = delete;

    // The next call of that kind ("open", "write", "fsync", "close",
    // "rename", "renameNoReplace") whose path ends with the text fails with the error; a write
    // may first take `writeFirst` bytes, as a disk that fills up does.
    void failNext(const std::string& call, const std::string& pathEnd, int error, size_t writeFirst = 0)
    {
        FailCall = call;
        FailPathEnd = pathEnd;
        FailError = error;
        WriteFirst = writeFirst;
        FailOnce = true;
    }

    // Every such call fails, not only the next.
    void failEvery(const std::string& call, const std::string& pathEnd, int error)
    {
        failNext(call, pathEnd, error);
        FailOnce = false;
    }

    // The calls made, in order: "<call> <path>", a rename as "rename <from> <to>"
    // (and "renameNoReplace <from> <to>").
    std::vector<std::string> calls;

    // The temporary files opened, by their whole names.
    std::vector<std::string> temporaries;

    // Called with a temporary file's whole name just before it is opened:
    // what it puts there stands at the very name the replacement chose.
    std::function<void(const std::string&)> beforeOpeningTemporary;

    // Whether these calls were made in this order, whatever came between.
    bool madeInOrder(const std::vector<std::string>& wanted) const
    {
        size_t next = 0;
        for (const std::string& call : calls)
            if (next < wanted.size() && call == wanted[next])
                ++next;
        return next == wanted.size();
    }

    // A replacement of the file: flushed before the rename, its folder after.
    // (Its temporary file, "<path>.tmp" as noted.)
    static std::vector<std::string> durableReplacement(const std::string& path, const std::string& folder)
    {
        const std::string temporary = path + ".tmp";
        return {"write " + temporary, "fsync " + temporary, "rename " + temporary + " " + path, "fsync " + folder};
    }

private:
    // "<path>.tmp" for a temporary file of the path, any other path as it is.
    static std::string noted(const std::string& path)
    {
        const size_t markLength = std::strlen(vuz::io::TEMPORARY_MARK);
        const size_t mark = path.rfind(vuz::io::TEMPORARY_MARK);
        if (mark == std::string::npos || mark + markLength + vuz::io::TEMPORARY_UNIQUE_LENGTH != path.size())
            return path;
        return path.substr(0, mark + markLength - 1);
    }

    static RecordingFileCalls*& self()
    {
        static RecordingFileCalls* current = nullptr;
        return current;
    }

    // Whether this call is the one to fail; it fails only once.
    bool failing(const std::string& call, const std::string& path)
    {
        calls.push_back(call + " " + path);
        const bool match = call == FailCall && path.size() >= FailPathEnd.size() &&
                           path.compare(path.size() - FailPathEnd.size(), FailPathEnd.size(), FailPathEnd) == 0;
        if (match && FailOnce)
            FailCall.clear();
        return match;
    }

    static int open(const char* path, int flags, mode_t mode)
    {
        if (noted(path) != path) {
            self()->temporaries.push_back(path);
            if (self()->beforeOpeningTemporary)
                self()->beforeOpeningTemporary(path);
        }
        if (self()->failing("open", noted(path))) {
            errno = self()->FailError;
            return -1;
        }
        const int fd = ::open(path, flags, mode);
        if (fd >= 0)
            self()->Paths[fd] = noted(path);
        return fd;
    }

    static ssize_t write(int fd, const void* data, size_t size)
    {
        if (self()->failing("write", self()->Paths[fd])) {
            const size_t first = self()->WriteFirst < size ? self()->WriteFirst : size;
            if (first > 0) {
                // The disk takes part, then is full at the next write.
                self()->failNext("write", self()->Paths[fd], self()->FailError);
                return ::write(fd, data, first);
            }
            errno = self()->FailError;
            return -1;
        }
        return ::write(fd, data, size);
    }

    static int fsync(int fd)
    {
        if (self()->failing("fsync", self()->Paths[fd])) {
            errno = self()->FailError;
            return -1;
        }
        return ::fsync(fd);
    }

    static int close(int fd)
    {
        const std::string path = self()->Paths[fd];
        self()->Paths.erase(fd);
        const int closed = ::close(fd);
        if (self()->failing("close", path)) {
            errno = self()->FailError;
            return -1;
        }
        return closed;
    }

    static int rename(const char* from, const char* to)
    {
        if (self()->failing("rename", noted(from) + " " + to)) {
            errno = self()->FailError;
            return -1;
        }
        return std::rename(from, to);
    }

    static int unlink(const char* path)
    {
        self()->calls.push_back("unlink " + noted(path));
        return ::unlink(path);
    }

    static int renameNoReplace(const char* from, const char* to)
    {
        if (self()->failing("renameNoReplace", std::string(from) + " " + to)) {
            errno = self()->FailError;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    }

    static constexpr vuz::io::SDurableFileCalls CALLS = {open, write, fsync, close, rename, unlink, renameNoReplace};

    std::map<int, std::string> Paths;
    std::string FailCall;
    std::string FailPathEnd;
    int FailError = 0;
    size_t WriteFirst = 0;
    bool FailOnce = true;
};

} // namespace test
