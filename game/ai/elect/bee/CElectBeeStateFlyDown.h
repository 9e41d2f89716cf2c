#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dive, which sets no motion of its own; kept: it turns back to the chase
// once the bee is below the dive point, which stays at (0, 0).
class CElectBeeStateFlyDown : public CActorState, public NoParamSingleton<CElectBeeStateFlyDown>
{
public:
    bool Init() override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
