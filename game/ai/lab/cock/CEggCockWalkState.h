#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock walks toward the nearest hero, within the camera's view. A walk
// that follows the appearance or a flight starts a phase: it lays after a
// random time and attacks once before.
class CEggCockWalkState : public CActorState, public NoParamSingleton<CEggCockWalkState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The armed attack is due.
    static CState* ChangeToAttack(CStateMachine* machine);
    // It is time to lay.
    static CState* ChangeToLay(CStateMachine* machine);
};
