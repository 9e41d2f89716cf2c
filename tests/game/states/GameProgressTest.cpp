// What the game keeps of the progress the level hands it: achievements and
// their trophy screens, deaths, statistics, checkpoints, rebirth points, a
// hero's fresh start and the snapshot carried into the next level.
#include "LevelPlayFixture.h"
#include "game/states/GameDataFixture.h"

#include "ai/framework/MainPlayerCheckPoint.h"
#include "common/runtime/GameGlobals.h"
#include "states/UInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using test::TestHero;

// Runs Game's static bookkeeping functions against a played level, then reads the result back from
// the save records, the per-player statistics, the heroes or the written save file. Most tests set
// the statics by hand, make the call under test and compare. Those that carry something over play
// a second level in between, so that new heroes receive what old ones left. Game's state is static
// and outlives a level, so loops over cases put back whatever an earlier pass could have changed.
class GameProgress : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        // A level's number is its place in this table, 0 to 3. With level 1 current, the 3 used as
        // the next level in the tests below is the last valid entry.
        useTable({L"newScrapvale", L"fyrn_1", L"thorn_02", L"tibbet"});
        playLevel(1);
        // The second argument is the hero's lives. This hero becomes Heroes[0] and main player 0,
        // and several tests rely on it being alone until they add another.
        addHero(true, 3);
    }
};

// Granting an achievement and ending the level are tied together: a newly granted one puts up the
// trophy screen, and the level end waits behind it. With nothing to show, because there is no
// data, the id is invalid or the achievement is already held, the level ends at once if a next
// level was given.
TEST_F(GameProgress, AnAchievementIsKeptOnlyWithDataAndItsLevelEndGoesOnOtherwise)
{
    struct Case
    {
        const char* what;
        bool hasData;
        bool held;
        int id;
        // The level to go on to, or -1 when the achievement comes without a level end.
        int next;
        bool delayed;
        bool obtained;
        bool screen;
        bool ended;
    } cases[] = {
        {"no data", false, false, 5, 3, false, false, false, true},
        {"no data, no level end", false, false, 5, -1, false, false, false, false},
        {"granted now", true, false, 5, 3, false, true, true, false},
        {"granted for the end", true, false, 5, -1, true, true, true, false},
        {"held", true, true, 5, 3, false, true, false, true},
        {"held, no level end", true, true, 5, -1, false, true, false, false},
        {"past the last id", true, false, 20, 3, false, false, false, true},
        {"before the first id", true, false, -1, 3, false, false, false, true},
    };
    for (const Case& c : cases) {
        // A pass that ended its level leaves m_bLevelEnded set, so each case needs a level of its
        // own and a hero in it.
        playLevel(1);
        addHero(true, 3);
        withProgressData(c.hasData);
        // Starts from an empty record, otherwise the id 5 granted by one case would count as held
        // in the next.
        Game::m_saveData[0].m_achievements.Reset();
        if (c.held)
            Game::m_saveData[0].m_achievements.SetAchievement(c.id);
        Game::m_achieveJustGot.Reset();
        Game::m_achieveDelayedShow.Reset();
        Game::m_bShowTrophyGot = false;

        Game::SaveGameAchievement(0, c.id, c.next, -1, true, c.delayed);
        EXPECT_EQ(Game::GetGameAchievement(0, c.id), c.obtained) << c.what;
        EXPECT_EQ(Game::m_bShowTrophyGot, c.screen) << c.what;
        // A delayed achievement waits in a queue of its own, apart from those to be shown now, so
        // the flag decides where to look.
        const ACHIEVEMENT& queue = c.delayed ? Game::m_achieveDelayedShow : Game::m_achieveJustGot;
        EXPECT_EQ(queue.GetAchievement(c.id), c.screen) << c.what;
        if (c.screen) {
            // The trophy screen takes over the next level's number, -1 included, which is how the
            // "granted for the end" case carries no level end.
            EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, c.next) << c.what;
        }
        EXPECT_EQ(Level->m_bLevelEnded, c.ended) << c.what;
        if (c.ended) {
            EXPECT_EQ(Game::m_nextLevelId, c.next) << c.what;
        }
        // Writing depends only on having data and a valid id. An achievement already held is
        // written again, although it brings no screen.
        EXPECT_EQ(!savedProgress().empty(), c.hasData && ACHIEVEMENT::IsValid(c.id)) << c.what << ": written";
        // Removed so that the next case sees only its own write; the file from "held" would
        // otherwise make "past the last id" look written.
        Saves->remove("game.sav");
    }
    // Another record's achievements are its own.
    EXPECT_FALSE(Game::GetGameAchievement(1, 5));
    EXPECT_FALSE(Game::GetGameAchievement(2, 5));
}

