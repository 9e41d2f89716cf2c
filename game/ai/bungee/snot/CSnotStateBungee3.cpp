#include "ai/bungee/snot/CSnotStateBungee3.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"

void CSnotStateBungee3::OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty)
{
    if (!CSnot::IsOutPhase(snot.m_nPhase))
        Chase(snot, hero, ty);
}

void CSnotStateBungee3::EndOfRound(CSnot& snot)
{
    snot.m_bRemoved = true;
    IActorLevel* level = IActorLevel::Current();
    // The game is saved with the achievement: once, not on every frame.
    if (!level || snot.m_bLevelWon)
        return;
    snot.m_bLevelWon = true;
    const int next = level->GetLevelIdxByName(L"space_4");
    if (next >= 0) {
        level->SaveGameAchievement(0, ACHIEVEMENT_ID, next, -1, true, false);
        return;
    }
    // Without the next level the won level would never end.
    level->GrantAchievement(0, ACHIEVEMENT_ID);
    level->EndLevel(-1, -1, true);
}
