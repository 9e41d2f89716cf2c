/*
 * Holds the checks that move the centipede from state to state and the geometry behind them. A
 * strike ends in Back, either through Hurt or when its animation runs out, and Back leads to Wait.
 * m_bHurt ties the checks together: IsHurt raises it, IsAttack and IsBack read it, and
 * IsBackFromWait clears it, so a living centipede that was hit withdraws twice before it can
 * strike again.
 */
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStateAttack.h"
#include "ai/thorn/centipede/CCentipedeStateBack.h"
#include "ai/thorn/centipede/CCentipedeStateHurt.h"
#include "ai/thorn/centipede/CCentipedeStateWait.h"

#include <cstdlib>

CCentipede* CCentipedeStaticFunc::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CCentipede>(machine, TQ_MESSAGE_TAG_CENTIPEDE, __FILE__, __LINE__,
                                           __PRETTY_FUNCTION__);
}

bool CCentipedeStaticFunc::IsTwoActorsTouched(CActor* a, CActor* b)
{
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// With a range of 100, a distance of 99.9 truncates to 99 and counts, while 100.0 does not. A
// range of 0, as before the tuning is read, matches nothing.
bool CCentipedeStaticFunc::IsInRange(float x, float y, float cx, float cy, int rangeX, int rangeY)
{
    return std::abs(static_cast<int>(x - cx)) < rangeX && std::abs(static_cast<int>(y - cy)) < rangeY;
}

bool CCentipedeStaticFunc::IsHeroInAttackRange(CCentipede* centipede)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (hero && IsInRange(hero->m_pos.X, hero->m_pos.Y, centipede->m_pos.X, centipede->m_pos.Y,
                              CENTIPEDE_ATTACK_RANGE_X, CENTIPEDE_ATTACK_RANGE_Y))
            return true;
    }
    return false;
}

CState* CCentipedeStaticFunc::IsAttack(CStateMachine* machine)
{
    CCentipede* centipede = CastPointer(machine);
    if (centipede->m_bHurt || !centipede->HasEnded() || !IsHeroInAttackRange(centipede))
        return nullptr;
    return CCentipedeStateAttack::GetSingletonPtr();
}

CState* CCentipedeStaticFunc::IsBackFromWait(CStateMachine* machine)
{
    CCentipede* centipede = CastPointer(machine);
    if (!centipede->m_bHurt || !centipede->HasEnded())
        return nullptr;
    // Cleared on the way out, so the wait after this withdrawal runs its full loops and may end in
    // a strike.
    centipede->m_bHurt = false;
    return CCentipedeStateBack::GetSingletonPtr();
}

// Not a pure test: it raises m_bHurt, which IsBack needs to leave Hurt early.
CState* CCentipedeStaticFunc::IsHurt(CStateMachine* machine)
{
    CCentipede* centipede = CastPointer(machine);
    if (!centipede->HasAttacker())
        return nullptr;
    centipede->m_bHurt = true;
    return CCentipedeStateHurt::GetSingletonPtr();
}

CState* CCentipedeStaticFunc::IsBack(CStateMachine* machine)
{
    CCentipede* centipede = CastPointer(machine);
    // A living centipede breaks off as soon as it is hit; a dead one, or a strike without a hit,
    // plays its animation to the end.
    if (!centipede->IsDead() && centipede->m_bHurt)
        return CCentipedeStateBack::GetSingletonPtr();
    return centipede->HasEnded() ? CCentipedeStateBack::GetSingletonPtr() : nullptr;
}

CState* CCentipedeStaticFunc::IsWait(CStateMachine* machine)
{
    return CastPointer(machine)->HasEnded() ? CCentipedeStateWait::GetSingletonPtr() : nullptr;
}
