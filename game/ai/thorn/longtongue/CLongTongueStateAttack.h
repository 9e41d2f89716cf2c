#pragma once

#include "ai/framework/CActorState.h"

// What both attack states share, never entered itself: the lash cycle of
// wind-up, tongue out and back, and the heroes its box touches are hurt.
class CLongTongueStateAttack : public CActorState
{
public:
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
