/*
 * Throws the boss towards the x its target has at take-off, without steering afterwards, and swaps
 * the rising animation for the falling one on the way down. Clearing m_bLanded and m_bSplashed on
 * entry keeps IsSqueezeOrJump from choosing another move until both are set again.
 */
#include "ai/intestine/boss/COrganBossJump.h"

#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"

#include <cstdlib>

bool COrganBossJump::Init()
{
    m_checkFuncs = {COrganBossStaticFunc::IsSqueezeOrJump, COrganBossStaticFunc::IsHurt};
    return true;
}

void COrganBossJump::Enter(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    // The decision never jumps without a target; a missing one counts as here.
    const float targetX = boss->m_jumpTarget ? boss->m_jumpTarget->m_pos.X : boss->m_pos.X;
    const int d = std::abs(static_cast<int>(boss->m_pos.X - targetX));
    // The distance is cut to whole pixels: 500.9 counts as 500 and takes 300 px/s, 501 takes 600.
    float vx = d > COrganBoss::JUMP_NEAR ? COrganBoss::JUMP_SPEED_FAR : COrganBoss::JUMP_SPEED_NEAR;
    if (boss->m_pos.X >= targetX)
        vx = -vx;
    boss->m_bLanded = false;
    // The rise lasts 2200 / 5000 = 0.44 s and the return to the starting height as long again, so
    // a near jump covers about 264 px and a far one 528 unless something stops it.
    boss->SetV(vx, COrganBoss::JUMP_TAKE_OFF);
    boss->SetA(0.0f, COrganBoss::JUMP_GRAVITY);
    boss->SetFace2(vx > 0.0f);
    boss->SetAnimation(COrganBoss::ANIM_JUMP_UP, 1, true);
    boss->m_bSplashed = false;
}

void COrganBossJump::Update(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    // Testing for the rising animation makes the swap happen once; restarting the fall in each
    // update would keep it from ending, and IsSqueezeOrJump needs it ended.
    if (boss->GetV().Y > 0.0f && boss->m_curAnim == COrganBoss::ANIM_JUMP_UP)
        boss->SetAnimation(COrganBoss::ANIM_FALL, 1, true);
    CActorState::Update(machine);
}
