#pragma once

#include "core/vuzArray.h"
#include "core/vuzList.h"

namespace vuz {
namespace core {

// A reference to every entry of a list, taken before a walk calls out, so that
// the walk survives the called code removing (and releasing) entries.
template <class T>
class HeldEntries
{
public:
    explicit HeldEntries(const list<T*>& entries)
    {
        Entries.reallocate(entries.size());
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            (*it)->grab();
            Entries.push_back(*it);
        }
    }
    ~HeldEntries()
    {
        for (u32 i = 0; i < Entries.size(); ++i)
            Entries[i]->drop();
    }
    HeldEntries(const HeldEntries&) = delete;
    HeldEntries& operator=(const HeldEntries&) = delete;

    u32 size() const { return Entries.size(); }
    T* operator[](u32 i) const { return Entries[i]; }

private:
    array<T*> Entries;
};

} // namespace core
} // namespace vuz
