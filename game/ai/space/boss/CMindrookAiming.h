#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The boss flies from point to point around its target, picking a pose by
// how steeply it looks down, and throws a hook at each point reached.
class CMindrookAiming : public CActorState, public NoParamSingleton<CMindrookAiming>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // A point was reached: the flag is taken.
    static CState* ChangeFunctionToShoot(CStateMachine* machine);
    // A shot after more than 1000 ms of aiming since the last stun.
    static CState* ChangeFunctionToStun(CStateMachine* machine);
};
