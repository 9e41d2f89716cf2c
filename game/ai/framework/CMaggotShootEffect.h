#pragma once

#include "ai/framework/CGeneralEffect.h"

// The maggot's hit puff: one slot, so a request while it plays is dropped.
class CMaggotShootEffect : public CGeneralEffect
{
public:
    CMaggotShootEffect();
};
