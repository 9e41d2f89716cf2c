#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The beaten pile flees: left, back, left a little, then right out of the
// arena with explosions, and the level ends.
class CChunkStateDie : public NoParamSingleton<CChunkStateDie>, public CActorState
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
