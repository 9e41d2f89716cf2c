// How a level ends: the end-of-level achievements, the heroes' exit, the
// progress saved at the end and the state that follows the level.
#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWormBase.h"
#include "common/sound/CSoundManager.h"
#include "states/Game.h"
#include "states/LevelFrameTrace.h"

namespace {

// The level-end message's sub-kind; its first parameter is the animation type.
const int LEVEL_END_SUB = 1024;
// The save record and the player that the end-of-level achievements count for.
const int ACHIEVEMENT_ROW = 0;
// A sub-level's result is saved with this score.
const int SUB_LEVEL_SCORE = 123;
// Achievement 18: every best time together at most this long (ms).
const int BEST_TIME_TOTAL_LIMIT_MS = 2700000;

enum EndOfLevelAchievement
{
    ACHIEVEMENT_JUNKYARD_LEFT = 1,
    ACHIEVEMENT_RACE_WON = 3,
    ACHIEVEMENT_SPACE_CROSSED = 11,
    ACHIEVEMENT_HARD = 14,
    ACHIEVEMENT_ORIGINAL = 15,
    ACHIEVEMENT_WORLD_WITHOUT_DEATH = 16,
    ACHIEVEMENT_RUN_WITHOUT_DEATH = 17,
    ACHIEVEMENT_FAST_RUN = 18,
};

const int DIFFICULTY_HARD = 2;
const int DIFFICULTY_ORIGINAL = 3;

// The last level of each world.
const char* const WORLD_LAST_LEVELS[] = {"newScrapvale", "skarnixBoss", "underWater_2", "bungee_03",
                                         "lab_03",       "tibbet",      "organ",        "thorn_02"};

bool NotYet(int id)
{
    return !Game::GetGameAchievement(ACHIEVEMENT_ROW, id);
}

bool IsWorldLastLevel(const vuz::core::stringc& name)
{
    for (const char* last : WORLD_LAST_LEVELS)
        if (name == last)
            return true;
    return false;
}

bool IsPauseMenuOnTop()
{
    const GSManager* manager = GSManager::Instance();
    const GameState* top = manager ? manager->GetCurrentState() : nullptr;
    return top && top->GetStateId() == GSManager::GS_IGM_MENU;
}

// The last level of the game: its best time counts, then the run's trophies.
int ThornAchievement()
{
    Game::SaveLevelBestTime(Game::GetMainLevelIdByLevel(Game::GetCurLevelId()), Game::m_mainLevelTimeForRecord);
    const int difficulty = Game::GetDifficulty();
    if (difficulty == DIFFICULTY_HARD && NotYet(ACHIEVEMENT_HARD))
        return ACHIEVEMENT_HARD;
    if (difficulty == DIFFICULTY_ORIGINAL && NotYet(ACHIEVEMENT_ORIGINAL))
        return ACHIEVEMENT_ORIGINAL;
    const Achievement& stats = Game::playersAchievement[ACHIEVEMENT_ROW];
    if (stats.m_startLevelName == L"newScrapvale" && Game::GetQelNeverDead(-1) && NotYet(ACHIEVEMENT_RUN_WITHOUT_DEATH))
        return ACHIEVEMENT_RUN_WITHOUT_DEATH;
    if (Game::GetLevelBestTimeTotal() <= BEST_TIME_TOTAL_LIMIT_MS && NotYet(ACHIEVEMENT_FAST_RUN))
        return ACHIEVEMENT_FAST_RUN;
    return -1;
}

} // namespace

void GSLevel::EndLevel(int nextLevel, int animType, bool save)
{
    // Without progress data no achievement can be kept, and granting one
    // would end the level again at once, which would grant it again.
    if (!IsPauseMenuOnTop() && Game::HasSaveGameData() && GrantLevelEndAchievement(nextLevel, animType, save))
        return;
    CSoundManager::GetSingleton()->StopSound(0, -1);
    Game::FlushAchieveData();
    m_bSaveOnEnd = save;
    Game::m_nextLevelId = nextLevel;
    if (animType == -1) {
        m_bLevelEnded = true;
        m_endAnimType = -1;
    } else {
        m_endAnimType = animType;
    }
}

