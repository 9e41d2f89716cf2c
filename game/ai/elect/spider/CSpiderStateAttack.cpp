/*
 * Plays the spider's attack animation once while its track goes on being computed, then hands over
 * to the moving state, or to the dead state when a hit has used up its HP.
 */
#include "ai/elect/spider/CSpiderStateAttack.h"

#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateDead.h"
#include "ai/elect/spider/CSpiderStateMove.h"

bool CSpiderStateAttack::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CSpiderStateAttack::Enter(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->SetAnimation(CSpider::ANIM_ATTACK, 1, true);
    // Lowered on entry, so that Attack() does not start with the flag left over from the attack
    // before.
    spider->m_bVenomDropped = false;
    spider->m_playing = true;
    spider->m_visible = true;
}

void CSpiderStateAttack::Update(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->ComputeTrack();
    spider->Attack();
    CActorState::Update(machine);
}

CState* CSpiderStateAttack::ChangeFun_NextState(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    // Death is tested first, so a spider killed as its animation ends dies instead of moving on.
    if (spider->CheckBeAttack() && spider->GetHP() <= 0)
        return CSpiderStateDead::GetSingletonPtr();
    if (spider->HasEnded())
        return CSpiderStateMove::GetSingletonPtr();
    return nullptr;
}
