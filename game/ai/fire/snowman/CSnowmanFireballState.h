#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A snowman's fireball flying straight at its speed through the level,
// hurting every hero it passes, until it leaves the camera's width.
class CSnowmanFireballState : public CActorState, public NoParamSingleton<CSnowmanFireballState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
