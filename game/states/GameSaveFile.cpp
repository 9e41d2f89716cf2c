// The progress file game.sav and the progress it keeps between runs: the
// unlocked and the current main level, the difficulty, the worm cans, the
// achievements, the high scores and times per main level, and the death
// flags. Save record 0 is the file's.
#include "states/Game.h"

#include "common/files/CFileStream.h"
#include "common/files/CMemoryStream.h"
#include "core/vuzMath.h"
#include "states/menu/MSLevelSelectMenu.h"
#include "states/signin.h"

#include "io/DurableFile.h"

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace {

const char* const PROGRESS_FILE_NAME = "game.sav";
const unsigned char PROGRESS_FILE_VERSION = 1;
// The whole file of a record without progress.
const unsigned char NO_PROGRESS = 0;
const unsigned char ACHIEVEMENT_WORD_COUNT = 1;
// The file gives the high-score and the best-time counts one byte each.
const vuz::u32 MAX_FILE_COUNT = 255;
// Everything but the arrays: the six leading bytes, one achievement word,
// the total score, two counts, the total time, the reserved values, the
// statistics count and the death flags.
const std::size_t FIXED_FILE_SIZE = 66;
const std::size_t INT_SIZE = 4;
// The most a file the reader takes holds: every count of one byte at 255
// (achievement words, high scores, levels of two times each) and a
// statistics pair per main level, which a byte counts too.
const std::size_t MOST_FILE_SIZE =
    FIXED_FILE_SIZE + INT_SIZE * ((MAX_FILE_COUNT - ACHIEVEMENT_WORD_COUNT) + MAX_FILE_COUNT + 2 * MAX_FILE_COUNT +
                                  2 * MAX_FILE_COUNT);

const int NORMAL_DIFFICULTY = 1;

// Card i of the level menu shows main level i: a finish unlocks up to the
// main level of the last card, never one that has no card.
bool UnlocksByFinish(int mainLevel)
{
    return mainLevel >= 0 && mainLevel < Game::m_mainLevelCount && mainLevel < MSLevelSelectMenu::CARD_COUNT;
}

bool IsRow(int row) { return row >= 0 && row < Game::SAVE_RECORD_COUNT; }

SAVEDATA& Progress() { return Game::m_saveData[0]; }

// The entry at index, 0 outside the array.
int EntryOr0(const vuz::core::array<int>& entries, int index)
{
    return index >= 0 && static_cast<vuz::u32>(index) < entries.size() ? entries[static_cast<vuz::u32>(index)] : 0;
}

void FillWithZeros(vuz::core::array<int>& entries, int count)
{
    entries.clear();
    for (int i = 0; i < count; ++i)
        entries.push_back(0);
}

void CleanProgress(SAVEDATA& record)
{
    record.m_bHasData = false;
    record.m_highScores.clear();
    record.m_bestTimes.clear();
    record.m_lastRunTimes.clear();
    record.m_statisticsA.clear();
    record.m_statisticsB.clear();
    record.m_unlockedMainLevel = 0;
    record.m_curMainLevel = 0;
    record.m_difficulty = NORMAL_DIFFICULTY;
    record.m_totalHighScore = 0;
    record.m_totalBestTime = 0.0f;
    record.m_achievements.Reset();
    record.m_wormCans = 0;
}

void CreateProgress(SAVEDATA& record)
{
    CleanProgress(record);
    FillWithZeros(record.m_highScores, Game::m_mainLevelCount);
    FillWithZeros(record.m_statisticsA, Game::m_mainLevelCount);
    FillWithZeros(record.m_statisticsB, Game::m_mainLevelCount);
    FillWithZeros(record.m_bestTimes, Game::m_totalLevelNumber);
    FillWithZeros(record.m_lastRunTimes, Game::m_totalLevelNumber);
    record.m_bHasData = true;
    for (vuz::u16& value : record.m_reserved)
        value = 0;
}

// Reads the file's values while it has them. A value past its end makes the
// whole file damaged; it then reads 0 and nothing is taken from it.
class ProgressReader
{
public:
    explicit ProgressReader(CMemoryStream& stream) : m_stream(stream) {}

    bool IsWhole() const { return m_whole; }
    void SetDamaged() { m_whole = false; }

    // Whether count more values of size bytes are there; the file is
    // damaged when not.
    bool Holds(std::size_t count, std::size_t size)
    {
        const std::size_t left = m_stream.GetLength() - m_stream.GetPosition();
        if (m_whole && count > left / size)
            m_whole = false;
        return m_whole;
    }
    unsigned char Byte() { return Holds(1, 1) ? m_stream.ReadUChar() : 0; }
    int Int() { return Holds(1, INT_SIZE) ? m_stream.ReadInt() : 0; }

    // Reads count values into the array; those beyond its size are read and
    // dropped, and entries beyond the count keep their 0.
    void Ints(vuz::core::array<int>& entries, std::size_t count)
    {
        if (!Holds(count, INT_SIZE))
            return;
        for (std::size_t i = 0; i < count; ++i) {
            const int value = m_stream.ReadInt();
            if (i < entries.size())
                entries[static_cast<vuz::u32>(i)] = value;
        }
    }

private:
    CMemoryStream& m_stream;
    bool m_whole = true;
};

// The times and counts of a record are 0 or above whenever the game writes
// them (a finish only raises them from 0); one below 0 comes from a damaged
// file and is read as none, which the menus show as no time.
void NegativeAsNone(vuz::core::array<int>& entries)
{
    for (vuz::u32 i = 0; i < entries.size(); ++i)
        if (entries[i] < 0)
            entries[i] = 0;
}

// A main level id read from the file, held below the table's main levels.
int HeldToTable(int mainLevel)
{
    return mainLevel >= Game::m_mainLevelCount ? Game::m_mainLevelCount - 1 : mainLevel;
}

// The fields after the version byte, into a record made for the table.
void ReadProgress(ProgressReader& in, SAVEDATA& record)
{
    record.m_unlockedMainLevel = HeldToTable(in.Byte());
    record.m_curMainLevel = HeldToTable(in.Byte());
    record.m_difficulty = in.Byte();
    // Four-entry tables are indexed by it.
    if (record.m_difficulty >= Game::DIFFICULTY_COUNT)
        record.m_difficulty = NORMAL_DIFFICULTY;
    record.m_wormCans = in.Byte();

    const unsigned char words = in.Byte();
    for (unsigned char word = 0; word < words; ++word) {
        const vuz::u32 bits = static_cast<vuz::u32>(in.Int());
        if (word == 0)
            record.m_achievements.m_obtained = bits;
    }

    record.m_totalHighScore = in.Int();
    in.Ints(record.m_highScores, in.Byte());
    record.m_totalBestTime = static_cast<float>(in.Int());
    const unsigned char levels = in.Byte();
    in.Ints(record.m_bestTimes, levels);
    in.Ints(record.m_lastRunTimes, levels);
    for (vuz::u16& value : record.m_reserved)
        value = static_cast<vuz::u16>(in.Int());

    const int pairs = in.Int();
    if (pairs < 0)
        in.SetDamaged();
    if (!in.Holds(static_cast<std::size_t>(pairs), 2 * INT_SIZE))
        return;
    for (vuz::u32 i = 0; i < static_cast<vuz::u32>(pairs); ++i) {
        const int a = in.Int();
        const int b = in.Int();
        if (i < record.m_statisticsA.size())
            record.m_statisticsA[i] = a;
        if (i < record.m_statisticsB.size())
            record.m_statisticsB[i] = b;
    }

    for (vuz::u8& flag : record.m_deathFlags)
        flag = in.Byte();

    if (record.m_totalBestTime < 0.0f)
        record.m_totalBestTime = 0.0f;
    for (vuz::core::array<int>* entries : {&record.m_highScores, &record.m_bestTimes, &record.m_lastRunTimes,
                                           &record.m_statisticsA, &record.m_statisticsB})
        NegativeAsNone(*entries);
}

// The whole file into the record; what is wrong with it when it is not one
// this game writes, the record then untouched.
std::string ReadProgressFile(CMemoryStream& stream, SAVEDATA& record)
{
    ProgressReader in(stream);
    const unsigned char version = in.Byte();
    if (version == NO_PROGRESS && stream.GetLength() == 1) {
        CleanProgress(record);
        return "";
    }
    if (version != PROGRESS_FILE_VERSION)
        return "version " + std::to_string(version) + ", not " + std::to_string(PROGRESS_FILE_VERSION);
    // Read beside the record, so that a damaged file leaves nothing half-read
    // in it.
    SAVEDATA read = record;
    CreateProgress(read);
    ReadProgress(in, read);
    if (!in.IsWhole())
        return "cut short: its counts ask for more bytes than it has";
    if (stream.GetPosition() != stream.GetLength())
        return "longer than its last field";
    record = read;
    return "";
}

// The file of a record with progress; false when its counts do not fit
// their bytes.
bool WriteProgress(const SAVEDATA& record, std::vector<char>& bytes)
{
    const vuz::u32 mainLevels = record.m_highScores.size();
    const vuz::u32 levels = record.m_bestTimes.size();
    const vuz::u32 pairs = record.m_statisticsA.size();
    if (mainLevels > MAX_FILE_COUNT || levels > MAX_FILE_COUNT)
        return false;
    bytes.assign(FIXED_FILE_SIZE + INT_SIZE * mainLevels + 2 * INT_SIZE * levels + 2 * INT_SIZE * pairs, 0);

    CMemoryStream out(bytes.data(), bytes.size());
    out.WriteUChar(PROGRESS_FILE_VERSION);
    // Kept: the main levels, the difficulty and the cans go as their low bytes.
    out.WriteUChar(static_cast<unsigned char>(record.m_unlockedMainLevel));
    out.WriteUChar(static_cast<unsigned char>(record.m_curMainLevel));
    out.WriteUChar(static_cast<unsigned char>(record.m_difficulty));
    out.WriteUChar(record.m_wormCans);
    out.WriteUChar(ACHIEVEMENT_WORD_COUNT);
    out.WriteInt(static_cast<int>(record.m_achievements.m_obtained));
    out.WriteInt(record.m_totalHighScore);
    out.WriteUChar(static_cast<unsigned char>(mainLevels));
    for (vuz::u32 i = 0; i < mainLevels; ++i)
        out.WriteInt(record.m_highScores[i]);
    out.WriteInt(vuz::core::truncateSaturated<int>(record.m_totalBestTime));
    out.WriteUChar(static_cast<unsigned char>(levels));
    for (vuz::u32 i = 0; i < levels; ++i)
        out.WriteInt(record.m_bestTimes[i]);
    for (vuz::u32 i = 0; i < levels; ++i)
        out.WriteInt(EntryOr0(record.m_lastRunTimes, static_cast<int>(i)));
    for (vuz::u16 value : record.m_reserved)
        out.WriteInt(value);
    out.WriteInt(static_cast<int>(pairs));
    for (vuz::u32 i = 0; i < pairs; ++i) {
        out.WriteInt(record.m_statisticsA[i]);
        out.WriteInt(EntryOr0(record.m_statisticsB, static_cast<int>(i)));
    }
    for (vuz::u8 flag : record.m_deathFlags)
        out.WriteUChar(flag);
    return out.GetPosition() == bytes.size();
}

// Keeps the larger of the entry and the value.
void Raise(vuz::core::array<int>& entries, int index, int value)
{
    if (index >= 0 && static_cast<vuz::u32>(index) < entries.size() && entries[static_cast<vuz::u32>(index)] < value)
        entries[static_cast<vuz::u32>(index)] = value;
}

} // namespace