// One set of flags answers two questions: -1 asks about the whole run, a level number about that
// level alone. The run counts as free of deaths only while no flag of record 0 is set.
TEST_F(GameProgress, DeathsOfTheRunAndOfTheLevels)
{
    EXPECT_TRUE(Game::GetQelNeverDead(-1));
    Game::m_saveData[0].m_deathFlags[4] = 1;
    struct Case
    {
        // With only flag 4 set, -1 and 4 report a death. Numbers without a flag, such as 30 and
        // -5, answer "never dead" instead of reading outside the flags; of the negative numbers
        // here only -1 means the run.
        int level;
        bool neverDead;
    } cases[] = {{-1, false}, {4, false}, {3, true}, {29, true}, {30, true}, {-5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::GetQelNeverDead(c.level), c.neverDead) << c.level;

    // A hero's death counts for its own player only; players outside the
    // two are ignored.
    Game::SetAchievementQelDead(1);
    Game::SetAchievementQelDead(7);
    EXPECT_TRUE(Game::playersAchievement[1].m_diedInLevel);
    EXPECT_TRUE(Game::playersAchievement[1].m_diedInWorld);
    EXPECT_FALSE(Game::playersAchievement[0].m_diedInLevel);

    // A level's flag in a record: levels from 30 on and records past the two
    // have none.
    Game::m_saveData[0].m_deathFlags[4] = 0;
    // With two arguments the call takes a record and a level, unlike the one-argument form above,
    // which takes a player. These three are each out of range in one of them, so record 0 must
    // still read as free of deaths.
    Game::SetAchievementQelDead(0, 30);
    Game::SetAchievementQelDead(2, 5);
    Game::SetAchievementQelDead(-1, 5);
    EXPECT_TRUE(Game::GetQelNeverDead(-1));
    Game::SetAchievementQelDead(1, 5);
    EXPECT_TRUE(Game::GetQelNeverDead(-1)) << "record 1's flags are its own";
    EXPECT_EQ(Game::m_saveData[1].m_deathFlags[5], 1);
    Game::SetAchievementQelDead(0, 29);
    EXPECT_FALSE(Game::GetQelNeverDead(29));
    // Clearing level 29 alone brings the run back to free of deaths, since it was the only flag
    // set in record 0; level 30 has no flag to clear.
    Game::ClearAchievementQelDead(0, 29);
    Game::ClearAchievementQelDead(0, 30);
    EXPECT_TRUE(Game::GetQelNeverDead(-1));
}

// Two stores with different rules: the checkpoint entry changes only when the id does, while the
// rebirth point is renewed on each store as long as a second hero is there.
TEST_F(GameProgress, TheSameCheckpointTwiceKeepsItsEntryWhileACompanyRenewsTheRebirthPoint)
{
    const MAINPLAYER_CHECK_POINT post = {5, 100.0f, 200.0f, true};
    Game::SaveCheckPoint(0, &post);
    EXPECT_TRUE(Game::IsCheckPointActivated(5, 0));
    EXPECT_EQ(Game::GetRebirthPointTime(0), 0u) << "a hero alone needs no rebirth point";

    addHero(true, 3);
    const MAINPLAYER_CHECK_POINT samePostElsewhere = {5, 700.0f, 800.0f, false};
    // The rebirth point is stamped with the timer's time, so the clock is set before the store;
    // 2500 tells the new stamp from the 0 of a point not yet stored.
    Timer->SetCurrentTime(2500);
    Game::SaveCheckPoint(0, &samePostElsewhere);
    // Read again after the next store below, which works because a new id overwrites the player's
    // entry in place instead of adding one; the size of 1 at the end confirms it.
    const MAINPLAYER_CHECK_POINT& entry = Game::m_saveData[0].m_checkPoints[0];
    EXPECT_EQ(entry.x, 100.0f) << "the entry stays";
    EXPECT_EQ(entry.y, 200.0f);
    EXPECT_TRUE(entry.bare);
    EXPECT_EQ(Game::GetRebirthPointTime(0), 2500u) << "stored again";
    EXPECT_EQ(Game::GetRebirthPoint(0), vuz::core::vector2df(700.0f, 800.0f));
    EXPECT_EQ(Game::GetRebirthPointTime(1), 0u) << "only the player's own";

    const MAINPLAYER_CHECK_POINT nextPost = {6, 900.0f, 950.0f, false};
    Game::SaveCheckPoint(0, &nextPost);
    EXPECT_EQ(entry.checkPointID, 6);
    EXPECT_EQ(entry.x, 900.0f);
    EXPECT_FALSE(entry.bare);
    EXPECT_EQ(Game::m_saveData[0].m_checkPoints.size(), 1u);
}

// Entries are found by player number, so storing for player 1 first needs a filler at index 0. The
// filler's id of -1 marks it as empty.
TEST_F(GameProgress, ACheckpointOfTheSecondPlayerFirstLeavesAnEmptyEntryBeforeIt)
{
    addHero(true, 3);
    const MAINPLAYER_CHECK_POINT post = {5, 100.0f, 200.0f, true};
    Game::SaveCheckPoint(1, &post);
    ASSERT_EQ(Game::m_saveData[0].m_checkPoints.size(), 2u);
    const MAINPLAYER_CHECK_POINT& empty = Game::m_saveData[0].m_checkPoints[0];
    EXPECT_EQ(empty.checkPointID, -1);
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.y, 0.0f);
    EXPECT_FALSE(empty.bare);

    // Player -1 asks whether anyone has activated the checkpoint. Asking for id -1 must fail even
    // though the filler holds that very value, so a plain comparison of ids is not enough. Players
    // 2 and -3 have no entry and get false.
    struct Case
    {
        int id;
        int player;
        bool activated;
    } cases[] = {
        {5, -1, true}, {5, 0, false}, {5, 1, true},   {6, -1, false},
        {-1, -1, false}, {-1, 0, false}, {5, 2, false}, {5, -3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::IsCheckPointActivated(c.id, c.player), c.activated) << c.id << " for " << c.player;

    // A player's own clean empties its entry; -1 clears them all.
    Game::CleanCheckPointData(7);
    // Emptying one player's entry keeps its place, so the size stays 2 and the record still counts
    // as saved. Only -1 drops the entries and the saved mark. Player 7 has no entry and changes
    // nothing.
    Game::CleanCheckPointData(1);
    EXPECT_FALSE(Game::IsCheckPointActivated(5, -1));
    EXPECT_EQ(Game::m_saveData[0].m_checkPoints.size(), 2u);
    EXPECT_TRUE(Game::m_saveData[0].m_bCheckPointSaved);
    Game::CleanCheckPointData(-1);
    EXPECT_EQ(Game::m_saveData[0].m_checkPoints.size(), 0u);
    EXPECT_FALSE(Game::m_saveData[0].m_bCheckPointSaved);
}

// Loading moves a hero in x and y only. Each start has its own z, 3 and 6, so the expected
// positions show that the depth is kept.
TEST_F(GameProgress, LoadingTheCheckpointsPutsTheMainPlayersAtTheirPosts)
{
    TestHero* first = Heroes[0];
    TestHero* second = addHero(true, 3);
    const vuz::core::vector3df firstStart(1.0f, 2.0f, 3.0f);
    const vuz::core::vector3df secondStart(4.0f, 5.0f, 6.0f);
    first->m_pos = firstStart;
    second->m_pos = secondStart;
    Game::LoadCheckPoint(-1);
    EXPECT_EQ(first->m_pos, firstStart) << "nothing stored";

    const MAINPLAYER_CHECK_POINT firstPost = {5, 100.0f, 200.0f, false};
    const MAINPLAYER_CHECK_POINT secondPost = {8, 300.0f, 400.0f, false};
    Game::SaveCheckPoint(0, &firstPost);
    Game::SaveCheckPoint(1, &secondPost);
    Game::LoadCheckPoint(0);
    EXPECT_EQ(first->m_pos, vuz::core::vector3df(100.0f, 200.0f, 3.0f));
    EXPECT_EQ(second->m_pos, secondStart) << "only the player asked for";
    Game::LoadCheckPoint(-1);
    EXPECT_EQ(second->m_pos, vuz::core::vector3df(300.0f, 400.0f, 6.0f));

    // An emptied entry and a player without an entry move nobody.
    first->m_pos = firstStart;
    // The cleaned entry is still in the list, so the load has to recognise it as empty; taking its
    // coordinates would put the hero at 0, 0.
    Game::CleanCheckPointData(0);
    Game::LoadCheckPoint(0);
    Game::LoadCheckPoint(5);
    EXPECT_EQ(first->m_pos, firstStart);
}

// Entries are matched to heroes by their order: leaving fills entry 0 and lost entry 1, so in the
// next level hero and second receive them and third gets nothing.
TEST_F(GameProgress, TheSnapshotCarriesLivesValueAndRoundsIntoTheNextLevelsHeroes)
{
    struct Case
    {
        bool mainLevelChanges;
        bool restoreValue;
        // The stored value is 7. It comes back as 7 within the same main level, as 0 when the save
        // was told that the main level changes, and not at all when the load is told to leave it,
        // which keeps the hero's own 2.
        int value;
    } cases[] = {{false, true, 7}, {true, true, 0}, {false, false, 2}};
    for (const Case& c : cases) {
        playLevel(1);
        TestHero* leaving = addHero(true, 3);
        TestHero* lost = addHero(false, 0);
        leaving->m_hp = 40;
        leaving->m_snapshotValue = 7;
        // Four different numbers, so that rounds restored to the wrong weapon would show.
        const int rounds[] = {0, 55, 3, 1};
        std::copy(std::begin(rounds), std::end(rounds), leaving->m_weaponInfo.m_ammo);
        lost->m_hp = 0;
        Game::SaveLevelData(c.mainLevelChanges);

        playLevel(2);
        TestHero* hero = addHero(true, 9);
        TestHero* second = addHero(true, 9);
        TestHero* third = addHero(true, 9);
        // Differs from both 7 and 0, so the three outcomes, restored, cleared and left alone, can
        // be told apart.
        hero->m_snapshotValue = 2;
        Game::LoadLevelData(c.restoreValue);
        EXPECT_EQ(hero->m_lives, 3);
        EXPECT_EQ(hero->m_snapshotValue, c.value) << c.mainLevelChanges << c.restoreValue;
        EXPECT_EQ(std::vector<int>(hero->m_weaponInfo.m_ammo, hero->m_weaponInfo.m_ammo + 4),
                  std::vector<int>(std::begin(rounds), std::end(rounds)));
        // The leaving hero had 40 hit points. The snapshot's hit points matter only for a hero who
        // was dead, as second shows.
        EXPECT_EQ(hero->m_hp, 100) << "a living hero keeps its own hit points";
        EXPECT_TRUE(hero->m_bActive);
        EXPECT_EQ(second->m_lives, 0);
        EXPECT_EQ(second->m_hp, 0) << "left with no lives and no hit points: dead";
        EXPECT_FALSE(second->m_bActive);
        EXPECT_EQ(third->m_lives, 9) << "no entry for a third hero";
        EXPECT_TRUE(third->m_bActive);
    }
}

// Negative lives and rounds in a stored entry are raised to 0 on loading. No lives alone does not
// take the hero out of play: with 1 hit point stored it stays active, while the lost hero in the
// test above had neither.
TEST_F(GameProgress, AStoredSnapshotNeverGivesLessThanNothing)
{
    // Saves the hero from SetUp as entry 0, which is then spoilt by hand before the next level
    // loads it.
    Game::SaveLevelData(false);
    MAINPLAYER_STATUE& entry = Game::m_saveData[0].m_snapshot[0];
    entry.lives = -2;
    entry.hp = 1;
    entry.ammo[1] = -5;
    playLevel(2);
    TestHero* hero = addHero(true, 9);
    Game::LoadLevelData(true);
    EXPECT_EQ(hero->m_lives, 0);
    EXPECT_EQ(hero->m_weaponInfo.m_ammo[1], 0);
    EXPECT_TRUE(hero->m_bActive) << "hit points left: still in play";

    // A new game has no snapshot: the heroes stay as they are.
    Game::CleanLevelData();
    // The load above left 0 lives, so 9 is set anew to show that a load without a snapshot touches
    // nothing.
    hero->m_lives = 9;
    Game::LoadLevelData(true);
    EXPECT_EQ(hero->m_lives, 9);
    EXPECT_FALSE(Game::m_saveData[0].m_bSnapshotSaved);
}

TEST_F(GameProgress, TheLoadingRestoresTheSnapshotOnceTheLoadingScreenIsUp)
{
    Heroes[0]->m_lives = 4;
    Game::SaveLevelData(false);
    playLevel(2);
    TestHero* hero = addHero(true, 9);
    // The order matters: with the screen not yet up the step must stay put and the hero keep 9
    // lives, so the second pass can show the 4 being restored and the step moving on by one.
    for (bool screenUp : {false, true}) {
        UInterface::ms_bDrawLoadingOver = screenUp;
        Level->m_loadingStep = GSLevel::LOADING_STEP_WAIT_SCREEN;
        EXPECT_TRUE(Level->UpdateLoading());
        EXPECT_EQ(hero->m_lives, screenUp ? 4 : 9) << screenUp;
        EXPECT_EQ(Level->m_loadingStep, GSLevel::LOADING_STEP_WAIT_SCREEN + (screenUp ? 1 : 0)) << screenUp;
    }
    // The flag is static and would otherwise reach the next test as set.
    UInterface::ms_bDrawLoadingOver = false;
}

TEST_F(GameProgress, TheEvaluatedScoreWeighsScoreBonusesAndTimeByTheDifficulty)
{
    struct Case
    {
        // Score and bonus make 6000, and 100000 ms adds 30000. The 36000 then counts 0.7 times at
        // difficulty 0, once at 1, 1.5 times at 2 and twice at 3. An unknown difficulty such as 7
        // is treated like 1. At 130000 ms the time bonus is already gone: 6000 x 1.5 = 9000.
        int difficulty;
        unsigned timeMs;
        int evaluated;
    } cases[] = {
        {2, 100000, 54000}, // (5000 + 1000 + 30000) x 1.5
        {2, 140000, 9000},  // past the threshold and its grace: no time bonus
        {2, 130000, 9000},  {0, 100000, 25200}, {1, 100000, 36000}, {3, 100000, 72000}, {7, 100000, 36000},
    };
    Achievement& stats = Game::playersAchievement[0];
    for (const Case& c : cases) {
        stats.m_levelScore = 5000;
        stats.m_levelBonusScore = 1000;
        // Set before the evaluation, which reads the difficulty from record 0 as it computes and
        // stores the result in the statistics.
        Game::m_saveData[0].m_difficulty = c.difficulty;
        Game::SetEvaluatedCurScores_Achievement(0, 120000, c.timeMs);
        EXPECT_EQ(Game::GetEvaluatedCurScores_Achievement(0), c.evaluated)
            << "difficulty " << c.difficulty << ", " << c.timeMs << " ms";
    }
}

// The first argument of InitPlayers_Achievement decides how much goes: true clears the level's
// figures and keeps the run's totals, extra lives and world death; false clears those too. The
// second picks a player, or everyone with -1.
TEST_F(GameProgress, TheLevelsStatisticsStartAfreshWithEachLevelAndTheRunsWithEachGame)
{
    Game::m_playerCount = 2;
    for (int player : {0, 1}) {
        Game::AddScore_Achievement(100, player);
        Game::AddBonusScores_Achievement(player, 30);
        Game::AddBonusScores_Achievement(player, 20);
        Game::Get1UP_Achievement(1, player);
        Game::SetAchievementQelDead(player);
        Game::playersAchievement[player].m_levelCounterA = 4;
        Game::playersAchievement[player].m_killStats[12] = 2;
        Game::playersAchievement[player].m_killStats[3] = 5;
    }
    EXPECT_EQ(Game::GetCurScores_Achievement(0), 100);
    EXPECT_EQ(Game::GetCurBonusScores_Achievement(0), 50);
    EXPECT_EQ(Game::GetTotalBonusScores_Achievement(0), 50);
    EXPECT_EQ(Game::GetCurLevelBonusCollected_Achievement(0), 2);
    int kinds[2] = {};
    int counts[2] = {};
    // Asserted rather than expected, because the next call fills arrays with room for two kinds
    // only; a higher count would write past them.
    ASSERT_EQ(Game::GetKillEnemyStatsCount_Achievement(0), 2);
    EXPECT_EQ(Game::GetKillEnemyStats_Achievement(0, kinds, counts), 2);
    EXPECT_EQ(std::vector<int>(kinds, kinds + 2), (std::vector<int>{3, 12})) << "ascending kinds";
    EXPECT_EQ(std::vector<int>(counts, counts + 2), (std::vector<int>{5, 2}));

    // A new level of the run.
    Game::InitPlayers_Achievement(true, -1);
    for (int player : {0, 1}) {
        const Achievement& stats = Game::playersAchievement[player];
        EXPECT_EQ(stats.m_levelScore, 0) << player;
        EXPECT_EQ(stats.m_levelBonusScore, 0) << player;
        EXPECT_EQ(stats.m_levelBonusCount, 0) << player;
        EXPECT_EQ(stats.m_levelCounterA, 0) << player;
        EXPECT_EQ(Game::GetKillEnemyStatsCount_Achievement(player), 0) << player;
        EXPECT_EQ(stats.m_totalScore, 100) << player;
        EXPECT_EQ(stats.m_totalBonusScore, 50) << player;
        EXPECT_EQ(stats.m_oneUps, 1) << player;
        EXPECT_TRUE(stats.m_diedInWorld) << player;
    }

    // A new game for one player, then for all.
    Game::InitPlayers_Achievement(false, 1);
    EXPECT_EQ(Game::GetTotalScores_Achievement(1), 0);
    EXPECT_FALSE(Game::playersAchievement[1].m_diedInWorld);
    EXPECT_EQ(Game::GetTotalScores_Achievement(0), 100);
    Game::InitPlayers_Achievement(false, -1);
    EXPECT_EQ(Game::GetTotalScores_Achievement(0), 0);
    EXPECT_EQ(Game::playersAchievement[0].m_oneUps, 0);
}

// Player numbers come from the level records' activation flags (0..15):
// only the two players have statistics.
TEST_F(GameProgress, StatisticsOfPlayersOutsideTheTwoAreIgnored)
{
    // A player count above the number of statistics, so that the count alone cannot serve as the
    // limit: player 2 lies below 15 and still has none.
    Game::m_playerCount = 15;
    for (int player : {-1, 2, 15}) {
        EXPECT_EQ(Game::AddScore_Achievement(100, player), 0) << player;
        Game::AddBonusScores_Achievement(player, 30);
        Game::Get1UP_Achievement(1, player);
        Game::SetAchievementQelDead(player);
        Game::SetEvaluatedCurScores_Achievement(player, 120000, 0);
        Game::SetAchievementFirstStartLevel(player, L"newScrapvale");
        Game::InitPlayers_Achievement(false, player);
        EXPECT_EQ(Game::GetCurScores_Achievement(player), 0) << player;
        EXPECT_EQ(Game::GetTotalBonusScores_Achievement(player), 0) << player;
        EXPECT_EQ(Game::GetEvaluatedCurScores_Achievement(player), 0) << player;
        // Null arrays are enough here, as a player without statistics has nothing to write into
        // them.
        EXPECT_EQ(Game::GetKillEnemyStats_Achievement(player, nullptr, nullptr), 0) << player;
    }
    // Looks at the two real players, since a wrongly accepted number could have landed its score
    // or death on one of them.
    for (const Achievement& stats : Game::playersAchievement) {
        EXPECT_EQ(stats.m_totalScore, 0);
        EXPECT_EQ(stats.m_totalBonusScore, 0);
        EXPECT_FALSE(stats.m_diedInLevel);
        EXPECT_TRUE(stats.m_startLevelName.empty());
    }
    // All players of a game of fifteen: the two there are.
    Game::AddScore_Achievement(100, 1);
    Game::InitPlayers_Achievement(false, -1);
    EXPECT_EQ(Game::GetTotalScores_Achievement(1), 0);
}

// Naming the start level clears deaths and play time but not the score, so the 70 points stay. The
// death flags are cleared in the player's own record only, which is why both records get one
// beforehand.
TEST_F(GameProgress, ARunStartsWithoutDeathsOrPlayTime)
{
    Achievement& stats = Game::playersAchievement[0];
    stats.m_diedInLevel = true;
    stats.m_diedInWorld = true;
    stats.m_totalPlayTime = 5000.0f;
    stats.m_totalScore = 70;
    Game::m_saveData[0].m_deathFlags[3] = 1;
    Game::m_saveData[1].m_deathFlags[3] = 1;

    Game::SetAchievementFirstStartLevel(0, nullptr);
    EXPECT_TRUE(stats.m_diedInWorld) << "no level named: nothing";

    Game::SetAchievementFirstStartLevel(0, L"newScrapvale");
    EXPECT_EQ(stats.m_startLevelName, L"newScrapvale");
    EXPECT_FALSE(stats.m_diedInLevel);
    EXPECT_FALSE(stats.m_diedInWorld);
    EXPECT_EQ(stats.m_totalPlayTime, 0.0f);
    EXPECT_EQ(stats.m_totalScore, 70);
    EXPECT_TRUE(Game::GetQelNeverDead(-1));
    EXPECT_EQ(Game::m_saveData[1].m_deathFlags[3], 1) << "the other player's record";
}

// Kept at file scope because TellTrophy is a plain function that receives only the id and has
// nowhere else to put it.
std::vector<int> s_toldTrophies;
void TellTrophy(int id)
{
    s_toldTrophies.push_back(id);
}

TEST_F(GameProgress, AnAchievementNewToTheRecordIsToldToTheOnlineClientOnce)
{
    // The list outlives a run of the test, so it is emptied first in case the test is repeated in
    // the same process.
    s_toldTrophies.clear();
    Game::m_trophyNotifier = TellTrophy;
    Game::SaveGameAchievement(0, 4, -1, -1, true, false);
    EXPECT_TRUE(s_toldTrophies.empty()) << "no record to keep it in";

    withProgressData(true);
    Game::SaveGameAchievement(0, 4, -1, -1, true, false);
    // Already in the record by now, so this is not told a second time, even though it asks for the
    // delayed queue.
    Game::SaveGameAchievement(0, 4, -1, -1, true, true);
    Game::SaveGameAchievement(0, 20, -1, -1, true, false);
    // Set directly on the record, past the checks of SaveGameAchievement: an invalid id must not
    // reach the notifier from there either.
    Game::m_saveData[0].m_achievements.SetAchievement(-1);
    EXPECT_EQ(s_toldTrophies, std::vector<int>{4});
    EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(4)) << "queued for its screen, not told again";
}

