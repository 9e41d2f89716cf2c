#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One play of the flight animation, harmless and unhurt, then Fly again.
class CSwarmStateTurn : public CActorState, public NoParamSingleton<CSwarmStateTurn>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
