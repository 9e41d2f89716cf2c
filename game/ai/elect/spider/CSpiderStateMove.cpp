/*
 * Swings the spider along its computed track and lets CheckAttack() look for a chance to attack.
 * The outcome travels through m_bAttacking, which the transition check reads to enter the attack
 * state.
 */
#include "ai/elect/spider/CSpiderStateMove.h"

#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateAttack.h"
#include "ai/elect/spider/CSpiderStateDead.h"

bool CSpiderStateMove::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CSpiderStateMove::Enter(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->SetAnimation(CSpider::ANIM_SWING, -1, true);
    spider->m_playing = true;
    spider->m_visible = true;
}

void CSpiderStateMove::Update(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->ComputeTrack();
    // A hurt animation holds attacks back. The update that finds it ended only restores the swing,
    // so CheckAttack() runs again from the next update on.
    if (spider->m_curAnim == CSpider::ANIM_HURT) {
        if (spider->HasEnded())
            spider->SetAnimation(CSpider::ANIM_SWING, -1, true);
    } else if (!spider->m_bAttacking) {
        spider->CheckAttack();
    }
    CActorState::Update(machine);
}

CState* CSpiderStateMove::ChangeFun_NextState(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    // Tested before the attack flag, so a deadly hit wins over an attack already begun.
    if (spider->CheckBeAttack() && spider->GetHP() <= 0)
        return CSpiderStateDead::GetSingletonPtr();
    if (spider->m_bAttacking)
        return CSpiderStateAttack::GetSingletonPtr();
    return nullptr;
}
