#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cat flies at its hero, faster once its throw has played, hurting
// whoever it touches.
class CSkarnixThrowItself : public CActorState, public NoParamSingleton<CSkarnixThrowItself>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToGotoHeaven(CStateMachine* machine);
    static CState* ChangeThrowToBounce(CStateMachine* machine);
    static CState* ChangeFunctionToBite(CStateMachine* machine);
};
