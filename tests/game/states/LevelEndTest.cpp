// How a level ends: the heroes' exit, the state that follows, the progress
// saved, the end-of-level achievements with their trophy screens, and what
// leaving the level clears.
#include "LevelPlayFixture.h"
#include "game/states/GameDataFixture.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/input/IPhonePad.h"
#include "common/text/Font.h"
#include "states/GSIGMMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using test::PaintedQuad;
using test::TestHero;

// Level indices of the test's table and their main levels.
const int END_SCRAPVALE = 0;    // main level 0
const int SCRAPVALE_2 = 1;      // a sub-level of main level 0
const int END_SKARNIX_BOSS = 2; // main level 1
const int END_THORN = 3;        // main level 2
const int FYRN = 4;             // main level 3
// One past the last index of the five-name table that SetUp installs, so ending into it means
// there is no next level.
const int OUTSIDE = 5;

// The OK button of a trophy screen in the logic screen.
const int OK_X = 200;
// The point (200, 280) lies inside the area TheTrophyOkButtonTakesOnlyTapsInsideIt finds accepted,
// x 126 to 391 and y 251 to 306. Moving the button means moving this point too, or the loops that
// tap OK run to their limit.
const int OK_Y = 280;

// Plays a level from a fixed five-entry table and ends it through EndLevel or SaveGameAchievement.
// The tests then step frames and read what the end left behind: the level's flags, the static Game
// data, the progress file and the state asked for next.
class LevelEnds : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        // A name's position here is its level index, so this list and the constants above have to
        // change together.
        useTable({L"newScrapvale", L"@newScrapvale2", L"skarnixBoss", L"thorn_02", L"fyrn_1"});
    }

    // One frame in which a touch at that point goes down and is released.
    void tapFrame(int x, int y)
    {
        // Press and release are both given before the first nextFrame, so the single UpdatePlay
        // call meets a complete tap. One call is therefore one update of the level, which is what
        // lets tapOkUntilClosed count frames by counting taps.
        fingerAt(x, y);
        mouse().PressButton(0);
        mouse().ReleaseButton(0);
        nextFrame();
        Level->UpdatePlay();
        nextFrame();
    }

    // Frames of the trophy screen with a tap on OK each, until it closes;
    // the number of frames it took.
    int tapOkUntilClosed()
    {
        int taps = 0;
        // A negative m_shownTrophy means no trophy screen is open, so a closed screen gives 0
        // taps. The limit of 1000 turns a screen that refuses to close into a failed count instead
        // of an endless loop.
        while (Level->m_shownTrophy >= 0 && taps < 1000) {
            tapFrame(OK_X, OK_Y);
            ++taps;
        }
        return taps;
    }

    // Asks for the achievement held under index 0, the index the tests also grant to. This is
    // separate from m_achieveJustGot and m_achieveDelayedShow, which hold trophies whose screen is
    // still to come.
    static bool obtained(int id) { return Game::GetGameAchievement(0, id); }
};

// An end with an animation type of 0 or more happens in two steps: EndLevel notes it in
// m_endAnimType, then the frames message the heroes until the last one has gone. Only then does
// m_bLevelEnded become true.
TEST_F(LevelEnds, TheEndMessageGoesToEveryHeroInPlayUntilEachHasLeft)
{
    playLevel(END_SKARNIX_BOSS);
    TestHero* first = addHero(true, 3);
    TestHero* second = addHero(true, 3);
    TestHero* out = addHero(false, 0);
    // Type 1 asks for the heroes' exit first, so the level is not ended when the call returns. The
    // next level's index is stored at once all the same.
    Level->EndLevel(END_THORN, 1, true);
    EXPECT_EQ(Level->m_endAnimType, 1);
    EXPECT_FALSE(Level->m_bLevelEnded);
    EXPECT_EQ(Game::m_nextLevelId, END_THORN);

    frame();
    for (TestHero* hero : {first, second}) {
        ASSERT_EQ(hero->Messages.size(), 1u);
        const TQ_MESSAGE_PACK& pack = hero->Messages[0];
        EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_LEVEL_END_NOTICE);
        EXPECT_EQ(pack.sub, 1024);
        EXPECT_EQ(pack.param1, 1) << "the animation type";
        EXPECT_EQ(pack.param2, 0);
        EXPECT_EQ(pack.sender, nullptr);
    }
    EXPECT_TRUE(out->Messages.empty()) << "game over: not sent away";

    // FlyAway stands for a hero that has left. The notice is repeated each frame to those still
    // here, so the first hero stays at one message while the second reaches two, and one remaining
    // hero is enough to keep the level going.
    first->FlyAway = true;
    frame();
    EXPECT_EQ(first->Messages.size(), 1u) << "gone";
    EXPECT_EQ(second->Messages.size(), 2u);
    EXPECT_FALSE(Level->m_bLevelEnded);

    second->FlyAway = true;
    frame();
    EXPECT_TRUE(Level->m_bLevelEnded);
    EXPECT_EQ(Level->m_endAnimType, -1);
    // The same frame saves and goes to the summary; a hero out of the game
    // is brought back for the next level.
    EXPECT_EQ(changedTo(), GSManager::GS_SUMMARY);
    // This hero was added out of play with 0 lives, so being active with 9 can only come from the
    // transition.
    EXPECT_TRUE(out->m_bActive);
    EXPECT_EQ(out->m_lives, 9);
}

