#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero riding a vehicle. Its transitions and moves arrive with the hero's moves.
class CWormStateStandOnVehicle : public CWormState, public NoParamSingleton<CWormStateStandOnVehicle>
{
public:
    bool Init() override;
};
