#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The flying form: rises, transforms and fetches the hero (and a second one).
class CWoffelChange : public CActorState, public NoParamSingleton<CWoffelChange>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