// The next index and the level type are decisive before the heroes are. An ending level, or a next
// index outside the table (-1 or 5), leads to the main menu even with nobody in play; with a valid
// next level, a hero in play leads to GS_LEVEL and none to GS_CONTINUE.
TEST_F(LevelEnds, UnsavedEndsLeaveForTheMainMenuTheContinueScreenOrTheLevelAgain)
{
    struct Case
    {
        LEVEL_TYPE type;
        int next;
        bool heroInPlay;
        int state;
    } cases[] = {
        {LEVEL_TYPE_NORMAL, END_SKARNIX_BOSS, true, GSManager::GS_LEVEL},
        {LEVEL_TYPE_NORMAL, FYRN, true, GSManager::GS_LEVEL},
        {LEVEL_TYPE_NORMAL, END_SKARNIX_BOSS, false, GSManager::GS_CONTINUE},
        {LEVEL_TYPE_NORMAL, -1, true, GSManager::GS_MAIN_MENU},
        {LEVEL_TYPE_NORMAL, OUTSIDE, false, GSManager::GS_MAIN_MENU},
        {LEVEL_TYPE_ENDING, END_SKARNIX_BOSS, true, GSManager::GS_MAIN_MENU},
        {LEVEL_TYPE_ENDING, END_SKARNIX_BOSS, false, GSManager::GS_MAIN_MENU},
    };
    // The leading 5 is the number IsCheckPointActivated is asked about below.
    const MAINPLAYER_CHECK_POINT checkPoint = {5, 100.0f, 200.0f, false};
    for (const Case& c : cases) {
        playLevel(END_SKARNIX_BOSS, c.type);
        addHero(c.heroInPlay, 0);
        // An animation type of -1 skips the heroes' exit, so m_bLevelEnded is already true on
        // return and the next frame makes the transition.
        Level->EndLevel(c.next, -1, false);
        EXPECT_TRUE(Level->m_bLevelEnded) << c.next;
        // Saved after EndLevel, so that its disappearance is the work of the transition in the
        // frame that follows.
        Game::SaveCheckPoint(0, &checkPoint);
        frame();
        EXPECT_EQ(changedTo(), c.state) << "type " << c.type << " next " << c.next << " in play " << c.heroInPlay;
        EXPECT_FALSE(Game::IsCheckPointActivated(5, -1)) << "the checkpoints go; next " << c.next;
        EXPECT_FALSE(Game::m_saveData[0].m_bSnapshotSaved) << "nothing saved; next " << c.next;
        EXPECT_TRUE(savedProgress().empty()) << "nothing saved; next " << c.next;
        if (c.state == GSManager::GS_LEVEL) {
            EXPECT_EQ(Game::GetCurLevelId(), c.next) << "the new level plays the next one";
        }
        // Each case makes its own level and reads its own state change, so the states of this one
        // are removed before the next starts.
        deleteStates();
    }
}

