#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// At rest, offering itself to the heroes who touch it and seating those who
// board, until every hero still in the game sits in it. Once ridden it
// offers no more rides.
class CSubmarineStateWait : public CActorState, public NoParamSingleton<CSubmarineStateWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Anywhere but on its way the riders get off.
    void Exit(CStateMachine* machine) override;
};
