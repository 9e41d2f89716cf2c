#pragma once

// Bytes the C library's allocator has handed out and not had back. Every
// engine block ends in malloc and free, so a release that never happens shows
// here. Signed, so that a heap that grew reads as a negative release.

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test {

inline long long heapBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer malloc's own statistics stand still.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

} // namespace test
