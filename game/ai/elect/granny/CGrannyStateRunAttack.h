#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Running to and fro about her spawn point; at her second turn she can be
// aimed at again and the needles are armed.
class CGrannyStateRunAttack : public CActorState, public NoParamSingleton<CGrannyStateRunAttack>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    static CState* ChangeState2Hurt(CStateMachine* machine);
    static CState* ChangeState2Init(CStateMachine* machine);

    // Turns since the run began; shared by every granny.
    int m_turns = 0;
};
