#pragma once

// Bytes the C library's allocator has handed out and not had back. Every
// engine block ends in malloc and free, so a release that never happens shows
// here. Signed, so that a heap that grew reads as a negative release.

#include <malloc.h>

#include <cstddef>

// GCC names the address sanitizer with a macro, clang only as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define VUZ_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUZ_UNDER_ASAN 1
#endif
#endif
#if defined(VUZ_UNDER_ASAN)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test {

inline long long heapBytesInUse()
{
#if defined(VUZ_UNDER_ASAN)
    // Under the address sanitizer malloc's own statistics stand still.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

} // namespace test
