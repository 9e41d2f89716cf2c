#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Tells the rival what lies on its course, projects the object, and
// reacts when its hero flies into it.
class CSpaceObjectStateFly : public CActorState, public NoParamSingleton<CSpaceObjectStateFly>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The hero flew into the object: its effect, then Collide for an
    // obstacle, Init for the rest.
    static CState* CheckChange2Collide(CStateMachine* machine);
};
