/*
 * Decides the outcome of the race and takes the rocket from the finish to the end of the level.
 * CheckRaceFinish fixes arrival and result on the hero, and the racing states' transitions read
 * both flags from there. The win and lose states then call the start, dive and end helpers in that
 * order, keeping their progress in the hero's m_finishStep and m_finishDelay.
 */
#include "ai/space/rocket/RaceFinish.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "common/draw2d/AnimObject2D.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/InGameMediaPlayer.h"

#include <cmath>

namespace {
const int ARRIVED_PAD_MODE = 3;
const float DIVE_SPEED = 200.0f;
// The boss level after a lost race; the sub-level mark is not part of names.
const wchar_t* const BOSS_LEVEL = L"mindrook";
} // namespace

void CheckRaceFinish(CFlyWorm* hero)
{
    if (hero->m_bArrived || hero->m_trackDistance > DISTANCE_PER_DEPTH * HUD_WHOLE_DISTANCE)
        return;
    IActorLevel* level = IActorLevel::Current();
    const CSpaceMindRook* rook = CSpaceMindRook::OfCurrentLevel();
    // An m_arriveTime of 0 counts as a rival still on its way. The result is settled once, because
    // m_bArrived turns later calls away at the top.
    hero->m_bWon = !rook || rook->m_arriveTime == 0;
    hero->m_bArrived = true;
    if (level)
        level->SetPadButtonMode(ARRIVED_PAD_MODE);
}

void StartFinishFlight(CFlyWorm* hero, float delayMs)
{
    hero->ResetEffectAndSpeed();
    if (hero->m_pRocketEmitter)
        hero->m_pRocketEmitter->m_visible = false;
    hero->m_finishDelay = delayMs;
    hero->m_finishStep = FINISH_STEP_WAIT;
    InGameMediaPlayer::GetSingleton();
}

void EndFinishFlight(CFlyWorm* hero, bool won)
{
    hero->m_finishStep = FINISH_STEP_ENDED;
    EndRace(hero, won);
}

void StartDive(CFlyWorm* hero)
{
    // The angle of the screen's diagonal splits the speed between the axes: a 4:3 screen gives a
    // velocity of (-160, 120).
    const float beta = std::atan2(static_cast<float>(SCREEN_HEIGHT), static_cast<float>(SCREEN_WIDTH));
    hero->SetV(-DIVE_SPEED * std::cos(beta), DIVE_SPEED * std::sin(beta));
    hero->SetA(0.0f, 0.0f);
}

void EndRace(CFlyWorm* hero, bool won)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const int current = level->GetCurLevelId();
    int next = current + 1;
    // A lost race with id 7 and the boss level at index 12 goes to 12; a won one goes to 8.
    if (!won && !hero->GetAnotherResult()) {
        level->SetPreLevelId(current);
        const int boss = level->GetLevelIdxByName(BOSS_LEVEL);
        // Without the boss level the game goes on with the next one.
        if (boss >= 0)
            next = boss;
    }
    level->EndLevel(next, -1, true);
}
