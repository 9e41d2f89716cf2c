#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Drifting as a cloud about the camera, dropping the bomber at the hero
// every period; a stage of lost hit points sends it to form its line again.
class CLocustStateFloat : public CActorState, public NoParamSingleton<CLocustStateFloat>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    static CState* ChangeToNextState(CStateMachine* machine);
};