bool GSLevel::GrantLevelEndAchievement(int nextLevel, int animType, bool save)
{
    const vuz::core::stringc name = CurrentLevelName();
    const IMainPlayer* first = dynamic_cast<const IMainPlayer*>(GetMainPlayer(0));
    int id = -1;
    if (name == "newScrapvale" && NotYet(ACHIEVEMENT_JUNKYARD_LEFT))
        id = ACHIEVEMENT_JUNKYARD_LEFT;
    else if (name == "space_1" && first && first->IsInRaceWinState() && NotYet(ACHIEVEMENT_RACE_WON))
        id = ACHIEVEMENT_RACE_WON;
    else if (name == "space_7" && NotYet(ACHIEVEMENT_SPACE_CROSSED))
        id = ACHIEVEMENT_SPACE_CROSSED;
    else if (NotYet(ACHIEVEMENT_WORLD_WITHOUT_DEATH) && IsWorldLastLevel(name) &&
             !Game::playersAchievement[ACHIEVEMENT_ROW].m_diedInWorld)
        id = ACHIEVEMENT_WORLD_WITHOUT_DEATH;
    else if (name == "thorn_02")
        id = ThornAchievement();
    if (id < 0)
        return false;
    // Its trophy screen ends the level again with the same values.
    Game::SaveGameAchievement(ACHIEVEMENT_ROW, id, nextLevel, animType, save, true);
    return true;
}

void GSLevel::SendLevelEndMessage()
{
    LevelFrameTrace::Step("end-animation");
    bool sent = false;
    bool gone = false;
    for (int i = 0; i < GetMainPlayerCount(); ++i) {
        if (IsMainPlayerGameOver(i))
            continue;
        CActor* player = GetMainPlayer(i);
        CWormBase* hero = dynamic_cast<CWormBase*>(player);
        // A main player without an exit animation has left at once.
        if (!hero || hero->IsFlyAway()) {
            gone = true;
            continue;
        }
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_LEVEL_END_NOTICE;
        pack.sub = LEVEL_END_SUB;
        pack.param1 = m_endAnimType;
        pack.param2 = 0;
        pack.sender = nullptr;
        player->ReceiveMsg(pack);
        sent = true;
    }
    if (!sent && gone) {
        m_bLevelEnded = true;
        m_endAnimType = -1;
    }
}

void GSLevel::UpdateEndTransition()
{
    LevelFrameTrace::Step("end-transition");
    Game::CleanRebirthPointData();
    Game::CleanCheckPointData(-1);
    const int current = Game::GetCurLevelId();
    const int next = Game::m_nextLevelId;
    if (m_bSaveOnEnd) {
        for (int i = 0; i < GetMainPlayerCount(); ++i) {
            if (IsMainPlayerGameOver(i)) {
                Game::ResetPlayerData(i);
                PlayerRebirth(i);
            }
        }
        const float levelTime = static_cast<float>(Game::m_mainLevelTimeForRecord);
        if (Game::GetMainLevelIdByLevel(next) != Game::GetMainLevelIdByLevel(current)) {
            Game::SaveLevelData(true);
            for (int player = 0; player < Game::GetMaxLocalLoadPlayers(); ++player) {
                Game::SetEvaluatedCurScores_Achievement(player, Game::m_curLevelPassTimeThres,
                                                        static_cast<unsigned>(Game::m_mainLevelTimeForRecord));
                Game::SaveGameFinishLevel(current, Game::GetEvaluatedCurScores_Achievement(player), levelTime, next,
                                          next, player);
            }
        } else {
            Game::SaveGameFinishSubLevel(current, SUB_LEVEL_SCORE, levelTime);
            Game::SaveLevelData(false);
        }
        if (IsMainLevelEnd())
            m_bMainLevelEnd = true;
        // Trophies granted at the end show before the summary; the
        // transition runs again once their screen has closed.
        const int trophy = Game::m_achieveDelayedShow.First();
        if (trophy >= 0) {
            m_shownTrophy = trophy;
            Game::m_bShowTrophyGot = true;
            m_trophyFrames = 0;
            return;
        }
        LeaveLevel(GSManager::GS_SUMMARY);
        return;
    }
    const bool nextInTable = next >= 0 && next < Game::m_totalLevelNumber;
    if (Game::m_curLevelType == LEVEL_TYPE_ENDING || !nextInTable)
        LeaveLevel(GSManager::GS_MAIN_MENU);
    else if (GetMainPlayerGameOverCount() == GetMainPlayerCount())
        LeaveLevel(GSManager::GS_CONTINUE);
    else
        LeaveLevel(GSManager::GS_LEVEL);
}

void GSLevel::LeaveLevel(GSManager::GameStateName next)
{
    m_bLeft = true;
    // The change exits this level at once; nothing of it may be touched after.
    GSManager::GetSingleton()->ChangeGameState(next, nullptr, true);
}

bool GSLevel::IsMainLevelEnd() const
{
    const int next = Game::m_nextLevelId;
    if (next < 0 || next >= Game::m_totalLevelNumber || !Game::m_pAllLevelNames)
        return true;
    if (!Game::IsLevelSelectable(next))
        return false;
    return Game::GetMainLevelIdByLevel(next) != Game::GetMainLevelIdByLevel(Game::GetCurLevelId());
}
