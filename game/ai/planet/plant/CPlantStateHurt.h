#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A flinch from a hit, PLANT_HURT_TIME long; it bites nobody and takes
// nobody meanwhile.
class CPlantStateHurt : public CActorState, public NoParamSingleton<CPlantStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The flinch is over.
    static CState* ChangeFunctionToInit(CStateMachine* machine);
};
