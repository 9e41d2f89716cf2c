#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cow falls on her, her crown flies off and bounces to rest, the cow
// moos every 30 s and shakes with the rock; she falls once the rock does.
class CBeautyStateHurt : public CActorState, public NoParamSingleton<CBeautyStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