void Game::CreateSaveGameData(int row)
{
    if (IsRow(row))
        CreateProgress(m_saveData[row]);
}

void Game::CleanGameData(int row)
{
    if (IsRow(row))
        CleanProgress(m_saveData[row]);
}

void Game::ReadSaveGameData()
{
    if (!signin::open_content_read(0, signin::SAVE_CONTENT, nullptr))
        return;

    CFileStream file;
    std::string unread;
    if (!file.RequestRead(PROGRESS_FILE_NAME, {MOST_FILE_SIZE, "a progress file holds"}, &unread)) {
        CleanGameData(0);
        // No file is a first launch; one that stands is the player's.
        if (vuz::io::standsAt(PROGRESS_FILE_NAME))
            DistrustSaveFile(PROGRESS_FILE_NAME, unread, UNREAD_PROGRESS);
        signin::close_content(signin::SAVE_CONTENT, nullptr);
        return;
    }
    CMemoryStream stream(nullptr, 0);
    stream.Attach(file);
    const std::string why = ReadProgressFile(stream, Progress());
    if (!why.empty()) {
        CleanGameData(0);
        DistrustSaveFile(PROGRESS_FILE_NAME, why, UNREAD_PROGRESS);
    }
    signin::close_content(signin::SAVE_CONTENT, nullptr);
}

