#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The colony's attack: it does nothing and never ends. IsIdle, the way back
// once every bug is off screen, is kept but not registered.
class CBugColonyStateAttack : public CActorState, public NoParamSingleton<CBugColonyStateAttack>
{
public:
    bool Init() override { return true; }
    bool Release() override;
    void Update(CStateMachine*) override {}

    static CState* IsIdle(CStateMachine* machine);
};
