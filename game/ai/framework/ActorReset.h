#pragma once

#include "ai/framework/CActor.h"

// The framework's reset of a new round without three of its steps: the HP,
// the flag word and whether the actor is in play stay as they are. For the
// actors whose part in the level outlives a restart (the blobs, the maggot,
// the wounds, the circling platforms).
inline void ResetKeepingHPFlagsAndPlay(CActor& actor)
{
    const int hp = actor.m_hp;
    const int flags = actor.m_flags;
    const bool removed = actor.m_bRemoved;
    actor.CActor::Reset();
    actor.m_hp = hp;
    actor.m_flags = flags;
    actor.m_bRemoved = removed;
}
