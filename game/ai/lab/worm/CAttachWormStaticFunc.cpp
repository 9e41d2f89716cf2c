/*
 * Holds the transitions and the ground reaction that the small worms' states plug in. They pass
 * data through the worm itself: CheckGround writes m_bOnGround, ChangeToMove reads it and stores
 * the target, and ChangeToJump measures against that target.
 */
#include "ai/lab/worm/CAttachWormStaticFunc.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/lab/worm/CAttachWormDeadState.h"
#include "ai/lab/worm/CAttachWormJumpState.h"
#include "ai/lab/worm/CAttachWormMoveState.h"

#include <cmath>

CAttachActor* CAttachWormStaticFunc::Worm(CStateMachine* machine)
{
    return CActor::CastPointer<CAttachActor>(machine, TQ_MESSAGE_TAG_ATTACH_ACTOR, __FILE__, __LINE__,
                                             __PRETTY_FUNCTION__);
}

CState* CAttachWormStaticFunc::ChangeToMove(CStateMachine* machine)
{
    CAttachActor* worm = Worm(machine);
    const IActorLevel* level = IActorLevel::Current();
    // Renewed even when no change follows, so the target stays current in a fall or leap; the
    // crawl does not run this check and keeps the last one.
    worm->m_boundActor = level ? level->GetNearestMainPlayer(worm, NEAR_ORIENTATION_XY) : nullptr;
    if (worm->m_v.Y < 0.0f || !worm->m_bOnGround)
        return nullptr;
    if (worm->m_curAnim != ANIM_FALL && worm->m_curAnim != ANIM_LEAP)
        return nullptr;
    return CAttachWormMoveState::GetSingletonPtr();
}

CState* CAttachWormStaticFunc::ChangeToJump(CStateMachine* machine)
{
    CAttachActor* worm = Worm(machine);
    const CActor* target = worm->m_boundActor;
    if (!target)
        return nullptr;
    // Height is left out: 49 px apart along x is enough for a leap, exactly 50 is not.
    return std::fabs(worm->m_pos.X - target->m_pos.X) < LEAP_RANGE ? CAttachWormJumpState::GetSingletonPtr() : nullptr;
}

CState* CAttachWormStaticFunc::ChangeToDead(CStateMachine* machine)
{
    CAttachActor* worm = Worm(machine);
    if (!worm->HasAttacker())
        return nullptr;
    // Entry 0 alone is charged, however many hits are listed.
    worm->DecreaseHP(worm->GetAttackerInfo(0).damage);
    return worm->GetHP() <= 0 ? CAttachWormDeadState::GetSingletonPtr() : nullptr;
}

bool CAttachWormStaticFunc::CheckGround(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CAttachActor* worm = Worm(machine);
    if (!other || !point || !(other->GetFilterData().categoryBits & GROUND_CATEGORY) || point->separation == 0.0f)
        return true;
    // The normal points from the ground to the worm; y grows downwards.
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    worm->m_bOnGround = n.y < 0.0f;
    float dx = 0.0f;
    float dy = s * n.y;
    if (n.y >= FLOOR_NORMAL_Y) {
        worm->SetV(0.0f, 0.0f);
        dx = s * n.x;
    } else {
        worm->ResetVY();
    }
    // Box2D gives an overlap a negative separation: with s -3 and n (0, -1), dy is 3 and the worm
    // rises by 3. On a floor dx stays 0, so a slope does not push it sideways.
    worm->SetPosition(worm->m_pos.X - dx, worm->m_pos.Y - dy, 0.0f);
    return true;
}