// What is recorded depends on whether the next level belongs to the same main level. Going from
// index 0 to 1 stays within main level 0 and writes only the snapshot; going from 1 to 2 leaves
// it, so the high score, best time and progress file are written as well.
TEST_F(LevelEnds, SavedEndsRecordAMainLevelOrASubLevelFinishAndGoToTheSummary)
{
    struct Case
    {
        int current;
        int next;
        bool mainLevelEnd;
        // The snapshot value the heroes take into the next level: a new main
        // level starts it afresh.
        int carriedValue;
        // What the progress file keeps of main level 0: a sub-level's end
        // keeps nothing.
        int highScore;
        int bestTime;
        // The summary passes a sub-level on at once.
        int state;
    } cases[] = {
        {END_SCRAPVALE, SCRAPVALE_2, false, 5, 0, 0, GSManager::GS_LEVEL},
        // Score 1000 and 69000 for the time under the threshold, on normal.
        {SCRAPVALE_2, END_SKARNIX_BOSS, true, 0, 70000, 61000, GSManager::GS_SUMMARY},
    };
    for (const Case& c : cases) {
        playLevel(c.current);
        TestHero* hero = addHero(true, 3);
        // Picked to be neither 0 nor the number of lives, so a carried value (5) can be told from
        // one started afresh (0).
        hero->m_snapshotValue = 5;
        // 61000 lies under the threshold of 120000, so the time bonus applies: 1000 + 69000 gives
        // the 70000 expected of the main level's end. The sub-level case has the same inputs and
        // must still record 0.
        Game::m_mainLevelTimeForRecord = 61000;
        Game::m_curLevelPassTimeThres = 120000;
        Game::playersAchievement[0].m_levelScore = 1000;
        Level->EndLevel(c.next, -1, true);
        // Progress data only now: the end of the first level would grant its trophy first.
        withProgressData(true);
        frame();
        ASSERT_TRUE(Game::m_saveData[0].m_bSnapshotSaved) << c.current << " to " << c.next;
        EXPECT_EQ(Game::m_saveData[0].m_snapshot[0].lives, 3) << c.current << " to " << c.next;
        EXPECT_EQ(Game::m_saveData[0].m_snapshot[0].snapshotValue, c.carriedValue) << c.current << " to " << c.next;
        EXPECT_EQ(Game::GetMainLevelHighScore(0), c.highScore) << c.current << " to " << c.next;
        EXPECT_EQ(Game::GetLevelBestTime(0), c.bestTime) << c.current << " to " << c.next;
        EXPECT_EQ(savedProgress().empty(), !c.mainLevelEnd) << "the finish is written";
        // Removed so that the next case's check for an empty file is not answered by this case's
        // save.
        Saves->remove("game.sav");
        EXPECT_EQ(Level->m_bMainLevelEnd, c.mainLevelEnd) << c.current << " to " << c.next;
        EXPECT_EQ(changedTo(), c.state) << c.current << " to " << c.next;
        EXPECT_EQ(Game::m_mainLevelTimeForRecord, 61000) << "an ended level's time stands";
        deleteStates();
    }
}

// A level entered by the state manager in the game's data, which a new
// level state loads its pad and dialogs from.
class LevelReplacement : public test::OneLevelFixture
{
protected:
    void TearDown() override
    {
        // The states go first, while the game data they were loaded from is still set up. The
        // current level and the next index are statics that outlive the test, so they are reset by
        // hand before the base class tears down.
        SAFE_DELETE(GSManager::Instance());
        Game::RegisterCurrentLevel(nullptr);
        Game::m_nextLevelId = -1;
        OneLevelFixture::TearDown();
    }
};

