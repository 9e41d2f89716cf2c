// The progress file game.sav: its layout, what reading makes of damaged or
// foreign files, the updates that a finished level, a new game and the menus
// make, and failed writes that keep the old file.
#include "LevelTable.h"
#include "SaveFolder.h"
#include "engine/io/RecordingFileCalls.h"
#include "engine/io/SaveTargets.h"
#include "game/GeneratedData.h"
#include "game/states/GameDataFixture.h"

#include "common/runtime/Root.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/TaskSaveError.h"
#include "states/menu/MSLevelSelectMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Twelve main levels, the first and the fifth with a sub-level: 14 levels.
const int MAIN_LEVELS = 12;
const int LEVELS = 14;
std::vector<std::wstring> tableNames()
{
    std::vector<std::wstring> names;
    for (int i = 0; i < MAIN_LEVELS; ++i) {
        names.push_back(L"main" + std::to_wstring(i));
        if (i == 0 || i == 4)
            names.push_back(L"@sub" + std::to_wstring(i));
    }
    return names;
}
// A table of that many main levels without sub-levels.
std::vector<std::wstring> mainLevelNames(int count)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.push_back(L"main" + std::to_wstring(i));
    return names;
}
// Level indices of the table.
const int SUB_OF_MAIN_0 = 1;
const int START_OF_MAIN_4 = 5;
const int SUB_OF_MAIN_4 = 6;

std::string le32(std::uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// A progress file written field by field in the file's order.
struct ProgressFile
{
    std::uint8_t version = 1;
    std::uint8_t unlocked = 0;
    std::uint8_t current = 0;
    std::uint8_t difficulty = 1;
    std::uint8_t cans = 0;
    std::vector<std::uint32_t> achievementWords = {0};
    std::int32_t totalScore = 0;
    std::vector<std::int32_t> highScores;
    std::int32_t totalTime = 0;
    // Their count is the file's level count; both have that many entries.
    std::vector<std::int32_t> bestTimes;
    std::vector<std::int32_t> lastRunTimes;
    std::array<std::uint32_t, 3> reserved = {0, 0, 0};
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    // The pairs' count as written; the pairs' number when not set.
    std::int64_t pairCount = -1;
    std::array<std::uint8_t, 30> deaths = {};

    std::string bytes() const
    {
        std::string out;
        for (std::uint8_t b : {version, unlocked, current, difficulty, cans})
            out += static_cast<char>(b);
        out += static_cast<char>(achievementWords.size());
        for (std::uint32_t word : achievementWords)
            out += le32(word);
        out += le32(static_cast<std::uint32_t>(totalScore));
        out += static_cast<char>(highScores.size());
        for (std::int32_t v : highScores)
            out += le32(static_cast<std::uint32_t>(v));
        out += le32(static_cast<std::uint32_t>(totalTime));
        out += static_cast<char>(bestTimes.size());
        for (std::int32_t v : bestTimes)
            out += le32(static_cast<std::uint32_t>(v));
        for (std::int32_t v : lastRunTimes)
            out += le32(static_cast<std::uint32_t>(v));
        for (std::uint32_t v : reserved)
            out += le32(v);
        out += le32(static_cast<std::uint32_t>(pairCount >= 0 ? pairCount : static_cast<std::int64_t>(pairs.size())));
        for (const auto& [a, b] : pairs)
            out += le32(static_cast<std::uint32_t>(a)) + le32(static_cast<std::uint32_t>(b));
        for (std::uint8_t flag : deaths)
            out += static_cast<char>(flag);
        return out;
    }
};

// Entries first, first + 1, ... of a main-level or level array.
std::vector<std::int32_t> counting(int count, std::int32_t first)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}

// A file of the test's table with a distinct value in every field.
ProgressFile fullFile()
{
    ProgressFile file;
    file.unlocked = 9;
    file.current = 4;
    file.difficulty = 2;
    file.cans = 7;
    file.achievementWords = {0x80005u};
    file.totalScore = -5;
    file.highScores = counting(MAIN_LEVELS, 100);
    file.totalTime = 1234;
    file.bestTimes = counting(LEVELS, 60000);
    file.lastRunTimes = counting(LEVELS, 0);
    file.reserved = {1, 2, 65535};
    for (int i = 0; i < MAIN_LEVELS; ++i)
        file.pairs.push_back({10 + i, 20 + i});
    file.deaths[0] = 1;
    file.deaths[29] = 1;
    return file;
}

std::vector<int> entries(const vuz::core::array<int>& values)
{
    std::vector<int> out;
    for (vuz::u32 i = 0; i < values.size(); ++i)
        out.push_back(values[i]);
    return out;
}

// The process keeps no capability: not even root's reads a file its mode
// does not let it read.
bool giveUpRightsOverFileModes()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

std::vector<int> deathFlags()
{
    const SAVEDATA& record = Game::m_saveData[0];
    return std::vector<int>(record.m_deathFlags, record.m_deathFlags + SAVEDATA::DEATH_FLAG_COUNT);
}

