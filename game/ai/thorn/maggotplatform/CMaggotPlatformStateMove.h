#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Drifting left at the conveyor's speed while the wave passes: risen a
// quarter of the wave's height it lifts its previous platform, risen the
// whole height it is pulled down, and below its spawn height it stops
// unless its back platform is still high. Dead, it falls.
class CMaggotPlatformStateMove : public CActorState, public NoParamSingleton<CMaggotPlatformStateMove>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