// The level changes the state from inside its own frame; it is deleted once
// the manager's update is over, without undoing what its successor set up.
TEST_F(LevelReplacement, ALevelReplacesItselfFromItsOwnFrameAndGoesOnceTheFrameIsOver)
{
    struct Case
    {
        const char* what;
        bool heroInPlay;
        // Manager updates until the level is no longer the current state. A level that has to find
        // out for itself that all heroes are out of lives needs two; one already ended by EndLevel
        // needs one.
        int updates;
        int state;
    } cases[] = {
        {"every hero out of lives", false, 2, GSManager::GS_CONTINUE},
        {"a restart", true, 1, GSManager::GS_LEVEL},
    };
    for (const Case& c : cases) {
        useLevel(L"skarnixBoss");
        GSManager* manager = GSManager::GetSingleton();
        manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
        GSLevel* level = Game::GetCurLevel();
        ASSERT_NE(level, nullptr);
        TestHero* hero = new TestHero();
        // No lives, and in the first case not activated either: together these make the level see
        // every hero as out of the game.
        hero->m_lives = 0;
        if (c.heroInPlay)
            hero->Activate();
        // The hero is entered as an actor and as a main player, with one rebirth timer to match,
        // so the lists stay in step. The test does not delete it afterwards.
        level->m_actors.push_back(hero);
        level->m_mainPlayers.push_back(hero);
        level->m_rebirthTimers.push_back(0.0f);
        // Marks loading as finished, so the first manager update already plays the level instead
        // of loading it.
        level->m_loadPhase = GSLevel::LOAD_PHASE_OVER;
        level->m_loadingStep = -1;
        // This table has a single level, so index 0 is the level itself and ending into it is a
        // restart.
        if (c.heroInPlay)
            level->EndLevel(0, -1, false);

        int updates = 0;
        // The old pointer is only compared here, not followed, because the level may be deleted by
        // the time Update returns. The limit of 5 keeps a level that is not replaced from looping
        // on.
        while (manager->GetCurrentState() == level && updates < 5) {
            manager->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.what;
        ASSERT_NE(manager->GetCurrentState(), nullptr) << c.what;
        EXPECT_EQ(manager->GetCurrentState()->GetStateId(), c.state) << c.what;
        // One state on the stack shows that the successor took the level's place and was not
        // pushed on top of it.
        EXPECT_EQ(manager->GetStackSize(), 1u) << c.what;
        if (c.state == GSManager::GS_LEVEL) {
            // The new level registers itself while the old one still exists, so the old one's
            // deletion must not clear that registration. The other case has no new level, and
            // there the deletion must leave no current level and the index -1.
            EXPECT_EQ(static_cast<GameState*>(Game::GetCurLevel()), manager->GetCurrentState()) << "the new level";
            EXPECT_EQ(Game::GetCurLevelId(), 0) << "the same level again";
        } else {
            EXPECT_EQ(Game::GetCurLevel(), nullptr) << "the level was deleted";
            EXPECT_EQ(Game::GetCurLevelId(), -1);
        }
        // The next case's GetSingleton then starts from an empty stack, which the stack size check
        // relies on.
        SAFE_DELETE(GSManager::Instance());
    }
}

TEST_F(LevelEnds, EndingWhileThePauseMenuIsOnTopGrantsNothing)
{
    withProgressData(true);
    playLevel(END_SCRAPVALE);
    addHero(true, 3);
    // With the menu pushed, the level is no longer the top state. EndLevel then skips the trophies
    // and, with type -1, ends the level directly.
    GSManager::GetSingleton()->PushGameState(GSManager::GS_IGM_MENU);
    Level->EndLevel(END_SCRAPVALE, -1, false);
    EXPECT_FALSE(obtained(1));
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_TRUE(Level->m_bLevelEnded);

    // The same end without the pause menu grants the level's trophy first.
    SAFE_DELETE(GSManager::Instance());
    // Same level and same arguments as above, so the missing menu alone explains the difference:
    // trophy 1 is granted and the end is put off until it has been dealt with.
    playLevel(END_SCRAPVALE);
    addHero(true, 3);
    Level->EndLevel(END_SCRAPVALE, -1, false);
    EXPECT_TRUE(obtained(1));
    EXPECT_FALSE(Level->m_bLevelEnded);
}

// EndLevel runs three times here. The first call grants trophy 1, the second grants 16, and the
// third has nothing left to grant and starts the heroes' exit. Both trophies are marked for
// delayed showing, so their screens come after the exit, between the level's end and the summary.
TEST_F(LevelEnds, TheFirstLevelsTrophiesShowOneAfterAnotherBeforeTheSummary)
{
    withProgressData(true);
    playLevel(END_SCRAPVALE);
    TestHero* hero = addHero(true, 3);
    Level->EndLevel(END_SKARNIX_BOSS, 1, true);
    EXPECT_TRUE(obtained(1));
    EXPECT_TRUE(Game::m_achieveDelayedShow.GetAchievement(1)) << "shown at the level's end";
    EXPECT_TRUE(Game::m_bShowTrophyGot);
    // The three remembered values are the arguments of the EndLevel call that was put off. Later
    // frames repeat the call from them, so a lost value would change where or how the level ends.
    EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, END_SKARNIX_BOSS);
    EXPECT_EQ(Game::m_enterNextLevelAnimType, 1);
    EXPECT_TRUE(Game::m_enterNextLevelNeedSave);
    EXPECT_EQ(Level->m_endAnimType, -1) << "the end waits";
    EXPECT_FALSE(savedProgress().empty()) << "the achievement is written";

    // Each pass of the screen ends the level again with the remembered
    // values; a world finished without a death has its own trophy.
    frame();
    EXPECT_TRUE(obtained(16));
    EXPECT_EQ(Level->m_endAnimType, -1);
    frame();
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_EQ(Level->m_endAnimType, 1);
    EXPECT_EQ(Game::m_nextLevelId, END_SKARNIX_BOSS);
    EXPECT_TRUE(Level->m_bSaveOnEnd);

    hero->FlyAway = true;
    frame();
    EXPECT_TRUE(Level->m_bLevelEnded);
    EXPECT_EQ(Level->m_shownTrophy, 1) << "the first trophy's screen";
    // -1 means no state change has been asked for: the transition stopped to show the trophy.
    EXPECT_EQ(changedTo(), -1);
    EXPECT_EQ(tapOkUntilClosed(), 102) << "refused in the screen's first 100 frames";
    // Closing the screen takes the trophy off the delayed list. Otherwise the next transition
    // would show 1 again and not reach 16.
    EXPECT_FALSE(Game::m_achieveDelayedShow.GetAchievement(1));

    frames(2);
    EXPECT_EQ(Level->m_shownTrophy, 16) << "the transition runs again and shows the next";
    EXPECT_EQ(tapOkUntilClosed(), 102);
    // The third transition finds no delayed trophy and changes the state. The three passes, for
    // trophy 1, for trophy 16 and for the summary, are the 3 x 50 ms in the play time below.
    frames(2);
    EXPECT_EQ(changedTo(), GSManager::GS_SUMMARY);
    // One frame of play ran, during the heroes' exit: each pass adds its 50 ms.
    EXPECT_FLOAT_EQ(Game::playersAchievement[0].m_totalPlayTime, 150.0f) << "saved on each pass";
}

