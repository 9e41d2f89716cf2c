#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// An egg its owner throws or lays: it flies under the heroes' gravity, lands
// on the owner's kind of floor, rolls on and bursts on a hero or when hit.
// The owner's tag chooses the behaviour: the egg cock's kind (also the fly
// chicken's) or the electric world's mouse, whose shots only brush heroes.
// The child must have its owner (CAttachActor::m_owner) set; a rolling egg
// heads for the owner's target (CActor::m_boundActor) when it has no speed.
class CEggWeaponShotState : public CActorState, public NoParamSingleton<CEggWeaponShotState>
{
public:
    // Animations of the owner's sprite.
    static constexpr int ANIM_EGG = 13;
    static constexpr int ANIM_MOUSE_SHOT = 5;
    // The owner's animations that throw: straight ahead, and up.
    static constexpr int OWNER_ANIM_THROW = 10;
    static constexpr int OWNER_ANIM_THROW_UP = 11;
    // px/s of a landed egg: laid, thrown, the mouse's shot.
    static constexpr float ROLL_LAID = 100.0f;
    static constexpr float ROLL_THROWN = 300.0f;
    static constexpr float ROLL_MOUSE = 500.0f;

    // Placed beside the owner by its animation and sent off.
    void Enter(CStateMachine* machine) override;
    // Hits, then the motion step.
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    // Always taken, so the child's own ground reaction never runs: the
    // floor of the owner's kind lands and rolls the egg.
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