// The save files of each test go to a folder of its own; the game's data is
// read as in the game, and a file system lent when the test has none.
class ProgressFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Data.Enter();
        Saves.reset(new test::SaveFolder());
        test::useLevelTable(tableNames());
        resetRecord();
    }

    void TearDown() override
    {
        Game::ReleaseAllTasks();
        Game::m_unreadSaves = 0;
        vuz::io::forgetPathsKeptAside();
        resetRecord();
        test::releaseLevelTable();
        Saves.reset();
        Data.Leave();
    }

    static void resetRecord()
    {
        Game::CleanGameData(0);
        for (vuz::u8& flag : Game::m_saveData[0].m_deathFlags)
            flag = 0;
        for (vuz::u16& value : Game::m_saveData[0].m_reserved)
            value = 0;
        for (Achievement& stats : Game::playersAchievement)
            stats = Achievement();
    }

    // Reads the bytes as the progress file.
    void readFile(const std::string& bytes)
    {
        Saves->write("game.sav", bytes);
        Game::ReadSaveGameData();
    }

    std::string savedFile() const { return Saves->read("game.sav"); }

    // The save-error notices queued.
    static std::vector<std::string> saveErrors()
    {
        std::vector<std::string> texts;
        for (Game::TaskList::Iterator it = Game::m_tasksError.begin(); it != Game::m_tasksError.end(); ++it)
            if (TaskSaveError* task = dynamic_cast<TaskSaveError*>(*it))
                texts.push_back(task->GetText());
        return texts;
    }

    test::GameDataFolder Data;
    std::unique_ptr<test::SaveFolder> Saves;
};

TEST_F(ProgressFileTest, EveryFieldHasItsPlaceAndReadsBackTheSame)
{
    const std::string expected = fullFile().bytes();
    ASSERT_EQ(expected.size(), 66u + 12u * MAIN_LEVELS + 8u * LEVELS);

    readFile(expected);
    ASSERT_TRUE(Game::HasSaveGameData());
    const SAVEDATA& record = Game::m_saveData[0];
    EXPECT_EQ(Game::GetMainLevelUnlocked(), 9);
    EXPECT_EQ(Game::GetSavedCurMainLevel(), 4);
    EXPECT_EQ(Game::GetDifficulty(), 2);
    EXPECT_EQ(Game::GetWormCansCollect(), 7);
    EXPECT_TRUE(Game::GetGameAchievement(0, 19));
    EXPECT_TRUE(Game::GetGameAchievement(0, 2));
    EXPECT_FALSE(Game::GetGameAchievement(0, 1));
    EXPECT_EQ(record.m_totalHighScore, -5);
    EXPECT_EQ(entries(record.m_highScores), counting(MAIN_LEVELS, 100));
    EXPECT_FLOAT_EQ(record.m_totalBestTime, 1234.0f);
    EXPECT_EQ(entries(record.m_bestTimes), counting(LEVELS, 60000));
    EXPECT_EQ(entries(record.m_lastRunTimes), counting(LEVELS, 0));
    EXPECT_EQ(std::vector<int>(record.m_reserved, record.m_reserved + 3), (std::vector<int>{1, 2, 65535}));
    EXPECT_EQ(entries(record.m_statisticsA), counting(MAIN_LEVELS, 10));
    EXPECT_EQ(entries(record.m_statisticsB), counting(MAIN_LEVELS, 20));
    EXPECT_EQ(deathFlags()[0], 1);
    EXPECT_EQ(deathFlags()[29], 1);
    EXPECT_EQ(deathFlags()[1], 0);

    // Written back unchanged; the total time goes as its whole milliseconds.
    Game::m_saveData[0].m_totalBestTime = 1234.9f;
    Game::FlushSaveGameData();
    EXPECT_EQ(savedFile(), expected);
    EXPECT_TRUE(saveErrors().empty());
    EXPECT_FALSE(Saves->has("game.sav.tmp"));
}

TEST_F(ProgressFileTest, ACleanedRecordWritesOneZeroByteThatReadsAsNoData)
{
    readFile(fullFile().bytes());
    ASSERT_TRUE(Game::HasSaveGameData());
    Game::CleanGameData(0);
    Game::FlushSaveGameData();
    EXPECT_EQ(savedFile(), std::string(1, '\0'));

    Game::CreateSaveGameData(0);
    Game::ReadSaveGameData();
    EXPECT_FALSE(Game::HasSaveGameData());
    EXPECT_EQ(Game::GetMainLevelUnlocked(), 0);
    EXPECT_EQ(Game::GetDifficulty(), 1) << "normal";
    EXPECT_EQ(deathFlags()[29], 1) << "cleaning keeps the death flags";
}

TEST_F(ProgressFileTest, MainLevelsAreHeldToTheTableAndTheDifficultyToItsFourValues)
{
    struct Case
    {
        std::uint8_t unlocked, current, difficulty;
        int readUnlocked, readCurrent, readDifficulty;
    } cases[] = {
        {200, 5, 3, 11, 5, 3},   {12, 12, 0, 11, 11, 0},  {11, 0, 2, 11, 0, 2},
        {3, 200, 7, 3, 11, 1},   {0, 0, 255, 0, 0, 1},    {9, 4, 4, 9, 4, 1},
    };
    for (const Case& c : cases) {
        ProgressFile file = fullFile();
        file.unlocked = c.unlocked;
        file.current = c.current;
        file.difficulty = c.difficulty;
        readFile(file.bytes());
        SCOPED_TRACE(testing::Message() << int(c.unlocked) << " " << int(c.current) << " " << int(c.difficulty));
        ASSERT_TRUE(Game::HasSaveGameData());
        EXPECT_EQ(Game::GetMainLevelUnlocked(), c.readUnlocked);
        EXPECT_EQ(Game::GetSavedCurMainLevel(), c.readCurrent);
        EXPECT_EQ(Game::GetDifficulty(), c.readDifficulty);
    }
}

