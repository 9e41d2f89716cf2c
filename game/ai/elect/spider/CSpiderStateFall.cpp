/*
 * Lets the spider down at m_fFallVelocity until it hangs m_fGossamerMax below its spawn point,
 * then starts it sideways at m_fVelocity and hands over to the moving state.
 */
#include "ai/elect/spider/CSpiderStateFall.h"

#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateDead.h"
#include "ai/elect/spider/CSpiderStateMove.h"

bool CSpiderStateFall::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CSpiderStateFall::Enter(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->SetAnimation(CSpider::ANIM_LET_DOWN, -1, true);
    spider->SetV(spider->m_v.X, spider->m_fFallVelocity);
}

CState* CSpiderStateFall::ChangeFun_NextState(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    if (spider->CheckBeAttack() && spider->GetHP() <= 0)
        return CSpiderStateDead::GetSingletonPtr();
    // Y grows downwards: with a spawn Y of 100 and a maximum of 80, the descent ends at the first
    // check that finds Y at 180 or beyond.
    if (spider->m_pos.Y >= spider->m_spawnPos.Y + spider->m_fGossamerMax) {
        spider->SetV(spider->m_fVelocity, 0.0f);
        return CSpiderStateMove::GetSingletonPtr();
    }
    return nullptr;
}
