#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A fire ball burning out at the pillar, then out of play.
class CFireStateBurn : public CActorState, public NoParamSingleton<CFireStateBurn>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
