#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The goodbye at the door: hidden until the door has closed, then shown, and the level ends.
class CWoffelBye : public CActorState, public NoParamSingleton<CWoffelBye>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