void Game::FlushSaveGameData()
{
    if (!signin::open_content_write(0, signin::SAVE_CONTENT, nullptr, false)) {
        SaveError("[save]content_write");
        return;
    }

    std::vector<char> bytes(1, static_cast<char>(NO_PROGRESS));
    std::string why = "the progress does not fit the file's counts";
    const bool built = !Progress().m_bHasData || WriteProgress(Progress(), bytes);
    if (!built || !CFileStream::RequestWrite(PROGRESS_FILE_NAME, bytes.data(), bytes.size(), &why))
        SaveFailed(PROGRESS_FILE_NAME, why, "[save]write");

    signin::close_content(signin::SAVE_CONTENT, nullptr);
}

int Game::GetMainLevelUnlocked() { return HasSaveGameData() ? Progress().m_unlockedMainLevel : 0; }

int Game::GetSavedCurMainLevel() { return HasSaveGameData() ? Progress().m_curMainLevel : 0; }

int Game::GetLevelUnlocked() { return HasSaveGameData() ? GetMainLevelStartIndex(Progress().m_unlockedMainLevel) : 0; }

int Game::GetSavedCurLevel() { return HasSaveGameData() ? GetMainLevelStartIndex(Progress().m_curMainLevel) : 0; }

bool Game::IsLevelUnlocked(int mainLevel) { return GetMainLevelUnlocked() >= mainLevel; }

