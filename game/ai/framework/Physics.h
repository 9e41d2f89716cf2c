#pragma once

#include "common/base/Singleton.h"

// Owns the level's contact world. Created on first use, deleted at program
// exit; the world itself arrives with the level's physics.
class Physics : public Singleton<Physics>
{
public:
    Physics();
    virtual ~Physics();
};
