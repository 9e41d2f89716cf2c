#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hovering at the top, facing the hero; the weapon fires once at the fire
// time.
class CComputerMouseAttackState : public CActorState, public NoParamSingleton<CComputerMouseAttackState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeToLand(CStateMachine* machine);
};
