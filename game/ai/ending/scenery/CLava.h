#pragma once

#include "ai/framework/CActor.h"

// The ending level's lava, built for CLASS_ID 145: a picture showing its
// spawn animation while it is in play. No hero aims at it.
class CLava : public CActor
{
public:
    static constexpr int CLASS_ID = 145;

    CLava();
    ~CLava() override;

    using CActor::Init;
    bool Init() override;
    bool Release() override;
};
