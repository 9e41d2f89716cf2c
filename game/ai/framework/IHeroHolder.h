#pragma once

#include "core/vector2d.h"

// An enemy that catches and holds a hero (the muscle cat, the red monster,
// the UFO, the granny, the USB snake). Their worlds lie above the hero, so
// the hero finds this through the sender of their messages.
class IHeroHolder
{
public:
    virtual ~IHeroHolder() {}

    // Set while the holder's attack state runs (the UFO's and the red
    // monster's); a catch message only counts while it is clear.
    virtual bool IsAttackFlagSet() const { return false; }
    // Where the holder keeps the held hero (the muscle cat's punch point,
    // the granny's bundle point); false for a holder without one.
    virtual bool GetHoldPoint(vuz::core::vector2df&) const { return false; }
};
