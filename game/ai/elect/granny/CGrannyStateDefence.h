#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Guarding against hits from the front, which cost her nothing, until she
// has not been hit for a while.
class CGrannyStateDefence : public CActorState, public NoParamSingleton<CGrannyStateDefence>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Init(CStateMachine* machine);
};
