#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Walking to and fro about the home x, turning to a hero close behind.
class COfficeWorkStateInit : public CActorState, public NoParamSingleton<COfficeWorkStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // A hero in front, nearer than the throw reach but not right up close,
    // once the throw interval has passed.
    static CState* ChangeState2Shoot(CStateMachine* machine);
    static CState* ChangeState2Hurt(CStateMachine* machine);
};
