#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Bobbing up and down in place until a hero comes within its range.
class CElectBeeStateIdle : public CActorState, public NoParamSingleton<CElectBeeStateIdle>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