// A file of another table: surplus entries are read past, missing ones stay
// 0, and every field after them is read from its own place.
TEST_F(ProgressFileTest, AFileOfAnotherTableSkipsTheSurplusAndStaysAligned)
{
    struct Case
    {
        const char* what;
        int mainLevels, levels;
        std::uint32_t achievementWords;
    } cases[] = {
        {"larger table", 15, 20, 1},
        {"smaller table", 3, 4, 1},
        {"empty arrays", 0, 0, 1},
        {"more achievement words", MAIN_LEVELS, LEVELS, 3},
        {"no achievement word", MAIN_LEVELS, LEVELS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressFile file = fullFile();
        file.achievementWords = std::vector<std::uint32_t>(c.achievementWords, 0xdead0000u);
        if (c.achievementWords > 0)
            file.achievementWords[0] = 0x4u;
        file.highScores = counting(c.mainLevels, 100);
        file.bestTimes = counting(c.levels, 60000);
        file.lastRunTimes = counting(c.levels, 0);
        file.pairs.clear();
        for (int i = 0; i < c.mainLevels; ++i)
            file.pairs.push_back({10 + i, 20 + i});
        readFile(file.bytes());

        ASSERT_TRUE(Game::HasSaveGameData());
        const SAVEDATA& record = Game::m_saveData[0];
        const auto kept = [](int stored, int count, std::int32_t first) {
            std::vector<std::int32_t> values = counting(std::min(stored, count), first);
            values.resize(static_cast<size_t>(count), 0);
            return values;
        };
        EXPECT_EQ(Game::GetGameAchievement(0, 2), c.achievementWords > 0);
        EXPECT_FALSE(Game::GetGameAchievement(0, 16)) << "later words are dropped";
        EXPECT_EQ(entries(record.m_highScores), kept(c.mainLevels, MAIN_LEVELS, 100));
        EXPECT_FLOAT_EQ(record.m_totalBestTime, 1234.0f);
        EXPECT_EQ(entries(record.m_bestTimes), kept(c.levels, LEVELS, 60000));
        EXPECT_EQ(entries(record.m_lastRunTimes), kept(c.levels, LEVELS, 0));
        EXPECT_EQ(record.m_reserved[2], 65535);
        EXPECT_EQ(entries(record.m_statisticsA), kept(c.mainLevels, MAIN_LEVELS, 10));
        EXPECT_EQ(entries(record.m_statisticsB), kept(c.mainLevels, MAIN_LEVELS, 20));
        EXPECT_EQ(deathFlags()[0], 1);
        EXPECT_EQ(deathFlags()[29], 1);
        EXPECT_EQ(deathFlags()[28], 0);
    }
}

// A time or a count below 0 is none of the game's: it reads as none (0),
// so that the level menu shows no time rather than "-35791:23"; every other
// field of the file is read as it is.
TEST_F(ProgressFileTest, ATimeOrCountBelowZeroReadsAsNone)
{
    const std::int32_t lowest = INT32_MIN;
    struct Case
    {
        const char* what;
        void (*damage)(ProgressFile&, std::int32_t);
        // The record's entries that must read 0, and the field of each kind.
        vuz::core::array<int> SAVEDATA::*entries;
        int index;
    } cases[] = {
        {"best time", [](ProgressFile& f, std::int32_t v) { f.bestTimes[0] = v; }, &SAVEDATA::m_bestTimes, 0},
        {"best time of a sub-level", [](ProgressFile& f, std::int32_t v) { f.bestTimes[SUB_OF_MAIN_4] = v; },
         &SAVEDATA::m_bestTimes, SUB_OF_MAIN_4},
        {"last-run time", [](ProgressFile& f, std::int32_t v) { f.lastRunTimes[3] = v; }, &SAVEDATA::m_lastRunTimes,
         3},
        {"high score", [](ProgressFile& f, std::int32_t v) { f.highScores[2] = v; }, &SAVEDATA::m_highScores, 2},
        {"statistics A", [](ProgressFile& f, std::int32_t v) { f.pairs[5].first = v; }, &SAVEDATA::m_statisticsA, 5},
        {"statistics B", [](ProgressFile& f, std::int32_t v) { f.pairs[5].second = v; }, &SAVEDATA::m_statisticsB,
         5},
        {"total best time", [](ProgressFile& f, std::int32_t v) { f.totalTime = v; }, nullptr, 0},
    };
    for (const Case& c : cases) {
        for (std::int32_t value : {lowest, -1}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << value);
            ProgressFile file = fullFile();
            c.damage(file, value);
            readFile(file.bytes());
            ASSERT_TRUE(Game::HasSaveGameData()) << "the rest of the file is kept";
            SAVEDATA& record = Game::m_saveData[0];
            ProgressFile expected = fullFile();
            c.damage(expected, 0);
            if (c.entries) {
                EXPECT_EQ(entries(record.*(c.entries))[static_cast<size_t>(c.index)], 0);
            } else {
                EXPECT_FLOAT_EQ(record.m_totalBestTime, 0.0f);
                EXPECT_EQ(Game::GetSubLevelBestTime(-1), 0);
            }
            // Written back, the file is the whole one with a 0 there.
            Game::FlushSaveGameData();
            EXPECT_EQ(savedFile(), expected.bytes());
        }
    }

    // As the level menu asks it: no time, whatever the entry held.
    ProgressFile file = fullFile();
    file.bestTimes[0] = lowest;
    readFile(file.bytes());
    EXPECT_EQ(Game::GetLevelBestTime(0), 0);
    EXPECT_EQ(Game::GetLevelBestTime(2), 60002) << "the other levels keep theirs";
    EXPECT_EQ(Game::GetLevelBestTimeTotal(), [] {
        int sum = 0;
        for (int i = 1; i < LEVELS; ++i)
            sum += 60000 + i;
        return sum;
    }());
}