// A trophy granted during play goes into m_achieveJustGot and its screen opens while the level is
// still running, unlike the level-end trophies. The next level, animation type and save flag
// passed along are kept until that screen has closed.
TEST_F(LevelEnds, ATrophyGrantedInPlayHoldsTheLevelAndTheEndItCarriesFollowsItsScreen)
{
    withProgressData(true);
    playLevel(FYRN);
    addHero(true, 3);
    frame();
    // Read after one played frame; the level's time must still be this after 50 frames under the
    // trophy screen.
    const int levelTime = Game::m_mainLevelTimeForRecord;
    Game::SaveGameAchievement(0, 5, END_SKARNIX_BOSS, 1, true, false);
    EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(5));

    frames(50);
    EXPECT_EQ(Level->m_shownTrophy, 5);
    EXPECT_EQ(Game::m_mainLevelTimeForRecord, levelTime) << "the level is held";
    // The 50 frames already run count towards the 100 in which taps are refused, so 52 more are
    // enough here, against 102 when tapping starts with the screen.
    EXPECT_EQ(tapOkUntilClosed(), 52) << "the taps after the first 100 frames";
    EXPECT_FALSE(Game::m_achieveJustGot.GetAchievement(5));
    EXPECT_EQ(Level->m_endAnimType, -1);
    // Closing the screen does not end the level by itself. The frame after it calls for the
    // remembered end and then resets the remembered index to -1, so the end is not repeated.
    frame();
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_EQ(Level->m_endAnimType, 1) << "the remembered end";
    EXPECT_EQ(Game::m_nextLevelId, END_SKARNIX_BOSS);
    EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, -1);

    // Held already: the level ends at once and the record is written.
    playLevel(FYRN);
    addHero(true, 3);
    // Without the old file, a non-empty one afterwards proves that this grant wrote it, although
    // trophy 5 was held before.
    Saves->remove("game.sav");
    // Trophy 5 is held, so no screen stands in the way, and type -1 lets the carried end take
    // effect within this call.
    Game::SaveGameAchievement(0, 5, END_THORN, -1, true, false);
    EXPECT_TRUE(Level->m_bLevelEnded);
    EXPECT_EQ(Game::m_nextLevelId, END_THORN);
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_FALSE(savedProgress().empty());
}

TEST_F(LevelEnds, TheTrophyOkButtonTakesOnlyTapsInsideIt)
{
    withProgressData(true);
    playLevel(FYRN);
    addHero(true, 3);
    Game::SaveGameAchievement(0, 7, -1, -1, true, false);
    // Gets past the first 100 frames, in which the button takes no tap anywhere.
    frames(101);
    ASSERT_EQ(Level->m_trophyFrames, 101);
    struct Case
    {
        // The points lie on both sides of each edge: x 125 and 392 and y 250 and 307 are just
        // outside, while the accepted corners (126, 251) and (391, 306) are the outermost pixels
        // inside.
        int x, y;
        bool accepted;
    } cases[] = {
        {125, 280, false}, {392, 280, false}, {200, 250, false}, {200, 307, false},
        {126, 251, true},  {391, 306, true},
    };
    for (const Case& c : cases) {
        // An accepted tap closes the screen and clears its trophy, so each case puts the open
        // screen back by hand, already at frame 101.
        Game::m_achieveJustGot.SetAchievement(7);
        Game::m_bShowTrophyGot = true;
        Level->m_shownTrophy = 7;
        Level->m_trophyFrames = 101;
        tapFrame(c.x, c.y);
        EXPECT_EQ(Level->m_shownTrophy, c.accepted ? -1 : 7) << c.x << "," << c.y;
    }
    // A trophy granted without a level end leaves nothing to end.
    Level->m_shownTrophy = -1;
    Game::m_achieveJustGot.Reset();
    frame();
    EXPECT_FALSE(Game::m_bShowTrophyGot);
    EXPECT_EQ(Level->m_endAnimType, -1);
    EXPECT_FALSE(Level->m_bLevelEnded);
}

