#pragma once

#include "core/vuzAlloc.h"
#include "core/vuzTypes.h"

#include <new>

namespace vuz {
namespace core {

// Element allocator of the engine's containers. Blocks come zero-filled from
// the engine allocation hook.
template <typename T>
class vuzAllocator
{
public:
    T* allocate(std::size_t count) { return static_cast<T*>(VuzAlloc(count * sizeof(T), EMH_DEFAULT)); }

    void deallocate(T* ptr) { VuzFree(ptr); }

    void construct(T* ptr, const T& value)
    {
        if (ptr)
            new (static_cast<void*>(ptr)) T(value);
    }

    void destruct(T* ptr) { ptr->~T(); }
};

} // namespace core
} // namespace vuz
