#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// After a sting in the dive: climbs away once its animation ends. No hit
// reaches it here.
class CElectBeeStateAttack : public CActorState, public NoParamSingleton<CElectBeeStateAttack>
{
public:
    bool Init() override;

    static CState* ChangeToFlyUp(CStateMachine* machine);
};
