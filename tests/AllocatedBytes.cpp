#include "AllocatedBytes.h"

#include <cstddef>

namespace {

// Per thread: the renderer's and the logger's threads allocate too.
thread_local unsigned long long mallocBytesOfThisThread = 0;

} // namespace

// The linker sends every call of these in the executable's own code here
// (-Wl,--wrap=...), and __real_... to the C library's, or to the address
// sanitizer's under it. A zero-filled block is asked of calloc: the compiler
// joins malloc and the memset that follows.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void* __real_aligned_alloc(std::size_t alignment, std::size_t size);

void* __wrap_malloc(std::size_t size)
{
    mallocBytesOfThisThread += size;
    return __real_malloc(size);
}

void* __wrap_calloc(std::size_t count, std::size_t size)
{
    mallocBytesOfThisThread += count * size;
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* block, std::size_t size)
{
    mallocBytesOfThisThread += size;
    return __real_realloc(block, size);
}

void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size)
{
    mallocBytesOfThisThread += size;
    return __real_aligned_alloc(alignment, size);
}
}

namespace test {

unsigned long long bytesAllocated() { return mallocBytesOfThisThread; }

} // namespace test