// One end grants one trophy, the first in order that is due and not held. With 16 held, difficulty
// 2 gives 14 and difficulty 3 gives 15, while difficulty 1 gives neither. After that comes 17 for
// a run begun at newScrapvale without a death, or 18 for one begun elsewhere or with a death flag.
TEST_F(LevelEnds, TheLastLevelKeepsItsBestTimeAndGrantsTheRunsTrophiesInTurn)
{
    struct Case
    {
        int difficulty;
        std::vector<int> held;
        const wchar_t* startLevel;
        bool deathFlag;
        // The one new trophy expected, or -1 when everything due is held and the level may end.
        int granted;
    } cases[] = {
        {2, {16}, L"newScrapvale", false, 14},
        // 15 is the original difficulty's: the run's own trophies follow.
        {2, {16, 14}, L"newScrapvale", false, 17},
        {2, {16, 14}, L"fyrn_1", false, 18},
        {2, {16, 14}, L"newScrapvale", true, 18},
        {2, {16, 14, 17, 18}, L"newScrapvale", false, -1},
        {3, {16, 14}, L"newScrapvale", false, 15},
        {3, {16, 15}, L"newScrapvale", false, 17},
        {1, {16}, L"fyrn_1", false, 18},
    };
    for (const Case& c : cases) {
        withProgressData(true);
        playLevel(END_THORN);
        addHero(true, 3);
        Game::m_saveData[0].m_difficulty = c.difficulty;
        Game::m_saveData[0].m_achievements.Reset();
        for (int id : c.held)
            Game::m_saveData[0].m_achievements.SetAchievement(id);
        // The flag belongs to another level than the one ending, so a death anywhere in the run
        // has to count.
        Game::m_saveData[0].m_deathFlags[FYRN] = c.deathFlag ? 1 : 0;
        Game::playersAchievement[0].m_startLevelName = c.startLevel;
        Game::m_mainLevelTimeForRecord = 900000;

        Level->EndLevel(OUTSIDE, 1, true);
        // Finds the trophy that is obtained now but was not in the case's list. Ids are tried
        // upwards, so if there were several new ones the highest would be reported.
        int granted = -1;
        for (int id = 0; id < ACHIEVEMENT::COUNT; ++id)
            if (obtained(id) && std::find(c.held.begin(), c.held.end(), id) == c.held.end())
                granted = id;
        EXPECT_EQ(granted, c.granted) << "difficulty " << c.difficulty << " held " << c.held.size();
        EXPECT_EQ(Game::GetLevelBestTime(2), 900000) << "the best time of the main level";
        EXPECT_EQ(Level->m_endAnimType, c.granted < 0 ? 1 : -1) << "ends only when nothing is granted";
    }

    // The world's trophy comes first, before the best time is kept.
    playLevel(END_THORN);
    addHero(true, 3);
    Game::m_saveData[0].m_achievements.Reset();
    // The cases above left 900000 here. Back at 0, the value shows that the best time is not
    // touched while trophy 16 is being granted.
    Game::m_saveData[0].m_bestTimes[2] = 0;
    Level->EndLevel(OUTSIDE, 1, true);
    EXPECT_TRUE(obtained(16));
    EXPECT_EQ(Game::GetLevelBestTime(2), 0);
}

// Without progress data, granting would end the level again at once, and
// that end would grant again, without end.
TEST_F(LevelEnds, WithoutProgressDataTheLevelSimplyEnds)
{
    // These are the two levels whose ends grant trophies when there is progress data, so they are
    // the ones that could fall into the loop.
    for (int level : {END_SCRAPVALE, END_THORN}) {
        playLevel(level);
        addHero(true, 3);
        Level->EndLevel(END_SKARNIX_BOSS, -1, true);
        EXPECT_TRUE(Level->m_bLevelEnded) << level;
        EXPECT_EQ(Game::m_nextLevelId, END_SKARNIX_BOSS) << level;
        EXPECT_FALSE(Game::m_bShowTrophyGot) << level;
        EXPECT_TRUE(savedProgress().empty()) << level;
    }
    // A trophy without data to keep it in lets its level end happen.
    playLevel(FYRN);
    addHero(true, 3);
    // With -1 as the next level the grant has no end to pass on, so the level must stay as it is.
    Game::SaveGameAchievement(0, 5, -1, -1, true, false);
    EXPECT_FALSE(Level->m_bLevelEnded) << "no level end to carry";
    // Now there is an end to pass on. Type 1 starts the heroes' exit straight away, since no
    // trophy screen is going to open that could start it later.
    Game::SaveGameAchievement(0, 5, END_THORN, 1, true, false);
    EXPECT_EQ(Level->m_endAnimType, 1);
    EXPECT_EQ(Game::m_nextLevelId, END_THORN);
    EXPECT_FALSE(Game::m_bShowTrophyGot);
}

