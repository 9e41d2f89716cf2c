/*
 * Sets up the start of the boss fight and hands over to aiming without a condition. Enter makes
 * the heroes invincible, has the boss pick a target and places it there; Exit sets the level's
 * text effect as the state is left.
 */
#include "ai/space/boss/CMindrookInit.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWorm.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"

bool CMindrookInit::Init()
{
    m_checkFuncs = {ChangeFunctionToAim};
    return true;
}

bool CMindrookInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMindrookInit::Enter(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    const int heroes = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < heroes; ++i)
        if (CWorm* hero = dynamic_cast<CWorm*>(level->GetMainPlayer(i)))
            hero->SetInvincible(static_cast<float>(WORM_INVINCIBLE_TIME));
    // The target must be picked before its position is read. With none, the boss keeps its place
    // and m_turnY the value it had.
    boss->PickTarget();
    if (!boss->m_pTarget)
        return;
    boss->SetPosition(boss->m_pTarget->m_pos.X, boss->m_pTarget->m_pos.Y, 0.0f);
    boss->m_turnY = boss->m_pTarget->m_pos.Y + CMindrook::TURN_BELOW_HERO;
}

void CMindrookInit::Exit(CStateMachine*)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->SetTextEffect(CMindrook::TEXT_EFFECT_ID);
}

void CMindrookInit::Update(CStateMachine*) {}

CState* CMindrookInit::ChangeFunctionToAim(CStateMachine*)
{
    return CMindrookAiming::GetSingletonPtr();
}