// Marking as uploaded neither grants the achievement nor writes the save file, and a mark for id
// 20 or for record 1 does not stick.
TEST_F(GameProgress, TheUploadedMarkIsApartFromTheObtainedOneAndNotWritten)
{
    Game::SaveGameAchievementUploaded(0, 3);
    EXPECT_FALSE(Game::GetGameAchievementUploaded(0, 3)) << "no data";

    withProgressData(true);
    Game::SaveGameAchievementUploaded(0, 3);
    Game::SaveGameAchievementUploaded(0, 20);
    Game::SaveGameAchievementUploaded(1, 3);
    EXPECT_TRUE(Game::GetGameAchievementUploaded(0, 3));
    EXPECT_FALSE(Game::GetGameAchievement(0, 3));
    EXPECT_FALSE(Game::GetGameAchievementUploaded(0, 20));
    EXPECT_FALSE(Game::GetGameAchievementUploaded(1, 3));
    EXPECT_TRUE(savedProgress().empty());
}

TEST_F(GameProgress, TheFastRunTrophyTakesBestTimesOfAtMostFortyFiveMinutesInAll)
{
    struct Case
    {
        // Completes a total of 1000000 + 1000000 + 700000 = 2700000 ms, which is exactly 45
        // minutes and still counts; one millisecond more does not.
        int lastTime;
        bool granted;
    } cases[] = {{700000, true}, {700001, false}};
    for (const Case& c : cases) {
        withProgressData(true);
        playLevel(2);
        addHero(true, 3);
        Game::m_saveData[0].m_achievements.SetAchievement(16);
        Game::m_saveData[0].m_difficulty = 1;
        const int bestTimes[] = {1000000, 1000000, c.lastTime, 0};
        // Level 2 is the one being played, so the third entry is its own best time; the 900000 set
        // below is slower and must not replace it.
        std::copy(std::begin(bestTimes), std::end(bestTimes), Game::m_saveData[0].m_bestTimes.pointer());
        // Slower than the best time kept: the total stays.
        Game::m_mainLevelTimeForRecord = 900000;
        Level->EndLevel(3, 1, true);
        EXPECT_EQ(Game::GetGameAchievement(0, 18), c.granted) << c.lastTime;
    }
}

