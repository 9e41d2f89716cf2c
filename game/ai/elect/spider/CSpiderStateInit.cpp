/*
 * Hangs the spider m_fGossamerMin below its spawn point with its sprite at angle 0, and gives way
 * to the falling state at the first transition check.
 */
#include "ai/elect/spider/CSpiderStateInit.h"

#include "ai/elect/SpriteTurn.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateFall.h"

bool CSpiderStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CSpiderStateInit::Enter(CStateMachine* machine)
{
    CSpider* spider = CSpider::CastPointer(machine);
    spider->SetAnimation(CSpider::ANIM_HANG, -1, true);
    spider->SetPosition(spider->m_spawnPos.X, spider->m_spawnPos.Y + spider->m_fGossamerMin, 0.0f);
    // The falling state keeps the horizontal speed it finds, so the zero here makes the descent
    // straight.
    spider->SetV(0.0f, 0.0f);
    TurnSpriteAboutItself(*spider, 0.0f);
}

CState* CSpiderStateInit::ChangeFun_NextState(CStateMachine*)
{
    return CSpiderStateFall::GetSingletonPtr();
}
