#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock appears, falling under the heroes' gravity.
class CEggCockInitState : public CActorState, public NoParamSingleton<CEggCockInitState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    // Its appearance is over.
    static CState* ChangeToWalk(CStateMachine* machine);
};
