#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The ring wave: it grows about the cat and hurts heroes beside its rim.
class CMusicFullWaveState : public CActorState, public NoParamSingleton<CMusicFullWaveState>
{
public:
    static constexpr int ANIM_RING = 0;
    // Its first scale, 16.16.
    static constexpr unsigned START_SCALE = 6553;
    // It grows as fast as a side wave would travel over this, and hurts
    // within RIM_BAND of its rim, px.
    static constexpr float GROWTH_DIVISOR = 500.0f;
    static constexpr float RIM_BAND = 50.0f;

    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Contacts move it nowhere.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
};