// Both functions find their heroes through the registered current level, so a main player number
// it does not have, or no level at all, leaves everyone unchanged.
TEST_F(GameProgress, AFreshStartAndARebirthPointReachOnlyTheCurrentLevelsHeroes)
{
    TestHero* first = Heroes[0];
    TestHero* second = addHero(true, 1);
    first->m_lives = 2;
    first->m_snapshotValue = 7;
    Game::ResetPlayerData(0);
    EXPECT_EQ(first->m_lives, 10);
    EXPECT_EQ(first->m_snapshotValue, 0);
    Game::ResetPlayerData(5);
    EXPECT_EQ(second->m_lives, 1) << "no main player 5";

    first->m_pos = vuz::core::vector3df(1.0f, 2.0f, 3.0f);
    second->m_pos = vuz::core::vector3df(4.0f, 5.0f, 6.0f);
    Game::LoadRebirthPoint(-1);
    EXPECT_EQ(first->m_pos, vuz::core::vector3df(1.0f, 2.0f, 3.0f)) << "no point stored";
    const MAINPLAYER_REBIRTH_POINT point = {100, 50.0f, 60.0f};
    // Storing for player 1 with no entries yet puts the same point into entry 0 as well. This
    // differs from checkpoints, where the entry before is left empty, and is why the first hero
    // moves too.
    Game::SaveRebirthPoint(1, &point);
    Game::LoadRebirthPoint(-1);
    EXPECT_EQ(first->m_pos, vuz::core::vector3df(50.0f, 60.0f, 3.0f)) << "a store past the end fills the entries before";
    EXPECT_EQ(second->m_pos, vuz::core::vector3df(50.0f, 60.0f, 6.0f));

    // The heroes still exist, only the level is no longer registered, so their lives can be read
    // to show that the reset did not reach them.
    Game::RegisterCurrentLevel(nullptr);
    first->m_lives = 2;
    Game::ResetPlayerData(0);
    Game::LoadRebirthPoint(0);
    EXPECT_EQ(first->m_lives, 2) << "between levels";
}

