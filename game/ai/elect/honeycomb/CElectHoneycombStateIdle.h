#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waiting for a hero to come near, or for a hit.
class CElectHoneycombStateIdle : public CActorState, public NoParamSingleton<CElectHoneycombStateIdle>
{
public:
    bool Init() override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
