#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock stands and plays its attack mode's animations one after the
// other, each throwing one egg or missile at its step.
class CEggCockAttackState : public CActorState, public NoParamSingleton<CEggCockAttackState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // The walk phase's attack is spent.
    void Exit(CStateMachine* machine) override;

    // The last animation is over.
    static CState* ChangeToWalk(CStateMachine* machine);
};
