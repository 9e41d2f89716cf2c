/*
 * Plays the boss's burst once and, when that animation has ended, takes the boss out of play and
 * saves the achievement together with the next level's id.
 */
#include "ai/intestine/boss/COrganBossDead.h"

#include "ai/framework/IActorLevel.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossStaticFunc.h"

void COrganBossDead::Enter(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    boss->SetAnimation(COrganBoss::ANIM_DEATH, 1, true);
    boss->playSound("SFX/SPLOCH", false, false, false, 0);
    boss->ResetVX();
    boss->SpillBlood();
}

void COrganBossDead::Update(CStateMachine* machine)
{
    COrganBoss* boss = COrganBossStaticFunc::CastPointer(machine);
    // Visibility doubles as the once-only latch: the block clears it, so a further update cannot
    // save the achievement a second time.
    if (boss->m_curAnim == COrganBoss::ANIM_DEATH && boss->HasEnded() && boss->m_visible) {
        boss->m_bRemoved = true;
        boss->m_playing = false;
        boss->m_visible = false;
        if (IActorLevel* level = IActorLevel::Current())
            level->SaveGameAchievement(0, COrganBoss::ACHIEVEMENT_ID, level->GetCurLevelId() + 1, 1, true, false);
    }
    CActorState::Update(machine);
}
