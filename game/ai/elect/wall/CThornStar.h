#pragma once

#include "ai/framework/CActor.h"

// An empty actor that never becomes active, so it is never updated or drawn.
class CThornStar : public CActor
{
public:
    CThornStar();

    void Activate() override {}
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return false; }
    bool Init() override;
    bool Release() override { return true; }
};
