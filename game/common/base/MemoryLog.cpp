// The one allocation policy of the program: zero-filled blocks from malloc,
// null for zero bytes, and a failed allocation is fatal. Objects throughout the
// game rely on the zero fill for the fields their constructors leave alone.

#include "common/base/GameAssert.h"
#include "core/vuzAlloc.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The reported lines identify which entry point failed.
enum : int {
    // These numbers are passed to the checks in place of real source lines. The plain, nothrow and
    // aligned forms of new share one number, and the array forms share the other.
    LINE_NEW = 287,
    LINE_NEW_ARRAY = 303,
    LINE_VUZ_ALLOC = 511,
    LINE_VUZ_ALLOC_FILE = 541,
};

// The macro returns on each path that passes the check, so it forms a whole function body and
// nothing placed after it would run. The size argument is evaluated more than once and must have
// no side effects.
#define ALLOCATE(size, line)                       \
    do {                                           \
        if ((size) == 0)                           \
            return nullptr;                        \
        void* mm = std::malloc(size);              \
        GAME_ASSERT_AT(mm, line);                  \
        std::memset(mm, 0, size);                  \
        return mm;                                 \
    } while (0)

void* allocateAligned(std::size_t size, std::align_val_t alignment, int line)
{
    if (size == 0)
        return nullptr;
    std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc is specified to want: 20 bytes at
    // alignment 16 give 35 / 16 * 16 = 32.
    std::size_t rounded = (size + align - 1) / align * align;
    void* mm = std::aligned_alloc(align, rounded);
    GAME_ASSERT_AT(mm, line);
    // Clears the requested bytes only; the padding added by the rounding stays unset.
    std::memset(mm, 0, size);
    return mm;
}

} // namespace

void* operator new(std::size_t size) { ALLOCATE(size, LINE_NEW); }
void* operator new[](std::size_t size) { ALLOCATE(size, LINE_NEW_ARRAY); }
// The nothrow forms run the same check as the others, so null from them means a request for zero
// bytes, not a lack of memory.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { ALLOCATE(size, LINE_NEW); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { ALLOCATE(size, LINE_NEW_ARRAY); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a, LINE_NEW); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a, LINE_NEW_ARRAY); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a, LINE_NEW);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a, LINE_NEW_ARRAY);
}

// The hint has no effect on the block. The longer form below also drops its kind, file and line,
// so a failure is reported under the fixed number and not the caller's position.
void* VuzAlloc(std::size_t size, vuz::MemHint) { ALLOCATE(size, LINE_VUZ_ALLOC); }
void* VuzAlloc(std::size_t size, vuz::MemHint, int, const char*, int) { ALLOCATE(size, LINE_VUZ_ALLOC_FILE); }

// Scalar and array forms are interchangeable: everything ends in free().
void VuzFree(void* p) { std::free(p); }
void VuzFree(void* p, vuz::MemHint) { std::free(p); }

// One free() serves every form because malloc and aligned_alloc blocks are both released by it,
// and a null pointer is ignored. A new entry point with another source of memory would break this.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t size, vuz::MemHint hint) { return VuzAlloc(size, hint); }
void* operator new[](std::size_t size, vuz::MemHint hint) { return VuzAlloc(size, hint); }
void* operator new(std::size_t size, vuz::MemHint hint, int kind, const char* file, int line)
{
    return VuzAlloc(size, hint, kind, file, line);
}
void* operator new[](std::size_t size, vuz::MemHint hint, int kind, const char* file, int line)
{
    return VuzAlloc(size, hint, kind, file, line);
}
// The language calls these forms by itself only when a constructor throws inside the matching new
// expression; an ordinary delete uses the forms above.
void operator delete(void* p, vuz::MemHint) noexcept { VuzFree(p); }
void operator delete[](void* p, vuz::MemHint) noexcept { VuzFree(p); }
void operator delete(void* p, vuz::MemHint, int, const char*, int) noexcept { VuzFree(p); }
void operator delete[](void* p, vuz::MemHint, int, const char*, int) noexcept { VuzFree(p); }

void* vuz_malloc(std::size_t size) { return VuzAlloc(size, vuz::EMH_DEFAULT); }
int vuz_free(void* p)
{
    VuzFree(p);
    return 0;
}

void PrintMemoryStatus(bool) {}
