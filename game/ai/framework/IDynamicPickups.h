#pragma once

#include "core/rect.h"

// The pickups made during play, as the actors that carry them see the
// level's pickup manager. Each record is reached by a handle that stays the
// same while records before it come and go; a handle whose record was
// deleted, or emptied away by a restart, names nothing, and the calls with
// it do nothing.
class IDynamicPickups
{
public:
    virtual ~IDynamicPickups() {}

    // Appends a pickup of the kind at the sprite anchor (x, y); its handle.
    virtual int AddDynamicPickup(int kind, int x, int y, bool available) = 0;
    virtual void SetDynamicPickupPosition(int handle, int x, int y) = 0;
    // Available: shown and collectable.
    virtual void SetDynamicPickupAvailable(int handle, bool available) = 0;
    virtual void DeleteDynamicPickup(int handle) = 0;
    // The animation of the pickup sprite that shows the kind; -1 for a kind
    // that has none.
    virtual int GetPickupAnimation(int kind) const = 0;
    // The anchor of a handle's record and whether it is available; false,
    // with nothing written, for a handle that names nothing.
    virtual bool ReadDynamicPickup(int, int&, int&, bool&) const { return false; }
    // The kind's collision box about its anchor; empty for a kind without one.
    virtual vuz::core::rect<int> GetPickupBox(int) const { return vuz::core::rect<int>(0, 0, 0, 0); }
};