// Whatever is missing, nothing of a damaged file is taken, not even the
// fields before the damage.
TEST_F(ProgressFileTest, AFileShorterThanItsCountsOrOfAnotherVersionLeavesNoData)
{
    const std::string whole = fullFile().bytes();
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t length = 0; length < whole.size(); ++length)
        files.push_back({"cut to " + std::to_string(length), whole.substr(0, length)});
    ProgressFile version = fullFile();
    version.version = 2;
    files.push_back({"version 2", version.bytes()});
    for (std::int64_t count : {std::int64_t(0x7fffffff), std::int64_t(0x80000000), std::int64_t(13)}) {
        ProgressFile pairs = fullFile();
        pairs.pairCount = count;
        files.push_back({"statistics count " + std::to_string(count), pairs.bytes()});
    }
    ProgressFile words = fullFile();
    words.achievementWords.assign(255, 1u);
    files.push_back({"255 achievement words", words.bytes().substr(0, 600)});

    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        resetRecord();
        Game::CreateSaveGameData(0);
        Game::m_saveData[0].m_unlockedMainLevel = 6;
        readFile(bytes);
        EXPECT_FALSE(Game::HasSaveGameData());
        EXPECT_EQ(Game::GetMainLevelUnlocked(), 0);
        EXPECT_EQ(Game::m_saveData[0].m_unlockedMainLevel, 0) << "cleaned";
        EXPECT_EQ(deathFlags(), std::vector<int>(SAVEDATA::DEATH_FLAG_COUNT, 0)) << "nothing half-read";
        EXPECT_EQ(Game::m_saveData[0].m_reserved[0], 0);
    }

    Saves->remove("game.sav");
    Game::CreateSaveGameData(0);
    Game::ReadSaveGameData();
    EXPECT_FALSE(Game::HasSaveGameData()) << "no file";
}

// A progress file that stands but is not one this game writes reads as no
// progress, as a missing one does; unlike a missing one it is the player's:
// it is named, the player is told once, and a new game's first save keeps
// its bytes aside as game.sav.bad before writing anew.
TEST_F(ProgressFileTest, AFileThatStandsButCannotBeReadIsToldOnceAndKeptAsideByTheNewGame)
{
    const std::string whole = fullFile().bytes();
    std::mt19937 random(139);
    std::string noise(whole.size(), '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    ProgressFile version = fullFile();
    version.version = 2;
    const struct
    {
        const char* what;
        bool folder;
        std::string bytes;
    } cases[] = {
        {"a folder", true, ""},
        {"empty", false, ""},
        {"cut", false, whole.substr(0, whole.size() / 2)},
        {"random bytes", false, noise},
        {"zeros", false, std::string(whole.size(), '\0')},
        {"version 2", false, version.bytes()},
        {"a byte past its last field", false, whole + "x"},
        {"no progress and a byte more", false, std::string(2, '\0')},
    };
    const size_t fresh = 66u + 12u * MAIN_LEVELS + 8u * LEVELS;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetRecord();
        if (c.folder)
            std::filesystem::create_directories(Saves->path("game.sav/inside"));
        else
            Saves->write("game.sav", c.bytes);

        Game::ReadSaveGameData();
        EXPECT_FALSE(Game::HasSaveGameData());
        EXPECT_TRUE(saveErrors().empty()) << "told once the saves are all read";
        Game::TellUnreadSaves();
        Game::TellUnreadSaves();
        EXPECT_EQ(saveErrors(), std::vector<std::string>{TaskSaveError::PROGRESS_NOT_READ});

        Game::SaveGameDifficulty(1);
        EXPECT_EQ(savedFile().size(), fresh) << "the new game's progress";
        if (c.folder)
            EXPECT_TRUE(std::filesystem::is_directory(Saves->path("game.sav.bad/inside")));
        else
            EXPECT_EQ(Saves->read("game.sav.bad"), c.bytes);
        Game::SaveGameDifficulty(2);
        EXPECT_FALSE(Saves->has("game.sav.bad2")) << "kept aside once";
        EXPECT_EQ(saveErrors().size(), 1u) << "no failed save";

        Game::ReleaseAllTasks();
        std::filesystem::remove_all(Saves->path("game.sav.bad"));
    }

    // A missing file is a first launch, and the one-byte file of no progress
    // is this game's own.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "no progress");
        resetRecord();
        if (missing)
            Saves->remove("game.sav");
        else
            Saves->write("game.sav", std::string(1, '\0'));
        Game::ReadSaveGameData();
        Game::TellUnreadSaves();
        EXPECT_TRUE(saveErrors().empty());
        Game::SaveGameDifficulty(1);
        EXPECT_EQ(savedFile().size(), fresh);
        EXPECT_FALSE(Saves->has("game.sav.bad"));
    }
}

