#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace core {

// A list of fixed capacity, allocated once: appending to a full list does
// nothing, so filling it never allocates.
template <class T>
class unsortedarray
{
public:
    explicit unsortedarray(s32 capacity)
        : Entries(capacity > 0 ? new T[capacity]() : nullptr), Count(0), Capacity(capacity > 0 ? capacity : 0)
    {}
    ~unsortedarray() { delete[] Entries; }
    unsortedarray(const unsortedarray&) = delete;
    unsortedarray& operator=(const unsortedarray&) = delete;

    // False when the list is full and the entry was dropped.
    bool push_back(const T& entry)
    {
        if (Count >= Capacity)
            return false;
        Entries[Count++] = entry;
        return true;
    }

    // Positions past the end read the last slot.
    const T& operator[](s32 i) const { return Entries[clamp(i)]; }
    T& operator[](s32 i) { return Entries[clamp(i)]; }

    void clear() { Count = 0; }
    s32 size() const { return Count; }
    s32 capacity() const { return Capacity; }

private:
    s32 clamp(s32 i) const
    {
        if (i >= Capacity)
            return Capacity - 1;
        return i < 0 ? 0 : i;
    }

    T* Entries;
    s32 Count;
    s32 Capacity;
};

} // namespace core
} // namespace vuz
