#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace core {

// A list of fixed capacity kept in order by a chain of next indices: entries
// never move once stored. T's operator< tells whether an entry already stored
// comes before a new one; a new entry goes in front of the first entry that
// does not, so it precedes the entries it ties with. A cursor makes a walk
// from front to back cost one step per entry.
template <class T>
class sortedarray
{
public:
    explicit sortedarray(s32 capacity)
        : Entries(capacity > 0 ? new T[capacity]() : nullptr), Count(0), Capacity(capacity > 0 ? capacity : 0),
          Head(-1), Tail(-1), Next(capacity > 0 ? new s32[capacity]() : nullptr), CursorPosition(-1), CursorIndex(-1),
          Scratch(capacity > 0 ? new T[capacity]() : nullptr)
    {}
    ~sortedarray()
    {
        delete[] Entries;
        delete[] Next;
        delete[] Scratch;
    }
    sortedarray(const sortedarray&) = delete;
    sortedarray& operator=(const sortedarray&) = delete;

    // False when the list is full and the entry was dropped.
    bool push_back(const T& entry)
    {
        if (Count >= Capacity)
            return false;
        const s32 slot = Count;
        Entries[slot] = entry;
        Tail = -1;
        CursorPosition = -1;
        s32 previous = -1;
        s32 current = Head;
        while (current != -1 && Entries[current] < entry) {
            previous = current;
            current = Next[current];
        }
        Next[slot] = current;
        if (previous == -1)
            Head = slot;
        else
            Next[previous] = slot;
        ++Count;
        return true;
    }

    // The entry at position i in order; positions past the end read the
    // last entry. Not for an empty list.
    const T& operator[](s32 i) const { return Entries[indexAt(i)]; }

    const T& getLast() const { return Entries[tailIndex()]; }

    // Keeps the first n entries in order.
    void cut(s32 n)
    {
        if (n >= Count)
            return;
        if (n <= 0) {
            clear();
            return;
        }
        const s32 last = indexAt(n - 1);
        Next[last] = -1;
        Tail = last;
        Count = n;
        CursorPosition = -1;
        compact();
    }

    void clear()
    {
        Count = 0;
        Head = -1;
        Tail = -1;
        CursorPosition = -1;
    }

    s32 size() const { return Count; }
    s32 capacity() const { return Capacity; }

private:
    s32 indexAt(s32 i) const
    {
        if (i >= Count)
            i = Count - 1;
        if (i < 0)
            i = 0;
        s32 position = 0;
        s32 index = Head;
        if (CursorPosition != -1 && i >= CursorPosition) {
            position = CursorPosition;
            index = CursorIndex;
        }
        while (position < i && index != -1) {
            index = Next[index];
            ++position;
        }
        CursorPosition = position;
        CursorIndex = index;
        return index;
    }

    s32 tailIndex() const
    {
        if (Tail == -1) {
            s32 index = Head;
            while (index != -1 && Next[index] != -1)
                index = Next[index];
            Tail = index;
        }
        return Tail;
    }

    // After a cut the kept entries may sit in any slots, and a new entry goes
    // to slot Count: move them to the first slots so that it lands in a free one.
    void compact()
    {
        s32 index = Head;
        for (s32 i = 0; i < Count; ++i, index = Next[index])
            Scratch[i] = Entries[index];
        for (s32 i = 0; i < Count; ++i) {
            Entries[i] = Scratch[i];
            Next[i] = i + 1 < Count ? i + 1 : -1;
        }
        Head = 0;
        Tail = Count - 1;
    }

    T* Entries;
    s32 Count;
    s32 Capacity;
    s32 Head;
    mutable s32 Tail;
    s32* Next;
    mutable s32 CursorPosition;
    mutable s32 CursorIndex;
    // Room for compact, allocated with the list so that a cut never allocates.
    T* Scratch;
};

} // namespace core
} // namespace vuz