TEST_F(LevelEnds, LeavingTheLevelEndsTheMainLevelsTimeOnlyWhenTheMainLevelEnds)
{
    struct Case
    {
        int next;
        // True when the next level belongs to the same main level, as index 1 does for index 0.
        // Time, level score and enemy counts then carry over; otherwise they are cleared.
        bool mainLevelGoesOn;
        // The start position follows a different rule: it stays as long as there is a next level,
        // even one of another main level, and goes only with -1.
        bool startPositionKept;
    } cases[] = {
        {SCRAPVALE_2, true, true},
        {END_SKARNIX_BOSS, false, true},
        {-1, false, false},
    };
    const MAINPLAYER_CHECK_POINT checkPoint = {5, 100.0f, 200.0f, false};
    Achievement& stats = Game::playersAchievement[0];
    for (const Case& c : cases) {
        playLevel(END_SCRAPVALE);
        Game::m_nextLevelId = c.next;
        Game::m_mainLevelTimeForRecord = 5000;
        // One entry, so the size checked below is 1 if the counts are kept and 0 if they are
        // cleared.
        Game::m_curLevelEnemyCount[3] = 2;
        Game::SetStartPosition(10.0f, 20.0f);
        const MAINPLAYER_REBIRTH_POINT point = {10, 1.0f, 2.0f};
        Game::SaveRebirthPoint(0, &point);
        Game::SaveCheckPoint(0, &checkPoint);
        stats.m_levelScore = 40;
        stats.m_totalScore = 90;
        Level->Exit();
        // The rebirth point and the checkpoint go in all three cases, whether or not the main
        // level goes on.
        EXPECT_EQ(Game::GetRebirthPointTime(0), 0u) << c.next;
        EXPECT_FALSE(Game::IsCheckPointActivated(5, -1)) << c.next;
        EXPECT_EQ(Game::m_mainLevelTimeForRecord, c.mainLevelGoesOn ? 5000 : 0) << c.next;
        EXPECT_EQ(stats.m_levelScore, c.mainLevelGoesOn ? 40 : 0) << "the level's statistics; next " << c.next;
        EXPECT_EQ(stats.m_totalScore, 90) << "the run's stay; next " << c.next;
        EXPECT_EQ(Game::m_curLevelEnemyCount.size(), c.mainLevelGoesOn ? 1u : 0u) << c.next;
        vuz::core::position2df start;
        EXPECT_EQ(Game::GetStartPosition(start), c.startPositionKept) << c.next;

        // The deletion's second Exit leaves the game alone.
        Game::m_mainLevelTimeForRecord = 7;
        // Set again after the first Exit, so that the second one has something it could wrongly
        // clear.
        Game::SaveCheckPoint(0, &checkPoint);
        stats.m_levelScore = 40;
        Level->Exit();
        EXPECT_TRUE(Game::IsCheckPointActivated(5, -1)) << c.next;
        EXPECT_EQ(stats.m_levelScore, 40) << c.next;
        EXPECT_EQ(Game::m_mainLevelTimeForRecord, 7) << c.next;
        // The map is static and the second Exit leaves it alone, so it is emptied here for the
        // next case.
        Game::m_curLevelEnemyCount.clear();
    }
}

// Opens the screen of trophy 1 directly, by setting the level's fields, so drawing can be checked
// at any frame without playing up to it. Parts are told apart by the texture sheet their quads
// use.
class TrophyScreen : public LevelEnds
{
protected:
    void SetUp() override
    {
        LevelEnds::SetUp();
        Sheets.push_back(addTexture(LUMORA_SHEET));
        playLevel(FYRN);
        Level->m_trophyIcons = new AnimObject2D();
        ASSERT_TRUE(Level->m_trophyIcons->Load("data/2d/lumora.bsprite", true));
        Level->m_menuSprite = new AnimObject2D();
        ASSERT_TRUE(Level->m_menuSprite->Load("data/2d/menu_resource.bsprite", true));
        Level->m_shownTrophy = 1;
        Game::m_bShowTrophyGot = true;
    }

    // Quad counts per sheet, not per element. The OK label shares the menu font with the header,
    // and the description shares the title font with the trophy's name, so those two show up as a
    // rise in a count that is already above 0.
    struct Parts
    {
        size_t header;
        size_t icon;
        size_t title;
        size_t button;
    };

    // The frame count decides which parts have appeared and the time decides the icon's blinking,
    // so both are set before drawing. DrawTrophyGot is called alone, which keeps the rest of the
    // level out of the counts.
    Parts drawAt(int frames, unsigned time = 0)
    {
        Level->m_trophyFrames = frames;
        Timer->SetCurrentTime(time);
        const std::vector<PaintedQuad> quads = quadsOf([&] { Level->DrawTrophyGot(); });
        return Parts{withTexture(quads, MENU_FONT_SHEET).size(), withTexture(quads, LUMORA_SHEET).size(),
                     withTexture(quads, TITLE_FONT_SHEET).size(), withTexture(quads, MENU_SHEET).size()};
    }

    static constexpr const char* LUMORA_SHEET = "data/2d/lumora.png";
};

