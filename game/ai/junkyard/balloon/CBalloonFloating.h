#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Circling the spawn point clockwise, hurting the heroes it touches, until
// the first hit.
class CBalloonFloating : public CActorState, public NoParamSingleton<CBalloonFloating>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeState2Dead(CStateMachine* machine);
};
