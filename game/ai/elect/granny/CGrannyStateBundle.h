#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Holding a hero in her thread, hurting it at a steady pace, until enough
// jump presses free it.
class CGrannyStateBundle : public CActorState, public NoParamSingleton<CGrannyStateBundle>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Escape(CStateMachine* machine);
};
