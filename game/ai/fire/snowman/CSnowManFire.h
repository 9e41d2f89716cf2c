#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snowman throws its volley at the nearest hero: fireball i leaves once
// SNOWMAN_FIRE_TIME + i * FIRE_INTERVAL_TIME ms have passed. Hits reach it
// here; heroes touching it are hurt.
class CSnowManFire : public CActorState, public NoParamSingleton<CSnowManFire>
{
public:

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Dead: dying; the volley thrown, or hit by whip or plasma: hiding.
    static CState* ChangeFunctionOfFire(CStateMachine* machine);
};