// A level entered in the game's data, as the state manager enters it.
class EnteredLevel : public test::OneLevelFixture
{
protected:
    // The base fixture does not put back the death flags, the player's statistics or the next
    // level's number, and being static they would carry over into later tests.
    void TearDown() override
    {
        for (vuz::u8& flag : Game::m_saveData[0].m_deathFlags)
            flag = 0;
        Game::playersAchievement[0] = Achievement();
        Game::m_nextLevelId = -1;
        OneLevelFixture::TearDown();
    }
};

TEST_F(EnteredLevel, EnteringALevelClearsItsDeathFlagAndAWorldsFirstLevelItsDeaths)
{
    struct Case
    {
        const wchar_t* name;
        bool worldBegins;
    } cases[] = {{L"newScrapvale", true}, {L"thorn_02", false}};
    for (const Case& c : cases) {
        // The table has a single level, so both names are entered as level 0 and flag 0 is the one
        // to clear. Only the name differs, and with it whether a world begins.
        useLevel(c.name);
        Game::m_saveData[0].m_deathFlags[0] = 1;
        Game::m_saveData[0].m_deathFlags[3] = 1;
        Game::playersAchievement[0].m_diedInWorld = true;
        GSLevel level;
        level.Enter();
        ASSERT_FALSE(IsResourceError());
        EXPECT_TRUE(Game::GetQelNeverDead(0)) << "the entered level's flag";
        EXPECT_FALSE(Game::GetQelNeverDead(3)) << "another level's flag stays";
        EXPECT_EQ(Game::playersAchievement[0].m_diedInWorld, !c.worldBegins);
        level.Exit();
    }
}

