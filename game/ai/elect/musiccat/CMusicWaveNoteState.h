#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The side wave: it sweeps towards the nearest hero, growing with its
// distance from the cat, and leaves at 1000 px.
class CMusicWaveNoteState : public CActorState, public NoParamSingleton<CMusicWaveNoteState>
{
public:
    static constexpr int ANIM_WAVE = 1;
    // Its speed, px/s, and the distance from the cat per 1.0 of scale, px.
    static constexpr float SPEED = 1200.0f;
    static constexpr float SCALE_DISTANCE = 200.0f;

    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Contacts move it nowhere.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
};