// What stands in a save's place but does not open is named with the
// opener's reason, as the online files' are: none reads as "empty" or a bare
// "cannot be read". A file larger than its kind holds is refused by its size
// before any of it is read, 2 GiB within a second. Each is kept aside, not
// written over, by the next save.
TEST_F(ProgressFileTest, ASaveThatDoesNotOpenIsNamedWithTheOpenersReasonAndKeptAside)
{
    const auto pipe = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const auto loop = [](const std::string& path) { std::filesystem::create_symlink(path, path); };
    const auto dangling = [](const std::string& path) { std::filesystem::create_symlink(path + ".gone", path); };
    const auto sparse = [](std::uintmax_t size) {
        return [size](const std::string& path) {
            std::ofstream(path, std::ios::binary).put('\x01');
            std::filesystem::resize_file(path, size);
        };
    };
    const struct
    {
        const char* what;
        std::function<void(const std::string&)> stage;
        // Empty: larger than the file's kind holds.
        std::string reason;
    } damages[] = {
        {"a named pipe", pipe, "not a regular file"},
        {"a link loop", loop, "a loop of links"},
        {"a dangling link", dangling, "a link to a missing file"},
        {"past 2 GiB", sparse(0x80000000ULL), "too large: 2147483648 bytes, more than the 2147483647 a file may hold"},
        {"of 2 GiB", sparse(0x7FFFFFFF), ""},
    };
    const std::pair<std::string, std::string> files[] = {
        {"game.sav", "6182 a progress file holds"},
        {"option.sav", "15 an options file holds"},
    };
    for (const auto& [file, most] : files) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(file + " " + damage.what);
            const std::string reason = damage.reason.empty() ? "too large: 2147483647 bytes, more than the " + most
                                                             : damage.reason;
            const bool progress = file == "game.sav";
            resetRecord();
            damage.stage(Saves->path(file));
            testing::internal::CaptureStderr();
            const auto start = std::chrono::steady_clock::now();
            if (progress)
                Game::ReadSaveGameData();
            else
                Game::ReadOptionData();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "game: " + file + ": " + reason + "; kept aside before the next save over it\n");
            Game::TellUnreadSaves();
            EXPECT_EQ(saveErrors(), std::vector<std::string>{progress ? TaskSaveError::PROGRESS_NOT_READ
                                                                       : TaskSaveError::SETTINGS_NOT_READ});

            const auto kind = std::filesystem::symlink_status(Saves->path(file)).type();
            if (progress)
                Game::SaveGameDifficulty(1);
            else
                Game::SaveOptionData(*Game::GetOptionData());
            EXPECT_EQ(std::filesystem::symlink_status(Saves->path(file + ".bad")).type(), kind);
            EXPECT_TRUE(std::filesystem::is_regular_file(Saves->path(file))) << "written anew";
            EXPECT_EQ(saveErrors().size(), 1u) << "no failed save";

            Game::ReleaseAllTasks();
            Game::m_unreadSaves = 0;
            vuz::io::forgetPathsKeptAside();
            for (const std::string& name : {file, file + ".bad"})
                std::filesystem::remove(Saves->path(name));
        }
    }
}

// A file the game may not read, as a player finds a game.sav that a run with
// sudo left (mode 600, root's): the child gives up the rights that pass over
// a file's mode (root's, or a namespace's root's, as under the test command)
// and reads a file of mode 000.
TEST_F(ProgressFileTest, AFileThePlayerCannotReadIsToldAndKeptAsideByTheNewGame)
{
    const std::string old = fullFile().bytes();
    Saves->write("game.sav", old);
    std::filesystem::permissions(Saves->path("game.sav"), std::filesystem::perms::none);
    EXPECT_EXIT(
        {
            if (!giveUpRightsOverFileModes())
                std::_Exit(10);
            Game::ReadSaveGameData();
            Game::TellUnreadSaves();
            if (Game::HasSaveGameData() || saveErrors() != std::vector<std::string>{TaskSaveError::PROGRESS_NOT_READ})
                std::_Exit(11);
            Game::SaveGameDifficulty(1);
            std::_Exit(saveErrors().size() == 1 ? 0 : 12);
        },
        testing::ExitedWithCode(0), "game: game.sav: permission denied; kept aside before the next save over it");
    std::filesystem::permissions(Saves->path("game.sav.bad"), std::filesystem::perms::owner_read);
    EXPECT_EQ(Saves->read("game.sav.bad"), old);
    EXPECT_EQ(savedFile().size(), 66u + 12u * MAIN_LEVELS + 8u * LEVELS);
}

TEST_F(ProgressFileTest, FinishingAMainLevelKeepsItsBestTimeAndScoreAndTheLargestStatistics)
{
    struct Case
    {
        int oldBest;
        float time;
        int newBest;
    } cases[] = {
        {0, 61000.7f, 61000},     {61001, 61000.7f, 61000}, {61000, 61000.7f, 61000},
        {70000, 61000.7f, 61000}, {60000, 61000.7f, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldBest);
        Game::CreateSaveGameData(0);
        SAVEDATA& record = Game::m_saveData[0];
        record.m_bestTimes[4] = c.oldBest;
        record.m_highScores[4] = 5000;
        record.m_statisticsA[4] = 3;
        record.m_statisticsB[4] = 9;
        record.m_lastRunTimes[2] = 777;
        Game::playersAchievement[0].m_levelCounterA = 8;
        Game::playersAchievement[0].m_levelCounterB = 2;
        Game::playersAchievement[0].m_totalPlayTime = 1000.0f;
        Saves->remove("game.sav");

        Game::SaveGameFinishLevel(START_OF_MAIN_4, 4000, c.time, SUB_OF_MAIN_4, SUB_OF_MAIN_4, 0);
        EXPECT_EQ(record.m_bestTimes[4], c.newBest);
        EXPECT_EQ(record.m_highScores[4], 5000) << "a lower score leaves the high score";
        EXPECT_EQ(record.m_statisticsA[4], 8);
        EXPECT_EQ(record.m_statisticsB[4], 9);
        std::vector<int> lastRun(LEVELS, 0);
        lastRun[4] = 61000;
        EXPECT_EQ(entries(record.m_lastRunTimes), lastRun) << "only the level finished last";
        EXPECT_FLOAT_EQ(Game::playersAchievement[0].m_totalPlayTime, 1000.0f + c.time);
        EXPECT_EQ(savedFile().size(), 66u + 12u * MAIN_LEVELS + 8u * LEVELS) << "written";
    }
    Game::SaveGameFinishMainLevel(4, 6000, 1.0f, -1, -1, 0);
    EXPECT_EQ(Game::GetMainLevelHighScore(4), 6000);
}

