#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Free: bubbling and offering itself to the submarines it touches.
class CValveStateWait : public CActorState, public NoParamSingleton<CValveStateWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // A submarine has docked (and may have left already).
    static CState* IsCharge(CStateMachine* machine);
};
