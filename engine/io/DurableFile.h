#pragma once

// Replacing a whole file so that it survives a crash or a power cut: the old
// file or the new one is found afterwards, never an empty or a torn one.

#include "core/vuzTypes.h"

#include <cstddef>
#include <sys/types.h>

namespace vuz {
namespace io {

// The system calls a replacement makes, so that a test can fail one of them
// or watch their order.
struct SDurableFileCalls
{
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The calls every replacement makes; null puts the system's own back.
void setDurableFileCalls(const SDurableFileCalls* calls);

// The bytes go to "<path>.tmp", which is flushed to the disk and closed;
// only then is it renamed over the path, and the folder is flushed so that
// the new name lasts too. A failure before the rename removes the temporary
// file and leaves the old one as it was. False on any failure, the folder's
// flush included (the new file is then in place, but may not last).
bool replaceFileDurably(const c8* path, const void* data, size_t size);

} // namespace io
} // namespace vuz
