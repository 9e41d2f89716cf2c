/*
 * Answers questions for the queen's states and acts on them too: one charges her for a hit, the
 * other turns her.
 */
#include "ai/thorn/queen/CQueenStaticFunc.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateDead.h"
#include "ai/thorn/queen/CQueenStateHurt.h"

CState* CQueenStaticFunc::StateAfterHit(CQueen* queen)
{
    if (!queen->CheckAttack())
        return nullptr;
    // CheckAttack has already taken the damage, so this is the HP left after the hit.
    if (queen->GetHP() > 0)
        return CQueenStateHurt::GetSingletonPtr();
    return CQueenStateDead::GetSingletonPtr();
}

bool CQueenStaticFunc::TurnToMainPlayer(CQueen* queen)
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetMainPlayer(0) : nullptr;
    if (!hero)
        return false;
    queen->SetFace2(hero->m_pos.X > queen->m_pos.X);
    return true;
}
