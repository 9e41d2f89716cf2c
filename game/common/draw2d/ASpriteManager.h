#pragma once

#include "common/base/Singleton.h"

// Shares loaded sprites by name among the objects that draw them.
class ASpriteManager : public Singleton<ASpriteManager>
{
public:
    ASpriteManager();
    virtual ~ASpriteManager();
};