int Game::GetWormCansCollect() { return Progress().m_wormCans; }

int Game::GetMainLevelHighScore(int mainLevel)
{
    if (!HasSaveGameData())
        return 0;
    if (mainLevel == -1)
        return Progress().m_totalHighScore;
    return mainLevel < m_mainLevelCount ? EntryOr0(Progress().m_highScores, mainLevel) : 0;
}

int Game::GetLevelHighScore(int level)
{
    if (level < 0 || level >= m_totalLevelNumber)
        return 0;
    return GetMainLevelHighScore(GetMainLevelIdByLevel(level));
}

int Game::GetSubLevelBestTime(int index)
{
    if (!HasSaveGameData())
        return 0;
    if (index == -1)
        return vuz::core::truncateSaturated<int>(Progress().m_totalBestTime);
    return index < m_totalLevelNumber ? EntryOr0(Progress().m_bestTimes, index) : 0;
}

int Game::GetLevelBestTime(int index)
{
    return index >= 0 && index < m_totalLevelNumber ? GetSubLevelBestTime(index) : 0;
}

int Game::GetLevelBestTimeTotal()
{
    // Times are durations, compared unsigned when they are kept.
    unsigned long long total = 0;
    const vuz::core::array<int>& times = Progress().m_bestTimes;
    for (vuz::u32 i = 0; i < times.size(); ++i)
        total += static_cast<vuz::u32>(times[i]);
    return total > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(total);
}

void Game::SaveGameCurLevel(int level)
{
    if (HasSaveGameData())
        SaveGameCurMainLevel(GetMainLevelIdByLevel(level));
}

void Game::SaveGameCurMainLevel(int mainLevel)
{
    SAVEDATA& record = Progress();
    if (!record.m_bHasData || mainLevel < 0 || mainLevel > record.m_unlockedMainLevel
        || mainLevel == record.m_curMainLevel)
        return;
    record.m_curMainLevel = mainLevel;
    FlushSaveGameData();
}

