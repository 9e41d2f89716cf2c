/*
 * Waits for hits and sorts them into death, a throw or no reaction. The damage is taken inside the
 * transition test, so each call of ChangeFun_NextState can cost hit points.
 */
#include "ai/thorn/maggot/CMaggotStateIdle.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggot/CMaggotStateDead.h"
#include "ai/thorn/maggot/CMaggotStateHurt.h"

#include <cstdlib>

namespace {

// The hero's whip, which never makes it throw.
const int WHIP_ATTACK = 0;

} // namespace

bool CMaggotStateIdle::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CMaggotStateIdle::Enter(CStateMachine* machine)
{
    CMaggot::CastPointer(machine)->SetAnimation(CMaggot::ANIM_IDLE, -1, true);
}

CState* CMaggotStateIdle::ChangeFun_NextState(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
    // Without main player 0 a hit is not even taken.
    if (!hero)
        return nullptr;
    const float dx = hero->m_pos.X - maggot->m_pos.X;
    // Comes before the distance and whip tests, so hits that cause no throw still hurt.
    if (!maggot->CheckAttack())
        return nullptr;
    if (maggot->IsDead())
        return CMaggotStateDead::GetSingletonPtr();
    // The distance is cut to whole pixels first: with a range of 200, 199.8 counts as 199 and is
    // too near, while 200 throws.
    if (std::abs(static_cast<int>(dx)) < MAGGOT_ATTACK_RANGE)
        return nullptr;
    if (maggot->GetAttackerInfo(0).kind == WHIP_ATTACK)
        return nullptr;
    maggot->SetFacing(dx > 0.0f);
    return CMaggotStateHurt::GetSingletonPtr();
}
