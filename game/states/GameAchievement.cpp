// The players' statistics of the run and the twenty achievements: granted
// into the progress record, told to the online client and queued for their
// trophy screens.
#include "states/Game.h"

#include "states/GSLevel.h"

#include <climits>
#include <cstdint>

// A new grant sets its bit in either this set or the delayed one, never in both, while the save
// record keeps the lasting copy.
ACHIEVEMENT Game::m_achieveJustGot = {};
ACHIEVEMENT Game::m_achieveDelayedShow = {};
bool Game::m_bShowTrophyGot = false;
// The level end held back by a trophy screen, in three parts: level, animation and whether to
// save. An id of -1 means that no level end is held.
int Game::m_enterNextLevelIdByTrophyScreen = -1;
int Game::m_enterNextLevelAnimType = -1;
bool Game::m_enterNextLevelNeedSave = false;
Game::TrophyNotifier Game::m_trophyNotifier = nullptr;

namespace {

// A level finished within its threshold and this much more earns the
// difference as a bonus (ms).
const int TIME_BONUS_GRACE_MS = 10000;
// The evaluated score's weight by difficulty; any other difficulty weighs 1.
const float DIFFICULTY_SCORE_FACTORS[] = {0.7f, 1.0f, 1.5f, 2.0f};
const float OTHER_DIFFICULTY_SCORE_FACTOR = 1.0f;

// Player numbers come from level records: only the two players have statistics.
Achievement* PlayerStats(int player)
{
    // Null also covers -1, so callers test the pointer instead of repeating the range check.
    return player >= 0 && player < Game::MAX_MAIN_PLAYERS ? &Game::playersAchievement[player] : nullptr;
}

// The pointer to member lets the plain getters share one check; a player without statistics reads
// as 0.
int StatOf(int player, int Achievement::*member)
{
    const Achievement* stats = PlayerStats(player);
    return stats ? stats->*member : 0;
}

SAVEDATA* RecordWithData(int row)
{
    // The bounds are tested before the array is touched. A row whose record holds no data counts
    // as no record at all.
    if (row < 0 || row >= Game::SAVE_RECORD_COUNT || !Game::m_saveData[row].m_bHasData)
        return nullptr;
    return &Game::m_saveData[row];
}

// The death flag of a level in a save record; null where there is none.
vuz::u8* DeathFlag(int row, int level)
{
    // Unlike RecordWithData this does not ask for m_bHasData, so flags can be set and cleared in a
    // record that holds no data yet.
    if (row < 0 || row >= Game::SAVE_RECORD_COUNT || level < 0 || level >= SAVEDATA::DEATH_FLAG_COUNT)
        return nullptr;
    return &Game::m_saveData[row].m_deathFlags[level];
}

void EndCurrentLevel(int nextLevel, int animType, bool needSave)
{
    // Without a current level the request is simply dropped.
    if (GSLevel* level = Game::GetCurLevel())
        level->EndLevel(nextLevel, animType, needSave);
}

void StartLevelStatistics(Achievement& stats)
{
    // Only the level's own figures go back to zero. Totals, one-ups, the start level's name and
    // the death marks belong to the run and stay.
    stats.m_levelScore = 0;
    stats.m_levelBonusScore = 0;
    stats.m_evaluatedScore = 0;
    stats.m_levelBonusCount = 0;
    stats.m_levelCounterA = 0;
    stats.m_levelCounterB = 0;
    stats.m_killStats.clear();
}

} // namespace

void ACHIEVEMENT::SetAchievement(int id, bool notify)
{
    if (!IsValid(id))
        return;
    // Each achievement owns one bit, so id 3 sets the value 8. The check above keeps the shift
    // within the word.
    m_obtained |= 1u << id;
    // The client is told on each call with notify set, even if the bit was there already;
    // SaveGameAchievement therefore asks first whether the achievement is held.
    if (notify && Game::m_trophyNotifier)
        Game::m_trophyNotifier(id);
}

int Game::AddScore_Achievement(int score, int player)
{
    Achievement* stats = PlayerStats(player);
    if (!stats)
        return 0;
    // The score goes into the run's total and the level's sum alike, but the level's sum is what
    // the caller gets back.
    stats->m_totalScore += score;
    stats->m_levelScore += score;
    return stats->m_levelScore;
}

