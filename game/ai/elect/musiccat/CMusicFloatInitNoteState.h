#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A floating note homing in on the nearest hero; touching him it hurts him
// and ends. Whipped it ends; shot it is pushed away and comes back.
class CMusicFloatInitNoteState : public CActorState, public NoParamSingleton<CMusicFloatInitNoteState>
{
public:
    static constexpr int ANIM_FLOAT = 8;
    // Damage to a touched hero, times ENEMY_MULTIPLE.
    static constexpr float TOUCH_DAMAGE = 5.0f;
    // Homing acceleration limits at the cat's rate 1, px/s^2.
    static constexpr float ACC_LIMIT = 12.0f;
    // A shot knocks it away at this, px/s.
    static constexpr float SHOT_KNOCK_SPEED = 100.0f;

    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    // Contacts move it nowhere.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
};
