/*
 * Turns the boss according to its target's side and squeezes one jet.
 */
#include "ai/intestine/boss/COrganBossSqueeze.h"

#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"

bool COrganBossSqueeze::Init()
{
    m_checkFuncs = {COrganBossStaticFunc::IsSqueezeOrJump, COrganBossStaticFunc::IsHurt};
    return true;
}

void COrganBossSqueeze::Enter(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    // The target is the one kept from the entrance or the last jump, not necessarily the hero
    // whose nearness led to this squeeze.
    if (boss->m_jumpTarget)
        boss->SetFace2(boss->m_pos.X >= boss->m_jumpTarget->m_pos.X);
    boss->SqueezeAcid();
}
