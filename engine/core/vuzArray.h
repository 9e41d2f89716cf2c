#pragma once

#include "core/heapsort.h"
#include "core/vuzAllocator.h"
#include "core/vuzTypes.h"

#include <cstring>
#include <type_traits>

namespace vuz {
namespace core {

// Growable array. Element access is unchecked: callers keep indices below
// size() (insert: at most size()).
template <class T>
class array
{
public:
    array() : data(nullptr), allocated(0), used(0), free_when_destroyed(true), is_sorted(true), granularity(1) {}

    array(const array<T>& other) : array() { copyFrom(other); }

    ~array()
    {
        if (free_when_destroyed)
            release();
    }

    array<T>& operator=(const array<T>& other)
    {
        // Releasing first would free the very block we are about to copy.
        if (this == &other)
            return *this;
        release();
        copyFrom(other);
        return *this;
    }

    void push_back(const T& element)
    {
        // The element may live in this array's block, which growing frees.
        const T e(element);

        if (allocated < used + 1) {
            u32 newAlloc = used * 2 + 1;
            if (granularity > 1 && newAlloc % granularity != 0)
                newAlloc = granularity * (newAlloc / granularity + 1);
            reallocate(newAlloc);
        }

        allocator().construct(&data[used], e);
        ++used;
        is_sorted = false;
    }

    // Grows the block the way count more push_backs would, at once, so that
    // that many elements can then be added without growing it again.
    void reserve_more(u32 count)
    {
        if (allocated >= used + count)
            return;
        u32 newAlloc = allocated;
        for (u32 n = used; n < used + count; ++n) {
            if (newAlloc < n + 1) {
                newAlloc = n * 2 + 1;
                if (granularity > 1 && newAlloc % granularity != 0)
                    newAlloc = granularity * (newAlloc / granularity + 1);
            }
        }
        reallocate(newAlloc);
    }

    void push_front(const T& element) { insert(element, 0); }

    // Grows by one slot only, so repeated inserts into a full array are quadratic.
    void insert(const T& element, u32 index = 0)
    {
        // An index past the end appends rather than writing outside the elements.
        if (index > used)
            index = used;
        const T e(element);

        if (used + 1 > allocated)
            reallocate(used + 1);

        if (index < used) {
            // Open a gap: the new last slot is raw memory, the others are live.
            allocator().construct(&data[used], data[used - 1]);
            for (u32 i = used - 1; i > index; --i)
                data[i] = data[i - 1];
            data[index] = e;
        } else {
            allocator().construct(&data[used], e);
        }

        is_sorted = false;
        ++used;
    }

    void erase(u32 index) { erase(index, 1); }

    // Removes count elements from index on; the order of the rest is kept.
    void erase(u32 index, u32 count)
    {
        // Indices past the end remove nothing rather than touching foreign memory.
        if (index >= used)
            return;
        if (count > used - index)
            count = used - index;
        if (count == 0)
            return;

        for (u32 i = index + count; i < used; ++i)
            data[i - count] = data[i];

        for (u32 i = used - count; i < used; ++i)
            allocator().destruct(&data[i]);

        used -= count;
    }

    void reallocate(u32 new_size)
    {
        if (granularity > 1 && new_size % granularity != 0)
            new_size = granularity * (new_size / granularity + 1);

        if (allocated == new_size)
            return;

        T* old_data = data;

        data = allocator().allocate(new_size);
        allocated = new_size;

        const u32 end = used < new_size ? used : new_size;
        // Plain bytes are copied in one go: a block grown to megabytes
        // was copied element by element.
        if constexpr (std::is_trivially_copyable<T>::value) {
            if (end > 0)
                std::memcpy(static_cast<void*>(data), old_data, end * sizeof(T));
        } else {
            for (u32 i = 0; i < end; ++i)
                allocator().construct(&data[i], old_data[i]);
        }

        for (u32 i = 0; i < used; ++i)
            allocator().destruct(&old_data[i]);

        if (allocated < used)
            used = allocated;

        allocator().deallocate(old_data);
    }

    // New slots of a plain type keep the bytes of the block (zero in a fresh
    // one). A type with a life of its own gets default-constructed slots and
    // its cut-off elements destroyed, so that every slot below size() is a
    // live object and every slot above it is raw memory.
    void set_used(u32 usedNow)
    {
        if (allocated < usedNow)
            reallocate(usedNow);

        if constexpr (!std::is_trivially_copyable<T>::value) {
            for (u32 i = used; i < usedNow; ++i)
                allocator().construct(&data[i], T());
            for (u32 i = usedNow; i < used; ++i)
                allocator().destruct(&data[i]);
        }

        used = usedNow;
    }

    // Releases the block even when this array does not own it.
    void clear()
    {
        release();
        is_sorted = true;
    }

    void set_free_when_destroyed(bool f) { free_when_destroyed = f; }

    // Growth rounds capacities up to a multiple of this; 0 and 1 mean exact.
    void set_granularity(u32 g) { granularity = g; }
    u32 get_granularity() const { return granularity; }

    // Lets the owner vouch for (or deny) the order without a sort.
    void set_sorted(bool f) { is_sorted = f; }
    bool sorted() const { return is_sorted; }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }

    T& getLast() { return data[used - 1]; }
    const T& getLast() const { return data[used - 1]; }

    T* pointer() { return data; }
    const T* const_pointer() const { return data; }

    u32 size() const { return used; }
    u32 allocated_size() const { return allocated; }
    bool empty() const { return used == 0; }

    // Sorts lazily: only when the order is not already known.
    void sort()
    {
        if (is_sorted || used < 2)
            return;
        heapsort(data, used);
        is_sorted = true;
    }

    // Sorts if needed, then halves; with duplicates the index found is the
    // first equal element the halving lands on, not the lowest. -1 on a miss.
    s32 binary_search(const T& element)
    {
        sort();
        if (used == 0)
            return -1;

        s32 left = 0;
        s32 right = static_cast<s32>(used) - 1;
        s32 m;
        do {
            m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else
                left = m + 1;
        } while ((element < data[m] || data[m] < element) && left <= right);

        if (!(element < data[m]) && !(data[m] < element))
            return m;
        return -1;
    }

    // First index whose element == the given one, or -1.
    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < used; ++i)
            if (data[i] == element)
                return static_cast<s32>(i);
        return -1;
    }

private:
    static vuzAllocator<T> allocator() { return vuzAllocator<T>(); }

    void release()
    {
        for (u32 i = 0; i < used; ++i)
            allocator().destruct(&data[i]);
        allocator().deallocate(data);
        data = nullptr;
        allocated = 0;
        used = 0;
    }

    // Expects an empty array without a block.
    void copyFrom(const array<T>& other)
    {
        granularity = other.granularity;
        free_when_destroyed = other.free_when_destroyed;
        is_sorted = other.is_sorted;

        data = allocator().allocate(other.allocated);
        allocated = other.allocated;
        for (u32 i = 0; i < other.used; ++i)
            allocator().construct(&data[i], other.data[i]);
        used = other.used;
    }

    T* data;
    u32 allocated;
    u32 used;
    bool free_when_destroyed;
    bool is_sorted;
    u32 granularity;
};

} // namespace core
} // namespace vuz
