#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One venom of a volley, dropped at the attack's drop frame.
class CSpiderStateAttack : public CActorState, public NoParamSingleton<CSpiderStateAttack>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeFun_NextState(CStateMachine* machine);
};
