#pragma once

#include "ai/framework/CActor.h"

// A decorative fan: no body, no state, never a target; it only plays its
// looping animation while active.
class CRollUpFan : public CActor
{
public:
    CRollUpFan();

    // Visible and playing animation 0, looping.
    void Activate() override;
    // The record is read as every actor reads it.
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }
};
