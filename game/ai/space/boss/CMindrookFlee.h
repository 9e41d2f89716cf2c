#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A whip has wounded the boss: it flees for about 2 s, then aims again; at
// no hit points left it dashes off, shrinks away and ends the level.
class CMindrookFlee : public CActorState, public NoParamSingleton<CMindrookFlee>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToAim(CStateMachine* machine);
};