// A new part appears every 20 frames, once the count has passed the step: nothing at 20, then the
// header at 21, the icon at 41, the name at 61, the text at 81 and the button at 101.
TEST_F(TrophyScreen, ItsPartsAppearOneAfterAnother)
{
    const Parts none = drawAt(20);
    EXPECT_EQ(none.header + none.icon + none.title + none.button, 0u);
    const Parts header = drawAt(21);
    EXPECT_GT(header.header, 0u);
    EXPECT_EQ(header.icon + header.title + header.button, 0u);
    const Parts icon = drawAt(41);
    EXPECT_EQ(icon.icon, 1u);
    EXPECT_EQ(icon.title, 0u);
    const Parts name = drawAt(61);
    EXPECT_GT(name.title, 0u);
    const Parts text = drawAt(81);
    EXPECT_GT(text.title, name.title) << "the text under the name";
    EXPECT_EQ(text.button, 0u);
    EXPECT_EQ(text.header, header.header);
    const Parts ok = drawAt(101, 600);
    EXPECT_GT(ok.button, 0u) << "the OK button";
    EXPECT_GT(ok.header, header.header) << "its label in the menu font";

    // From frame 100 on the icon shows in the second half of each second.
    EXPECT_EQ(drawAt(150, 1400).icon, 0u);
    // 1600 is 600 ms into its second, so the icon shows; 1400 is 400 ms in and hides it. The same
    // 1400 at frame 99 still shows it, because blinking has not begun.
    EXPECT_EQ(drawAt(150, 1600).icon, 1u);
    EXPECT_EQ(drawAt(99, 1400).icon, 1u) << "not yet blinking";

    // Nothing shown, nothing drawn.
    Level->m_shownTrophy = -1;
    // m_bShowTrophyGot is still true here, so the negative m_shownTrophy alone is what stops the
    // drawing.
    EXPECT_EQ(quadsOf([&] { Level->DrawTrophyGot(); }).size(), 0u);
}

TEST_F(TrophyScreen, TheHeaderCyclesThroughColoursDrawnOncePerRun)
{
    const vuz::u32* indices = GSLevel::GetTrophyColorIndices();
    EXPECT_EQ(GSLevel::GetTrophyColorIndices(), indices);
    // A copy, since the pointer leads to the level's own table and would follow any change made to
    // it by the drawing below.
    std::vector<vuz::u32> drawn(indices, indices + GSLevel::TROPHY_COLOR_COUNT);
    for (vuz::u32 index : drawn)
        EXPECT_LT(index, static_cast<vuz::u32>(font_color_arr_len));
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), static_cast<long>(drawn.size()))
        << "not one colour throughout";

    // At this frame the header is the only part drawn, so the first six menu-font quads are its
    // letters in order.
    Level->m_trophyFrames = 21;
    const std::vector<PaintedQuad> header =
        withTexture(quadsOf([&] { Level->DrawTrophyGot(); }), MENU_FONT_SHEET);
    // "TROPHY": one glyph per letter, each in its colour of the cycle.
    ASSERT_GE(header.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The palette entry is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
        // 7; 0xFF8000, for example, gives 255, 128 and 0.
        const vuz::u32 expected = font_colors[indices[i]];
        const vuz::video::SColor c = header[static_cast<size_t>(i)].v[0].Color;
        EXPECT_EQ(c.getRed(), (expected >> 16) & 0xFF) << i;
        EXPECT_EQ(c.getGreen(), (expected >> 8) & 0xFF) << i;
        EXPECT_EQ(c.getBlue(), expected & 0xFF) << i;
    }
    EXPECT_EQ(std::vector<vuz::u32>(indices, indices + GSLevel::TROPHY_COLOR_COUNT), drawn) << "kept";
}

TEST_F(TrophyScreen, ItCoversTheHudAndThePadOfTheFrame)
{
    std::vector<std::string> drawn;
    LevelFrameTrace::SetObserver([&drawn](const char* step) { drawn.push_back(step); });
    const auto has = [&drawn](const char* step) { return std::find(drawn.begin(), drawn.end(), step) != drawn.end(); };
    // With a pad present, its missing draw step in the first frame is due to the trophy and not to
    // there being no pad.
    Level->m_pad = new IPhonePad();
    Level->m_bDying = true;
    Level->Draw();
    EXPECT_TRUE(has("draw trophy"));
    EXPECT_TRUE(has("draw death-sequence"));
    EXPECT_FALSE(has("draw huds"));
    EXPECT_FALSE(has("draw pad"));

    // Drops the first frame's steps, which would otherwise still be found by the checks on the
    // second.
    drawn.clear();
    Game::m_bShowTrophyGot = false;
    Level->m_bDying = false;
    Level->Draw();
    EXPECT_FALSE(has("draw trophy"));
    EXPECT_FALSE(has("draw death-sequence"));
    EXPECT_TRUE(has("draw huds"));
    EXPECT_TRUE(has("draw pad"));
}

} // namespace