using GameProgressDeathTest = GameProgress;

// The alias gives the suite a name ending in DeathTest, which GoogleTest runs ahead of other
// suites. Each statement dies in a child process, so no checkpoint is left behind here. An id of
// -1 is refused because it marks an empty entry.
TEST_F(GameProgressDeathTest, ACheckpointNeedsAPlayerARecordAndAnId)
{
    const MAINPLAYER_CHECK_POINT unnamed = {-1, 0.0f, 0.0f, false};
    const MAINPLAYER_CHECK_POINT named = {2, 0.0f, 0.0f, false};
    EXPECT_DEATH(Game::SaveCheckPoint(-1, &named), "mainPlayerID >= 0");
    // The pattern is matched against the assertion's printed text, where NULL appears expanded as
    // __null, the way GCC and Clang define it.
    EXPECT_DEATH(Game::SaveCheckPoint(0, nullptr), "data != __null");
    EXPECT_DEATH(Game::SaveCheckPoint(0, &unnamed), "data->checkPointID >= 0");
}

TEST_F(GameProgressDeathTest, ARebirthPointNeedsAPlayerAndARecord)
{
    const MAINPLAYER_REBIRTH_POINT point = {10, 1.0f, 2.0f};
    EXPECT_DEATH(Game::SaveRebirthPoint(-1, &point), "mainPlayerID >= 0");
    EXPECT_DEATH(Game::SaveRebirthPoint(0, nullptr), "data != __null");
}

} // namespace
