#pragma once

#include "core/vuzTypes.h"

namespace vuz {

// Intrusive reference count of the engine's objects. The creator owns the
// first reference; the drop that reaches zero runs onDelete() while the
// most-derived overrides still dispatch, then deletes the object.
class IReferenceCounted
{
public:
    IReferenceCounted() : ReferenceCounter(1), DebugName(nullptr) {}
    virtual ~IReferenceCounted() {}

    void grab() const { ++ReferenceCounter; }

    bool drop() const
    {
        --ReferenceCounter;
        if (ReferenceCounter == 0) {
            IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
            self->onDelete();
            delete self;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return ReferenceCounter; }
    const c8* getDebugName() const { return DebugName; }

protected:
    // Lets an object detach itself from others before any destructor runs.
    virtual void onDelete() {}
    void setDebugName(const c8* name) { DebugName = name; }

private:
    mutable s32 ReferenceCounter;
    const c8* DebugName;
};

// Makes a holder's one reference point at next (which may be null): next is
// grabbed before the old object is dropped, as both may be the same.
template <class T>
void replaceHeld(T*& held, T* next)
{
    if (next)
        next->grab();
    if (held)
        held->drop();
    held = next;
}

} // namespace vuz
