#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dead perch: out of play from its first update; a hero its snake held
// goes free.
class CUsbSnakeDead : public CActorState, public NoParamSingleton<CUsbSnakeDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
