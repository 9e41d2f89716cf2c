#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The beam, three plays long with its sonar, then the release and the climb
// to its rise height above the target.
class CUfoStateAttack : public CActorState, public NoParamSingleton<CUfoStateAttack>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // A hero still held is let go, hurt, also when the UFO is shot.
    void Exit(CStateMachine* machine) override;

    // Any hit.
    static CState* ChangeFunctionToDead(CStateMachine* machine);
    // Released and high enough above the target.
    static CState* ChangeFunctionToInit(CStateMachine* machine);
};
