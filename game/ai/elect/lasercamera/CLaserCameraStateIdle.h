#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waiting with the beam off until a main player comes within range.
class CLaserCameraStateIdle : public CActorState, public NoParamSingleton<CLaserCameraStateIdle>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}

    // The first main player within range starts the attack.
    static CState* IsAttack(CStateMachine* machine);
};