TEST_F(ProgressFileTest, AFinishUnlocksTheMainLevelsThatHaveACardAndGoesOnWhereUnlocked)
{
    struct Case
    {
        int unlocked, current;
        int unlockMainLevel, curMainLevel;
        int newUnlocked, newCurrent;
    };
    const int lastCard = MSLevelSelectMenu::CARD_COUNT - 1;
    ASSERT_LE(MAIN_LEVELS, MSLevelSelectMenu::CARD_COUNT) << "the test's table has a card for each main level";
    const struct
    {
        std::vector<std::wstring> names;
        std::vector<Case> cases;
    } tables[] = {
        {tableNames(),
         {
             {2, 2, 8, 8, 8, 8},                 // unlocked, then gone on with
             {2, 2, 11, 11, 11, 11},             // the last main level has a card
             {2, 2, 12, 1, 2, 1},                // past the table
             {6, 2, 4, 5, 6, 5},                 // nothing below the unlocked one; going back is fine
             {6, 2, -1, -1, 6, 2},               // no level to unlock or go on with
             {0, 0, 1, 0, 1, 0},
         }},
        // Two main levels after the last card.
        {mainLevelNames(MSLevelSelectMenu::CARD_COUNT + 2),
         {
             {2, 2, lastCard, lastCard, lastCard, lastCard},
             {2, 2, lastCard + 1, lastCard + 1, 2, 2}, // no card: stays locked, and so does going on there
             {2, 2, lastCard + 2, 1, 2, 1},
             {lastCard, 2, lastCard + 1, lastCard, lastCard, lastCard},
         }},
    };
    for (const auto& table : tables) {
        test::useLevelTable(table.names);
        for (const Case& c : table.cases) {
            SCOPED_TRACE(testing::Message() << Game::m_mainLevelCount << " main levels: " << c.unlockMainLevel << " "
                                            << c.curMainLevel);
            Game::CreateSaveGameData(0);
            Game::m_saveData[0].m_unlockedMainLevel = c.unlocked;
            Game::m_saveData[0].m_curMainLevel = c.current;
            Game::SaveGameFinishMainLevel(1, 100, 5000.0f, c.curMainLevel, c.unlockMainLevel, 0);
            EXPECT_EQ(Game::GetMainLevelUnlocked(), c.newUnlocked);
            EXPECT_EQ(Game::GetSavedCurMainLevel(), c.newCurrent);
        }
    }

    // The menus' own unlocking goes up to the last main level, card or not.
    Game::CreateSaveGameData(0);
    Game::m_saveData[0].m_unlockedMainLevel = 2;
    Game::SaveGameUnlockMainLevel(lastCard + 2);
    EXPECT_EQ(Game::GetMainLevelUnlocked(), lastCard + 2);
    Game::SaveGameUnlockMainLevel(lastCard + 3);
    EXPECT_EQ(Game::GetMainLevelUnlocked(), lastCard + 2);

    test::useLevelTable(tableNames());
    Game::CreateSaveGameData(0);
    Game::m_saveData[0].m_unlockedMainLevel = 2;
    Game::SaveGameUnlockLevel(SUB_OF_MAIN_4);
    EXPECT_EQ(Game::GetMainLevelUnlocked(), 4) << "a level unlocks its main level";
    Game::SaveGameCurLevel(SUB_OF_MAIN_4);
    EXPECT_EQ(Game::GetSavedCurMainLevel(), 4);
    EXPECT_EQ(Game::GetSavedCurLevel(), START_OF_MAIN_4);
    EXPECT_EQ(Game::GetLevelUnlocked(), START_OF_MAIN_4);
}