void Game::Get1UP_Achievement(int n, int player)
{
    if (Achievement* stats = PlayerStats(player))
        stats->m_oneUps += n;
}

int Game::GetCurScores_Achievement(int player)
{
    return StatOf(player, &Achievement::m_levelScore);
}

int Game::GetTotalScores_Achievement(int player)
{
    return StatOf(player, &Achievement::m_totalScore);
}

void Game::AddBonusScores_Achievement(int player, int score)
{
    if (Achievement* stats = PlayerStats(player)) {
        // Bonus points stay apart from m_totalScore and m_levelScore; they meet the level's score
        // only in SetEvaluatedCurScores_Achievement. The count rises by one per call, whatever the
        // score.
        stats->m_totalBonusScore += score;
        stats->m_levelBonusScore += score;
        stats->m_levelBonusCount += 1;
    }
}

int Game::GetCurBonusScores_Achievement(int player)
{
    return StatOf(player, &Achievement::m_levelBonusScore);
}

int Game::GetTotalBonusScores_Achievement(int player)
{
    return StatOf(player, &Achievement::m_totalBonusScore);
}

int Game::GetCurLevelBonusCollected_Achievement(int player)
{
    return StatOf(player, &Achievement::m_levelBonusCount);
}

void Game::SetEvaluatedCurScores_Achievement(int player, int thresholdMs, unsigned timeMs)
{
    Achievement* stats = PlayerStats(player);
    if (!stats)
        return;
    // In 32 bits: a time past the threshold and its grace gives a negative
    // bonus, which counts as none.
    const std::int32_t timeBonus = static_cast<std::int32_t>(static_cast<std::uint32_t>(thresholdMs) +
                                                             static_cast<std::uint32_t>(TIME_BONUS_GRACE_MS) - timeMs);
    // Added in 64 bits, so that two large scores cannot overflow. With a threshold of 60000 and a
    // time of 50000 the time bonus is 20000; a score of 1000 and a bonus of 500 make 21500, and
    // difficulty 2 weighs that to 32250.
    long long sum = static_cast<long long>(stats->m_levelScore) + stats->m_levelBonusScore;
    if (timeBonus >= 0)
        sum += timeBonus;
    // The difficulty is read at this moment, so the stored result does not follow a later change
    // of it.
    const int difficulty = GetDifficulty();
    const float factor =
        difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? DIFFICULTY_SCORE_FACTORS[difficulty] : OTHER_DIFFICULTY_SCORE_FACTOR;
    const double weighed = static_cast<double>(static_cast<float>(sum) * factor);
    // Held to the limits of int before the cast, because converting a floating value outside them
    // is undefined.
    if (weighed >= static_cast<double>(INT_MAX))
        stats->m_evaluatedScore = INT_MAX;
    else if (weighed <= static_cast<double>(INT_MIN))
        stats->m_evaluatedScore = INT_MIN;
    else
        stats->m_evaluatedScore = static_cast<int>(weighed);
}

int Game::GetEvaluatedCurScores_Achievement(int player)
{
    return StatOf(player, &Achievement::m_evaluatedScore);
}

int Game::GetKillEnemyStats_Achievement(int player, int* kinds, int* counts)
{
    // Entry n of both arrays describes the same kind, in the order of the map. Either array may be
    // null, but one that is given needs room for as many entries as
    // GetKillEnemyStatsCount_Achievement returns.
    const Achievement* stats = PlayerStats(player);
    if (!stats)
        return 0;
    int n = 0;
    for (vuz::core::map<int, int>::ConstIterator it = stats->m_killStats.begin(); it != stats->m_killStats.end();
         ++it, ++n) {
        if (kinds)
            kinds[n] = it->getKey();
        if (counts)
            counts[n] = it->getValue();
    }
    return n;
}

int Game::GetKillEnemyStatsCount_Achievement(int player)
{
    const Achievement* stats = PlayerStats(player);
    return stats ? static_cast<int>(stats->m_killStats.size()) : 0;
}

