#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// On its spot, idling and turning from side to side: it grabs a hero who
// touches it or whom a big rat hands over, and waits for his answer.
class CSquirrelWait : public CActorState, public NoParamSingleton<CSquirrelWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Plasma (or any stronger attack) or the big rat's bite.
    static CState* ChangeState2Dead(CStateMachine* machine);
    // The whip or the gun.
    static CState* ChangeState2Hurt(CStateMachine* machine);
    // The grabbed hero accepted the hold.
    static CState* ChangeState2Attack(CStateMachine* machine);
};