// The game's own table: winning the last race goes on into the level after
// it, whose card opens for good; finishing the levels after it, to the end,
// never opens a main level that has no card.
TEST_F(ProgressFileTest, WinningTheLastRaceOfTheGamesTableOpensTheNextLevelsCardForGood)
{
    const test::GeneratedLevelTable table;
    const int race = Game::GetLevelIdxByName(L"space_7");
    ASSERT_GT(race, 0);
    // A won race goes on with the level after it.
    const int next = race + 1;
    ASSERT_LT(next, Game::m_totalLevelNumber);
    const MSLevelSelectMenu menu;
    int card = -1;
    for (int i = 0; i < MSLevelSelectMenu::CARD_COUNT; ++i)
        if (menu.GetLevelIDByIndex(i) == next)
            card = i;
    ASSERT_GE(card, 0) << "no card starts " << Game::GetLevelName(next);

    Game::CreateSaveGameData(0);
    Game::SaveGameUnlockLevel(race);
    ASSERT_FALSE(Game::IsLevelUnlocked(card));
    Game::SaveGameFinishLevel(race, 5000, 90000.0f, next, next, 0);
    EXPECT_TRUE(Game::IsLevelUnlocked(card)) << Game::GetLevelName(next);
    EXPECT_EQ(Game::GetSavedCurMainLevel(), card) << "continue goes on there";

    // Each later level finished in turn, up to the ending.
    for (int level = next; level + 1 < Game::m_totalLevelNumber; ++level) {
        SCOPED_TRACE(testing::Message() << Game::GetLevelName(level));
        Game::SaveGameFinishLevel(level, 5000, 90000.0f, level + 1, level + 1, 0);
        const int reached = Game::GetMainLevelIdByLevel(level + 1);
        EXPECT_EQ(Game::GetMainLevelUnlocked(), std::min(reached, MSLevelSelectMenu::CARD_COUNT - 1));
    }

    resetRecord();
    Game::ReadSaveGameData();
    EXPECT_TRUE(Game::IsLevelUnlocked(card)) << "read back from game.sav";
}

TEST_F(ProgressFileTest, WithoutDataOnlyTheDifficultyAndTheCansMakeARecord)
{
    Game::SaveGameCurMainLevel(0);
    Game::SaveGameUnlockMainLevel(3);
    Game::SaveGameFinishLevel(START_OF_MAIN_4, 100, 5000.0f, START_OF_MAIN_4, START_OF_MAIN_4, 0);
    Game::SaveLevelBestTime(4, 5000);
    EXPECT_FALSE(Game::HasSaveGameData());
    EXPECT_FALSE(Saves->has("game.sav"));
    EXPECT_FLOAT_EQ(Game::playersAchievement[0].m_totalPlayTime, 0.0f);
    EXPECT_EQ(Game::GetLevelBestTime(4), 0);

    struct Case
    {
        void (*save)(int);
        int value;
        int (*read)();
    } cases[] = {
        {Game::SaveGameDifficulty, 2, Game::GetDifficulty},
        {Game::SaveWormCansCollect, 5, Game::GetWormCansCollect},
    };
    for (const Case& c : cases) {
        resetRecord();
        Saves->remove("game.sav");
        c.save(c.value);
        EXPECT_TRUE(Game::HasSaveGameData());
        EXPECT_EQ(c.read(), c.value);
        EXPECT_EQ(Game::m_saveData[0].m_highScores.size(), static_cast<vuz::u32>(MAIN_LEVELS));
        EXPECT_EQ(savedFile().size(), 66u + 12u * MAIN_LEVELS + 8u * LEVELS) << "a full file";

        // The same value again writes nothing; another one does.
        Saves->remove("game.sav");
        c.save(c.value);
        EXPECT_FALSE(Saves->has("game.sav"));
        c.save(c.value - 1);
        EXPECT_TRUE(Saves->has("game.sav"));
        resetRecord();
        Game::ReadSaveGameData();
        EXPECT_EQ(c.read(), c.value - 1);
    }
}

TEST_F(ProgressFileTest, ABestTimeIsKeptWhenItBeatsTheStoredOneAndWaitsForTheNextWrite)
{
    struct Case
    {
        int stored, time, kept;
    } cases[] = {
        {0, 90000, 90000},  {90000, 80000, 80000}, {80000, 90000, 80000},
        {80000, 80000, 80000}, {-1, 90000, 90000}, // an entry above every time (unsigned)
    };
    Game::CreateSaveGameData(0);
    for (const Case& c : cases) {
        Game::m_saveData[0].m_bestTimes[3] = c.stored;
        Game::SaveLevelBestTime(3, c.time);
        EXPECT_EQ(Game::GetLevelBestTime(3), c.kept) << c.stored << " " << c.time;
    }
    Game::SaveLevelBestTime(LEVELS, 1);
    Game::SaveLevelBestTime(-1, 1);
    EXPECT_FALSE(Saves->has("game.sav"));
}

