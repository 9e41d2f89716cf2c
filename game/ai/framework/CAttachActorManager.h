#pragma once

#include "common/base/Singleton.h"

// The process-wide pool of the small short-lived actors that others throw,
// shoot or drop. Created on first use, deleted at shut-down after the game
// states. The pooled actors arrive with the actor class.
class CAttachActorManager : public Singleton<CAttachActorManager>
{
public:
    CAttachActorManager();
    virtual ~CAttachActorManager();
};
