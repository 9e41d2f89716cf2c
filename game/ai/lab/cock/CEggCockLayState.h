#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock stands and lays one egg, then takes off.
class CEggCockLayState : public CActorState, public NoParamSingleton<CEggCockLayState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Laying is over.
    static CState* ChangeToFly(CStateMachine* machine);
};
