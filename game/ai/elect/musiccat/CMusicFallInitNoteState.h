#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A homing note that can be shot down: shots within 150 ms of each other
// play its stagger to the end, and then it falls and breaks on the ground.
class CMusicFallInitNoteState : public CActorState, public NoParamSingleton<CMusicFallInitNoteState>
{
public:
    enum Anim
    {
        ANIM_HOMING = 4,
        ANIM_STAGGER = 5,
        ANIM_FALLING = 6,
    };
    // A shot within this of the last keeps the stagger going, ms.
    static constexpr unsigned STAGGER_WINDOW = 150;
    // Homing acceleration limits, px/s^2, whatever the cat's rate.
    static constexpr float ACC_LIMIT = 12.0f;
    // A whip knocks it away at this, px/s.
    static constexpr float WHIP_KNOCK_SPEED = 200.0f;

    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Breaks on ground once falling; no other contact moves it.
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
