#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Sweeping the area in a zig-zag, turning at its ends; the swarm's first
// state. Each stage of lost hit points sends it round a circle.
class CLocustStateCurve : public CActorState, public NoParamSingleton<CLocustStateCurve>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeToNextState(CStateMachine* machine);
};
