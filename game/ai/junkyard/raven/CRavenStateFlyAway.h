#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// After its peck the raven flies off up and ahead, out of the heroes' aim,
// until it is far enough to be deactivated.
class CRavenStateFlyAway : public CActorState, public NoParamSingleton<CRavenStateFlyAway>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
