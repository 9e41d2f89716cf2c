#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A sinker of the bomb cat's bombardment: dropped from the top of the
// picture, it falls hurting every hero it touches and vanishes where it
// lands.
class CSinkerInitState : public CActorState, public NoParamSingleton<CSinkerInitState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
