#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Ridden: the game keys turn and fire the engine, the water drags, the
// level's geometry bounces it, its time runs down or charges at a valve, and
// the camera's view holds it. Ends in a crash or at a vehicle exit.
class CSubmarineStateMove : public CActorState, public NoParamSingleton<CSubmarineStateMove>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    // A knock against the level: bounced off, and hurt when hard.
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
