/*
 * Starts the entrance as a fall from zero vertical speed, with IsSqueezeOrJump and IsHurt as the
 * ways out.
 */
#include "ai/intestine/boss/COrganBossShow.h"

#include "ai/framework/IActorLevel.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"

bool COrganBossShow::Init()
{
    m_checkFuncs = {COrganBossStaticFunc::IsSqueezeOrJump, COrganBossStaticFunc::IsHurt};
    return true;
}

void COrganBossShow::Enter(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    boss->SetAnimation(COrganBoss::ANIM_FALL, 1, true);
    boss->SetV(COrganBoss::SHOW_DRIFT, 0.0f);
    boss->SetA(0.0f, COrganBoss::SHOW_GRAVITY);
    // While this is false IsSqueezeOrJump returns null, so no attack is chosen yet.
    boss->m_bSplashed = false;
    const IActorLevel* level = IActorLevel::Current();
    // A squeeze may come before the first jump, and IsSqueezeOrJump sets the target only when it
    // picks a jump, so a first one is given here.
    boss->m_jumpTarget = level && level->GetMainPlayerCount() > 0 ? level->GetMainPlayer(0) : nullptr;
}
