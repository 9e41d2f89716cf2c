#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Where a colony starts; it goes idle at once.
class CBugColonyStateInit : public CActorState, public NoParamSingleton<CBugColonyStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Update(CStateMachine*) override {}

    static CState* InitToWait(CStateMachine* machine);
};