TEST_F(ProgressFileTest, ScoresAndTimesAreAskedByMainLevelOrByLevel)
{
    EXPECT_EQ(Game::GetMainLevelHighScore(-1), 0) << "no data";
    EXPECT_EQ(Game::GetSubLevelBestTime(-1), 0);
    readFile(fullFile().bytes());
    struct Case
    {
        int (*ask)(int);
        int index;
        int answer;
    } cases[] = {
        {Game::GetMainLevelHighScore, 4, 104},   {Game::GetMainLevelHighScore, -1, -5},
        {Game::GetMainLevelHighScore, 12, 0},    {Game::GetMainLevelHighScore, -2, 0},
        {Game::GetLevelHighScore, SUB_OF_MAIN_4, 104}, {Game::GetLevelHighScore, SUB_OF_MAIN_0, 100},
        {Game::GetLevelHighScore, LEVELS, 0},    {Game::GetLevelHighScore, -1, 0},
        {Game::GetSubLevelBestTime, 13, 60013},  {Game::GetSubLevelBestTime, -1, 1234},
        {Game::GetSubLevelBestTime, LEVELS, 0},  {Game::GetLevelBestTime, 2, 60002},
        {Game::GetLevelBestTime, -1, 0},         {Game::GetLevelBestTimeToday, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ask(c.index), c.answer) << c.index;

    long long sum = 0;
    for (int i = 0; i < LEVELS; ++i)
        sum += 60000 + i;
    EXPECT_EQ(Game::GetLevelBestTimeTotal(), sum);
    Game::m_saveData[0].m_bestTimes[0] = 0x7fffffff;
    EXPECT_EQ(Game::GetLevelBestTimeTotal(), 0x7fffffff) << "held at the largest int";
    EXPECT_TRUE(Game::IsLevelUnlocked(9));
    EXPECT_FALSE(Game::IsLevelUnlocked(10));
}

TEST_F(ProgressFileTest, AFailedWriteQueuesOneNoticeAndKeepsTheOldFile)
{
    const std::string old = fullFile().bytes();
    struct Case
    {
        const char* what;
        int levels;
        // The call made to fail, on the temporary file.
        const char* call;
        bool readOnly;
        // Named on standard error for each of the two saves; empty when saved.
        std::string said;
    };
    const Case cases[] = {
        {"the temporary file cannot be made", LEVELS, "open", false, "game: game.sav: Permission denied; not saved\n"},
        {"the file cannot be flushed to the disk", LEVELS, "fsync", false,
         "game: game.sav: Input/output error; not saved\n"},
        {"the file is read-only", LEVELS, "", true, "game: game.sav: read-only; not saved\n"},
        {"255 levels", 255, "", false, ""},
        {"256 levels: the counts are single bytes", 256, "", false,
         "game: game.sav: the progress does not fit the file's counts; not saved\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::ReleaseAllTasks();
        std::vector<std::wstring> names;
        for (int i = 0; i < c.levels; ++i)
            names.push_back(L"level" + std::to_wstring(i));
        test::useLevelTable(names);
        Saves->write("game.sav", old);
        if (c.readOnly)
            std::filesystem::permissions(Saves->path("game.sav"), std::filesystem::perms::owner_read);
        test::RecordingFileCalls calls;
        if (*c.call)
            calls.failEvery(c.call, "game.sav.tmp", c.call == std::string("open") ? EACCES : EIO);

        testing::internal::CaptureStderr();
        Game::SaveGameDifficulty(3);
        Game::SaveGameDifficulty(2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said + c.said);
        EXPECT_EQ(Game::GetDifficulty(), 2) << "the record keeps the new values";
        if (!c.said.empty()) {
            EXPECT_EQ(savedFile(), old);
            EXPECT_EQ(saveErrors(), std::vector<std::string>{"[save]write"}) << "one notice for both";
        } else {
            EXPECT_EQ(savedFile().size(), 66u + 20u * static_cast<size_t>(c.levels));
            EXPECT_TRUE(saveErrors().empty());
        }
        std::filesystem::remove(Saves->path("game.sav"));
        resetRecord();
    }
}

// The game's two save files land where their names lead, or are refused
// with why, whatever stands at the names or beside them; what the game
// could not read there is kept aside first (as at every start, the file is
// read before it is saved over). Nothing else in the folder changes.
TEST_F(ProgressFileTest, TheSaveFilesLandWhereTheirNamesLeadOrAreRefusedWithWhy)
{
    Game::ReadOptionData();
    const OPTION_DATA options = *Game::GetOptionData();
    Game::SaveOptionData(options);
    const std::string oldOptions = Saves->read("option.sav");
    ASSERT_EQ(oldOptions.size(), 15u);
    Saves->remove("option.sav");

    // What the save said on standard error when it did not save.
    const auto refusal = [](const std::function<void()>& readAndSave) {
        return [readAndSave] {
            Game::ReleaseAllTasks();
            Game::m_unreadSaves = 0;
            testing::internal::CaptureStderr();
            readAndSave();
            const std::string said = testing::internal::GetCapturedStderr();
            return said.find("; not saved") == std::string::npos ? std::string() : said;
        };
    };
    test::checkSavesBesideWhatStands({"game.sav", fullFile().bytes(), refusal([] {
                                          Game::ReadSaveGameData();
                                          resetRecord();
                                          Game::SaveGameDifficulty(3);
                                      }),
                                      true});
    test::checkSavesBesideWhatStands({"option.sav", oldOptions, refusal([&options] {
                                          Game::ReadOptionData();
                                          Game::SaveOptionData(options);
                                      }),
                                      true});
}

// A level entered goes on record as the main level last played.
class ProgressOfAnEnteredLevel : public test::OneLevelFixture
{
protected:
    void TearDown() override
    {
        Game::RegisterCurrentLevel(nullptr);
        Game::CleanGameData(0);
        Game::m_saveData[0].m_difficulty = 0;
        Game::ReleaseAllTasks();
        Saves.reset();
        OneLevelFixture::TearDown();
    }
    std::unique_ptr<test::SaveFolder> Saves;
};

TEST_F(ProgressOfAnEnteredLevel, EnteringALevelStoresItsMainLevel)
{
    Saves.reset(new test::SaveFolder());
    test::useLevelTable(tableNames());
    Game::CreateSaveGameData(0);
    Game::m_saveData[0].m_unlockedMainLevel = 4;
    Game::m_curLevelType = LEVEL_TYPE_NORMAL;
    Game::m_nextLevelId = SUB_OF_MAIN_4;
    {
        GSLevel level;
        level.Enter();
        EXPECT_EQ(Game::GetSavedCurMainLevel(), 4);
        EXPECT_TRUE(Saves->has("game.sav"));
        level.Exit();
    }
}

} // namespace
