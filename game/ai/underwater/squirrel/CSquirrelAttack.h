#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Slamming the held hero: four slams from side to side and a last one, then
// the throw. Hits and the big rat are ignored meanwhile.
class CSquirrelAttack : public CActorState, public NoParamSingleton<CSquirrelAttack>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The held hero died (no throw), or the last slam has played (the throw
    // and a cackle).
    static CState* ChangeState2Wait(CStateMachine* machine);
};
