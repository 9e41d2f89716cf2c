/*
 * Plays the flinch, whose one exit check is IsSqueezeOrJump.
 */
#include "ai/intestine/boss/COrganBossHurt.h"

#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"

bool COrganBossHurt::Init()
{
    m_checkFuncs = {COrganBossStaticFunc::IsSqueezeOrJump};
    return true;
}

void COrganBossHurt::Enter(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    boss->SetAnimation(COrganBoss::ANIM_HURT, 1, true);
    boss->ResetVX();
    // IsSqueezeOrJump waits for this flag, so setting it lets a boss hit in mid-air move on once
    // it lands.
    boss->m_bSplashed = true;
}
