#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Shaken by a hit; hits meanwhile are not taken. Only the first stay lasts
// ELECT_HONEYCOMB_HURT_TIME: the time spent hurt is never reset (kept).
class CElectHoneycombStateHurt : public CActorState, public NoParamSingleton<CElectHoneycombStateHurt>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