void Game::InitPlayers_Achievement(bool keepRun, int player)
{
    // A player of -1 stands for everyone now playing, 0 to m_playerCount - 1. A number without
    // statistics is passed over in the loop.
    const int first = player == -1 ? 0 : player;
    const int last = player == -1 ? m_playerCount - 1 : player;
    for (int i = first; i <= last; ++i) {
        Achievement* stats = PlayerStats(i);
        if (!stats)
            continue;
        // Keeping the run clears the level's figures alone; otherwise a fresh object replaces
        // everything, totals included.
        if (keepRun)
            StartLevelStatistics(*stats);
        else
            *stats = Achievement();
    }
}

void Game::SetAchievementFirstStartLevel(int player, const wchar_t* name)
{
    Achievement* stats = PlayerStats(player);
    if (!stats || !name)
        return;
    // A run's start resets the death marks in the statistics as well as the flags in the save
    // record.
    stats->m_startLevelName = name;
    stats->m_diedInLevel = false;
    stats->m_totalPlayTime = 0.0f;
    stats->m_diedInWorld = false;
    // The player's number also serves as the row of the save record here.
    for (int level = 0; level < SAVEDATA::DEATH_FLAG_COUNT; ++level)
        ClearAchievementQelDead(player, level);
}

// Marks the death in the statistics only; the overload with a level sets the flag in the save
// record, so a caller who needs both calls both.
void Game::SetAchievementQelDead(int player)
{
    if (Achievement* stats = PlayerStats(player)) {
        stats->m_diedInLevel = true;
        stats->m_diedInWorld = true;
    }
}

void Game::SetAchievementQelDead(int player, int level)
{
    if (vuz::u8* flag = DeathFlag(player, level))
        *flag = 1;
}

void Game::ClearAchievementQelDead(int player, int level)
{
    if (vuz::u8* flag = DeathFlag(player, level))
        *flag = 0;
}

bool Game::GetQelNeverDead(int level)
{
    // Only record 0 is asked. For -1 a single set flag among all levels is enough to say no.
    if (level == -1) {
        for (vuz::u8 flag : m_saveData[0].m_deathFlags)
            if (flag)
                return false;
        return true;
    }
    const vuz::u8* flag = DeathFlag(0, level);
    // A level outside the flags has no death on record and counts as never died in.
    return !flag || *flag == 0;
}

bool Game::GetGameAchievement(int row, int id)
{
    const SAVEDATA* record = RecordWithData(row);
    return record && record->m_achievements.GetAchievement(id);
}

bool Game::GetGameAchievementUploaded(int row, int id)
{
    const SAVEDATA* record = RecordWithData(row);
    return record && record->m_achievements.GetAchievementUploaded(id);
}

void Game::SaveGameAchievementUploaded(int row, int id)
{
    SAVEDATA* record = RecordWithData(row);
    // Only the mark in memory changes; unlike a new grant, this does not flush the save data.
    if (record && !record->m_achievements.GetAchievementUploaded(id))
        record->m_achievements.SetAchievementUploaded(id);
}

void Game::SaveGameAchievement(int row, int id, int nextLevel, int animType, bool needSave, bool delayed)
{
    SAVEDATA* record = RecordWithData(row);
    // Nothing to keep the achievement in; the level end it carries goes on.
    if (!record || !ACHIEVEMENT::IsValid(id)) {
        // A nextLevel of -1 means that the grant carries no level end.
        if (nextLevel != -1)
            EndCurrentLevel(nextLevel, animType, needSave);
        return;
    }
    ACHIEVEMENT& held = record->m_achievements;
    // An achievement already held brings no second trophy and no second notice, so its level end
    // can go ahead at once.
    if (!held.GetAchievement(id)) {
        // The record's copy notifies the client and the queue's copy below does not, so one grant
        // is told once.
        held.SetAchievement(id, true);
        (delayed ? m_achieveDelayedShow : m_achieveJustGot).SetAchievement(id, false);
        m_bShowTrophyGot = true;
        // The level end waits for the trophy screen to close.
        m_enterNextLevelIdByTrophyScreen = nextLevel;
        m_enterNextLevelAnimType = animType;
        m_enterNextLevelNeedSave = needSave;
    } else if (nextLevel != -1) {
        EndCurrentLevel(nextLevel, animType, needSave);
    }
    // Reached for a new and for a held achievement alike, in the second case after the level end
    // was requested.
    FlushSaveGameData();
}
