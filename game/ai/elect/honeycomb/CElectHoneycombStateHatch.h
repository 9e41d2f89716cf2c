/*
 * Declares the state that lets a bee out in Enter and picks the following state in its check.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One frame: a bee comes out.
class CElectHoneycombStateHatch : public CActorState, public NoParamSingleton<CElectHoneycombStateHatch>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