void Game::SaveGameUnlockLevel(int level) { SaveGameUnlockMainLevel(GetMainLevelIdByLevel(level)); }

void Game::SaveGameUnlockMainLevel(int mainLevel)
{
    SAVEDATA& record = Progress();
    if (!record.m_bHasData || mainLevel < 0 || mainLevel >= m_mainLevelCount
        || mainLevel <= record.m_unlockedMainLevel)
        return;
    record.m_unlockedMainLevel = mainLevel;
    FlushSaveGameData();
}

void Game::SaveGameDifficulty(int difficulty)
{
    SAVEDATA& record = Progress();
    if (!record.m_bHasData)
        CreateSaveGameData(0);
    else if (record.m_difficulty == difficulty)
        return;
    record.m_difficulty = difficulty;
    FlushSaveGameData();
}

void Game::SaveWormCansCollect(int count)
{
    SAVEDATA& record = Progress();
    if (!record.m_bHasData)
        CreateSaveGameData(0);
    else if (record.m_wormCans == static_cast<vuz::u8>(count))
        return;
    record.m_wormCans = static_cast<vuz::u8>(count);
    FlushSaveGameData();
}

void Game::SaveLevelBestTime(int mainLevel, int timeMs)
{
    vuz::core::array<int>& times = Progress().m_bestTimes;
    if (mainLevel < 0 || static_cast<vuz::u32>(mainLevel) >= times.size())
        return;
    int& best = times[static_cast<vuz::u32>(mainLevel)];
    if (best == 0 || static_cast<vuz::u32>(timeMs) < static_cast<vuz::u32>(best))
        best = timeMs;
}

void Game::SaveGameFinishLevel(int level, int score, float timeMs, int curLevel, int unlockLevel, int row)
{
    if (!HasSaveGameData())
        return;
    SaveGameFinishMainLevel(GetMainLevelIdByLevel(level), score, timeMs, GetMainLevelIdByLevel(curLevel),
                            GetMainLevelIdByLevel(unlockLevel), row);
}

void Game::SaveGameFinishMainLevel(int mainLevel, int score, float timeMs, int curMainLevel, int unlockMainLevel,
                                   int row)
{
    static_assert(SAVE_RECORD_COUNT <= MAX_MAIN_PLAYERS, "each record has its player's statistics");
    if (!IsRow(row) || !m_saveData[row].m_bHasData)
        return;
    SAVEDATA& record = m_saveData[row];
    const int time = vuz::core::truncateSaturated<int>(timeMs);

    // Only the main level finished last has a last-run time.
    FillWithZeros(record.m_lastRunTimes, m_totalLevelNumber);
    if (mainLevel >= 0 && static_cast<vuz::u32>(mainLevel) < record.m_lastRunTimes.size())
        record.m_lastRunTimes[static_cast<vuz::u32>(mainLevel)] = time;

    if (mainLevel >= 0 && mainLevel < m_mainLevelCount) {
        const Achievement& stats = playersAchievement[row];
        Raise(record.m_statisticsA, mainLevel, stats.m_levelCounterA);
        Raise(record.m_statisticsB, mainLevel, stats.m_levelCounterB);
        if (static_cast<vuz::u32>(mainLevel) < record.m_bestTimes.size()) {
            int& best = record.m_bestTimes[static_cast<vuz::u32>(mainLevel)];
            if (best == 0 || static_cast<float>(best) > timeMs)
                best = time;
        }
        Raise(record.m_highScores, mainLevel, score);
    }

    if (UnlocksByFinish(unlockMainLevel) && unlockMainLevel > record.m_unlockedMainLevel)
        record.m_unlockedMainLevel = unlockMainLevel;

    if (curMainLevel >= 0 && curMainLevel <= record.m_unlockedMainLevel && curMainLevel != record.m_curMainLevel)
        record.m_curMainLevel = curMainLevel;
    playersAchievement[row].m_totalPlayTime += timeMs;
    // The last-run times have changed whatever else did: always written.
    FlushSaveGameData();
}
