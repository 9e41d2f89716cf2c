#pragma once

#include "ai/framework/IActorLevel.h"

// The level's first actor of the class in list order, or null.
template <class T> T* FirstActorOf(IActorLevel& level)
{
    vuz::core::array<CActor*>& actors = level.GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i)
        if (T* actor = dynamic_cast<T*>(actors[i]))
            return actor;
    return nullptr;
}
