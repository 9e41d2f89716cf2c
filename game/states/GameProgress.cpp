// The progress the level's end and its resets hand to the game: checkpoints,
// the player snapshot, level results, deaths and achievements.
#include "states/Game.h"

#include "ai/framework/MainPlayerCheckPoint.h"
#include "ai/hero/CWormBase.h"
#include "common/base/GameAssert.h"
#include "states/GSLevel.h"

#include <cstdarg>
#include <cstdio>

ACHIEVEMENT Game::m_achieveJustGot = {};
ACHIEVEMENT Game::m_achieveDelayedShow = {};
bool Game::m_bShowTrophyGot = false;
int Game::m_enterNextLevelIdByTrophyScreen = -1;
int Game::m_enterNextLevelAnimType = -1;
bool Game::m_enterNextLevelNeedSave = false;
vuz::core::array<vuz::core::stringc> Game::m_progressCalls;

namespace {

// What a fresh start gives a hero.
const int RESET_LIVES = 10;
const int LINE_CAPACITY = 160;
// The log keeps the latest calls only: a checkpoint may be stored every frame.
const unsigned LOG_CAPACITY = 256;

void LogProgressCall(const char* format, ...)
{
    char line[LINE_CAPACITY];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (Game::m_progressCalls.size() >= LOG_CAPACITY)
        Game::m_progressCalls.erase(0);
    Game::m_progressCalls.push_back(vuz::core::stringc(line));
}

Achievement* PlayerStats(int player)
{
    return player >= 0 && player < Game::MAX_MAIN_PLAYERS ? &Game::playersAchievement[player] : nullptr;
}

// A main player of the current level as a hero; null for another index or
// between levels.
CWormBase* LevelHero(int player)
{
    GSLevel* level = Game::GetCurLevel();
    return level ? dynamic_cast<CWormBase*>(level->GetMainPlayer(player)) : nullptr;
}

void EndCurrentLevel(int nextLevel, int animType, bool needSave)
{
    if (GSLevel* level = Game::GetCurLevel())
        level->EndLevel(nextLevel, animType, needSave);
}

} // namespace

void Game::SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT* data)
{
    GAME_ASSERT_TEXT_AT(player >= 0, "mainPlayerID >= 0", __LINE__);
    GAME_ASSERT_TEXT_AT(data != nullptr, "data != __null", __LINE__);
    GAME_ASSERT_TEXT_AT(data->checkPointID >= 0, "data->checkPointID >= 0", __LINE__);
    LogProgressCall("SaveCheckPoint %d %d %g %g %d", player, data->checkPointID, data->x, data->y, data->bare ? 1 : 0);
}

void Game::LoadCheckPoint(int player)
{
    LogProgressCall("LoadCheckPoint %d", player);
}

void Game::CleanCheckPointData(int player)
{
    LogProgressCall("CleanCheckPointData %d", player);
}

void Game::SaveLevelData(bool mainLevelChanges)
{
    LogProgressCall("SaveLevelData %d", mainLevelChanges ? 1 : 0);
}

void Game::SetEvaluatedCurScores_Achievement(int player, int thresholdMs, unsigned timeMs)
{
    LogProgressCall("SetEvaluatedCurScores_Achievement %d %d %u", player, thresholdMs, timeMs);
}

int Game::GetEvaluatedCurScores_Achievement(int player)
{
    LogProgressCall("GetEvaluatedCurScores_Achievement %d", player);
    const Achievement* stats = PlayerStats(player);
    return stats ? stats->m_evaluatedScore : 0;
}

void Game::InitPlayers_Achievement(bool keepRun, int player)
{
    LogProgressCall("InitPlayers_Achievement %d %d", keepRun ? 1 : 0, player);
}

void Game::SetAchievementQelDead(int player, int level)
{
    LogProgressCall("SetAchievementQelDead %d %d", player, level);
}

void Game::ResetPlayerData(int player)
{
    if (CWormBase* hero = LevelHero(player)) {
        hero->m_lives = RESET_LIVES;
        hero->m_snapshotValue = 0;
    }
}

void Game::SetAchievementQelDead(int player)
{
    if (Achievement* stats = PlayerStats(player)) {
        stats->m_diedInLevel = true;
        stats->m_diedInWorld = true;
    }
}

bool Game::GetQelNeverDead(int level)
{
    const SAVEDATA& record = m_saveData[0];
    if (level == -1) {
        for (vuz::u8 flag : record.m_deathFlags)
            if (flag)
                return false;
        return true;
    }
    if (level < 0 || level >= SAVEDATA::DEATH_FLAG_COUNT)
        return true;
    return record.m_deathFlags[level] == 0;
}

bool Game::GetGameAchievement(int row, int id)
{
    if (row < 0 || row >= SAVE_RECORD_COUNT || !m_saveData[row].m_bHasData)
        return false;
    return m_saveData[row].m_achievements.GetAchievement(id);
}

void Game::SaveGameAchievement(int row, int id, int nextLevel, int animType, bool needSave, bool delayed)
{
    const bool hasData = row >= 0 && row < SAVE_RECORD_COUNT && m_saveData[row].m_bHasData;
    // Nothing to store the achievement in; the level end it carries goes on.
    if (!hasData || !ACHIEVEMENT::IsValid(id)) {
        if (nextLevel != -1)
            EndCurrentLevel(nextLevel, animType, needSave);
        return;
    }
    ACHIEVEMENT& held = m_saveData[row].m_achievements;
    if (!held.GetAchievement(id)) {
        held.SetAchievement(id);
        (delayed ? m_achieveDelayedShow : m_achieveJustGot).SetAchievement(id);
        m_bShowTrophyGot = true;
        m_enterNextLevelIdByTrophyScreen = nextLevel;
        m_enterNextLevelAnimType = animType;
        m_enterNextLevelNeedSave = needSave;
    } else if (nextLevel != -1) {
        EndCurrentLevel(nextLevel, animType, needSave);
    }
    FlushSaveGameData();
}
