#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falling; venom hurts whom it overlaps; landed, an egg may hatch its wound's swarm.
class CExudantStateFall : public CActorState, public NoParamSingleton<CExudantStateFall>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
