/*
 * Sends an egg off, settles its hits and turns physics contacts into landing and rolling. The
 * owner's tag selects the branch in each step, and its current animation also shapes the start, so
 * both must be right when Enter runs. Update handles hits before the base class's step. The ground
 * flag links the contacts: while it is clear, a contact picks the rolling speed, and once it is
 * set, later ones only correct the height.
 */
#include "ai/lab/egg/CEggWeaponShotState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/lab/egg/EggWeaponSupport.h"
#include "ai/lab/egg/EggWeaponTuning.h"

#include <cmath>

namespace {

// How a shot leaves its owner: offset from its spawn point, speed, sound.
struct ShotStart
{
    float dx;
    float dy;
    float vx;
    float vy;
    const char* sound;
    int anim;
};

// The ground boxes an egg of the cock's kind lands on, and those the
// mouse's shot stops at; the mouse's shot dies on the last kind.
const int COCK_EGG_FLOOR = 2;
const int MOUSE_SHOT_GROUND = 0x1F7E;
const int MOUSE_SHOT_DEATH_GROUND = 16;

ShotStart StartOf(const CAttachActor& egg)
{
    const int tag = OwnerTag(egg);
    // The owner's facing flag is set while it looks left.
    const float ahead = egg.m_owner && egg.m_owner->IsFace2Right() ? -1.0f : 1.0f;
    if (tag == TQ_MESSAGE_TAG_FLY_CHICKEN) {
        switch (egg.m_owner->m_curAnim) {
        case CEggWeaponShotState::OWNER_ANIM_THROW:
            return {115.0f * ahead, -150.0f, EGG_SHOT_VX * ahead, 0.0f, "SFX/CHICKEN1", CEggWeaponShotState::ANIM_EGG};
        case CEggWeaponShotState::OWNER_ANIM_THROW_UP:
            return {120.0f * ahead, -180.0f, EGG_SHOT_VX * ahead, EGG_SHOT_VY, "SFX/CHICKEN2",
                    CEggWeaponShotState::ANIM_EGG};
        default:
            // Laid: it drops behind the owner.
            return {-12.0f * ahead, -49.0f, 0.0f, 0.0f, "SFX/CHICKEN1", CEggWeaponShotState::ANIM_EGG};
        }
    }
    if (tag == TQ_MESSAGE_TAG_COMPUTER_MOUSE)
        return {0.0f, 0.0f, 0.5f * EGG_SHOT_VX * ahead, 0.0f, nullptr, CEggWeaponShotState::ANIM_MOUSE_SHOT};
    // An owner of another kind, or none, gives a silent egg that starts at rest where it is and
    // falls.
    return {0.0f, 0.0f, 0.0f, 0.0f, nullptr, 0};
}

// The speed a shot rolls at once it lands; false when it cannot roll.
bool RollingSpeed(const CAttachActor& egg, int tag, float& speed)
{
    const float vx = egg.m_v.X;
    // No sideways speed means the egg was laid, so the target's side decides the direction; at
    // equal X it rolls right.
    if (std::fabs(vx) < 0.001f) {
        const CActor* target = OwnerTarget(egg);
        if (!target)
            return false;
        speed = egg.m_pos.X <= target->m_pos.X ? CEggWeaponShotState::ROLL_LAID : -CEggWeaponShotState::ROLL_LAID;
        return true;
    }
    // Landing replaces the flight speed and keeps only its sign: by default a thrown egg drops
    // from 600 to 300 px/s, while the mouse's shot goes from 300 up to 500.
    const float magnitude =
        tag == TQ_MESSAGE_TAG_COMPUTER_MOUSE ? CEggWeaponShotState::ROLL_MOUSE : CEggWeaponShotState::ROLL_THROWN;
    speed = vx >= 0.0f ? magnitude : -magnitude;
    return true;
}

} // namespace

void CEggWeaponShotState::Enter(CStateMachine* machine)
{
    CAttachActor& egg = Child(machine);
    const ShotStart start = StartOf(egg);
    egg.SetPosition(egg.m_pos.X + start.dx, egg.m_pos.Y + start.dy, 0.0f);
    egg.SetV(start.vx, start.vy);
    egg.SetFace2(start.vx > 0.0f);
    egg.SetA(0.0f, static_cast<float>(WORM_G));
    egg.SetAnimation(start.anim, -1, true);
    if (start.sound)
        PlayGameSound(start.sound);
}

void CEggWeaponShotState::Update(CStateMachine* machine)
{
    CAttachActor& egg = Child(machine);
    const int tag = OwnerTag(egg);
    if (tag == TQ_MESSAGE_TAG_FLY_CHICKEN) {
        const bool hit = HurtTouchingAliveHeroes(egg, ACTOR_ATTACK_EGG, ACTOR_ATTACK_GENERAL);
        if (hit || egg.HasAttacker()) {
            Burst(egg, CEffect::TQ_EFFECT_BOMB);
            PlayGameSound("SFX/EXPLOSION");
        }
    } else if (tag == TQ_MESSAGE_TAG_COMPUTER_MOUSE) {
        // Nothing in this branch ends the shot, so it carries on after touching a hero.
        egg.TryToAttack();
    }
    CActorState::Update(machine);
}

bool CEggWeaponShotState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CAttachActor& egg = Child(machine);
    // A contact with no depth at all is taken without any reaction.
    if (!other || !point || point->separation == 0.0f)
        return true;
    const int tag = OwnerTag(egg);
    const int category = other->GetFilterData().categoryBits;
    if (tag == TQ_MESSAGE_TAG_FLY_CHICKEN) {
        // This kind needs an exact match, so a box with further category bits is ignored. The
        // mouse's test below accepts a box that shares at least one bit with its mask.
        if (category != COCK_EGG_FLOOR)
            return true;
    } else if (tag == TQ_MESSAGE_TAG_COMPUTER_MOUSE) {
        if ((category & MOUSE_SHOT_GROUND) == 0)
            return true;
        // 16 lies within the mask, so such a box passes the test above. The shot is only marked
        // here and still goes through the landing steps below.
        if (category == MOUSE_SHOT_DEATH_GROUND) {
            egg.m_bRemoved = true;
            PlayLevelEffect(CEffect::TQ_EFFECT_DIE, egg.m_pos.X, egg.m_pos.Y);
        }
    } else {
        return true;
    }

    const b2Vec2 n = point->normal;
    float dy = 0.0f;
    // With y pointing down, a negative normal points up. For a normal of -1 and a separation of -4
    // (4 px deep) dy is 4, and the egg is lifted by 4 px at the end. Steeper surfaces, from -0.5
    // upward, give no lift.
    if (n.y < -0.5f) {
        egg.ResetVY();
        dy = n.y * point->separation;
    }
    if (!egg.m_bOnGround) {
        // The flight speed must be read before SetV overwrites it, as its sign and size decide how
        // the egg rolls.
        float speed = 0.0f;
        // Without a target a laid egg lies where it landed.
        const bool rolls = RollingSpeed(egg, tag, speed);
        egg.SetV(rolls ? speed : 0.0f, 0.0f);
        egg.SetFace2(speed > 0.0f);
    }
    // Looser than the test for the lift: a steep slope with a normal of -0.3 counts as ground
    // although the height is not corrected there.
    egg.m_bOnGround = n.y < 0.0f;
    egg.SetPosition(egg.m_pos.X, egg.m_pos.Y - dy, 0.0f);
    return true;
}
