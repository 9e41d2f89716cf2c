// The level's main players: what the actors ask of them, how the frame
// brings dead heroes back, runs the death sequence and restarts the level,
// and the bungee rounds.
#include "LevelPlayFixture.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "common/draw2d/AnimObject2D.h"
#include "states/BonusManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::CountingActor;
using test::CountingTrigger;
using test::PaintedQuad;
using test::TestHero;

// Drives a real level in steps of 50 ms and checks what becomes of its heroes: who counts as alive
// or out of the game, who comes back and where, and what a restart resets. A hero's state rests on
// two values, whether it is active and how many lives it has left, and the tests set both directly
// instead of playing a death. The usual path is to add heroes and actors to the current level, run
// frames, then read back the level, the heroes and the Game statics. Heroes belong to the level
// that is current when they are added, so a test that wants another level calls playLevel first.
class LevelMainPlayers : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it sets up the driver sheets, the timer and the save folder before
        // a level state is made.
        LevelPlayTest::SetUp();
        // The names give the indices used below: the bungee levels are 2, 3 and 4. The table has
        // to stand before playLevel, which picks its level by index.
        useTable({L"newScrapvale", L"@newScrapvale2", L"bungee_01", L"bungee_02", L"bungee_03"});
        playLevel(0);
    }
};

// Seen from the enemy at (400, 400), left is 300 away in x and 100 in y, below is 100 away in x
// and 600 in y. So x alone picks below (100 against 300) and y alone picks left (100 against 600).
TEST_F(LevelMainPlayers, TheNearestAliveHeroByXByYOrBoth)
{
    TestHero* left = addHero(true, 3);
    TestHero* below = addHero(true, 3);
    // Will stand exactly on the enemy, at distance zero, so it would win each of the three cases
    // if dead heroes were not passed over.
    TestHero* dead = addHero(false, 3);
    left->m_pos = vuz::core::vector3df(100.0f, 500.0f, 0.0f);
    below->m_pos = vuz::core::vector3df(500.0f, 1000.0f, 0.0f);
    dead->m_pos = vuz::core::vector3df(400.0f, 400.0f, 0.0f);
    CountingActor* enemy = addActor();
    enemy->m_pos = vuz::core::vector3df(400.0f, 400.0f, 0.0f);

    struct Case
    {
        NEAR_ORIENTATION orientation;
        CActor* nearest;
    } cases[] = {
        {NEAR_ORIENTATION_X, below},
        {NEAR_ORIENTATION_Y, left},
        // 300² + 100² against 100² + 600².
        {NEAR_ORIENTATION_XY, left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level->GetNearestMainPlayer(enemy, c.orientation), c.nearest) << c.orientation;

    // Equally near: the earlier hero stays.
    below->m_pos.X = 700.0f;
    // Both heroes are now 300 away in x, at 100 and at 700, so only a strictly smaller distance
    // may replace the one found first.
    EXPECT_EQ(Level->GetNearestMainPlayer(enemy, NEAR_ORIENTATION_X), left);
    // Nobody alive: the first main player.
    left->InActivate();
    // The fallback ignores distance: the hero at (400, 400) is nearer, but left was added first
    // and is returned.
    below->InActivate();
    EXPECT_EQ(Level->GetNearestMainPlayer(enemy, NEAR_ORIENTATION_XY), left);
    EXPECT_EQ(Level->GetRandomMainPlayerAlive(), left);
}

// The four heroes cover each mix of active and lives. Game over takes both, inactive and no lives:
// index 1 is dead with 2 lives and is neither alive nor game over, while index 2 stands with 0
// lives and is alive.
TEST_F(LevelMainPlayers, AliveAndGameOverByIndexAndTheAliveHeroesInOrder)
{
    EXPECT_EQ(Level->GetMainPlayerAlive(0), nullptr) << "no main player at all";
    // An ordinary actor joins the level's actors but not its main players, so the list is still
    // empty here and there is no first hero to fall back on.
    EXPECT_EQ(Level->GetNearestMainPlayer(addActor(), NEAR_ORIENTATION_XY), nullptr);

    TestHero* out = addHero(false, 0);
    TestHero* waiting = addHero(false, 2);
    TestHero* first = addHero(true, 0);
    TestHero* second = addHero(true, 5);

    struct Case
    {
        int index;
        bool alive;
        bool gameOver;
    } cases[] = {
        {0, false, true}, {1, false, false}, {2, true, false}, {3, true, false},
        // Outside the list: not alive and game over.
        {-1, false, true}, {4, false, true}, {100, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Level->IsMainPlayerAlive(c.index), c.alive) << c.index;
        EXPECT_EQ(Level->IsMainPlayerGameOver(c.index), c.gameOver) << c.index;
    }
    // Index 4 is one past the last of the four heroes.
    EXPECT_EQ(Level->GetMainPlayer(4), nullptr);
    EXPECT_EQ(Level->GetMainPlayer(-1), nullptr);
    // The two counts need not add up to the number of heroes: the one waiting with 2 lives is in
    // neither.
    EXPECT_EQ(Level->GetMainPlayerAliveCount(), 2);
    EXPECT_EQ(Level->GetMainPlayerGameOverCount(), 1);
    EXPECT_EQ(Level->GetMainPlayerAlive(0), first);
    EXPECT_EQ(Level->GetMainPlayerAlive(1), second);
    EXPECT_EQ(Level->GetMainPlayerAlive(2), out) << "beyond the alive ones: the first main player";
    EXPECT_TRUE(Level->IsMainPlayer(waiting));
    EXPECT_FALSE(Level->IsMainPlayer(addActor()));
    // The pick is random, so one call proves little. If dead heroes could be drawn as often as
    // living ones, 20 good picks in a row would come up about once in a million.
    for (int i = 0; i < 20; ++i) {
        CActor* random = Level->GetRandomMainPlayerAlive();
        EXPECT_TRUE(random == first || random == second);
    }
}

// A trigger's flags name the smallest number of heroes still in the game
// (bits 0-3) and its difficulties (bits 4-7): 0x11 runs only on easy while at
// least two heroes are in the game; a dead hero with lives left still counts.
TEST_F(LevelMainPlayers, ATriggersFlagsCountTheHeroesStillInTheGameAndTheDifficulty)
{
    // The first hero stays active throughout, so the number of heroes in the game is 2 or 1
    // depending on the second one alone.
    TestHero* first = addHero(true, 3);
    TestHero* second = addHero(true, 3);
    CountingTrigger trigger(true);
    // Bit 4 admits difficulty 0 and bit 5 difficulty 1, so 0x20 runs on 1 and not on 0; with no
    // upper bit set the difficulty does not matter, as 0x00 on 3 shows. A low half of 1 fails once
    // the second hero is inactive without lives, while a low half of 0 still passes with one hero
    // left.
    struct Case
    {
        int flags;
        int difficulty;
        bool secondActive;
        int secondLives;
        bool runs;
    } cases[] = {
        {0x11, 0, true, 3, true},   {0x11, 1, true, 3, false}, {0x11, 0, false, 2, true},
        {0x11, 0, false, 0, false}, {0x00, 3, false, 0, true}, {0x01, 0, false, 0, false},
        {0x20, 1, true, 3, true},   {0x20, 0, true, 3, false},
    };
    // Each row sets the flags, the difficulty, the activity and the lives anew, so no row depends
    // on the one before.
    for (const Case& c : cases) {
        trigger.m_sysFlag = c.flags;
        Game::m_saveData[0].m_difficulty = c.difficulty;
        if (c.secondActive)
            second->Activate();
        else
            second->InActivate();
        second->m_lives = c.secondLives;
        EXPECT_EQ(Level->CheckCanUpdateTrigger(&trigger), c.runs)
            << c.flags << " on " << c.difficulty << ", second hero lives " << c.secondLives;
    }
    EXPECT_TRUE(first->m_bActive);
}

// The rebirth points are crossed: each hero's point is the place of the other one, raised by 1 in
// y, so 600 becomes 599.
TEST_F(LevelMainPlayers, ASecondHeroReturns500MsAfterDyingWhereTheOtherHeroStood)
{
    TestHero* first = addHero(true, 3);
    TestHero* second = addHero(true, 3);
    first->m_pos = vuz::core::vector3df(100.0f, 600.0f, 0.0f);
    second->m_pos = vuz::core::vector3df(300.0f, 600.0f, 0.0f);
    frame();
    EXPECT_EQ(Game::GetRebirthPoint(1), vuz::core::vector2df(100.0f, 599.0f)) << "the first hero's place";
    EXPECT_EQ(Game::GetRebirthPoint(0), vuz::core::vector2df(300.0f, 599.0f)) << "the second hero's place";

    second->InActivate();
    // Moved after the death, to tell a point that follows the living hero from one kept since the
    // moment of dying.
    first->m_pos = vuz::core::vector3df(800.0f, 400.0f, 0.0f);
    // Nine frames make 450 ms, still too early; the tenth completes the 500 ms.
    for (int i = 1; i < 10; ++i) {
        frame();
        EXPECT_FALSE(second->m_bActive) << i * 50 << " ms";
    }
    frame();
    EXPECT_TRUE(second->m_bActive) << "500 ms";
    EXPECT_EQ(second->m_lives, 2);
    // The living hero's new place (800, 400), less 1 in y, and not the (100, 599) recorded before
    // the death.
    EXPECT_EQ(second->m_pos.X, 800.0f);
    EXPECT_EQ(second->m_pos.Y, 399.0f);
    EXPECT_EQ(first->m_lives, 3);

    // Without a life left a hero stays out.
    second->InActivate();
    second->m_lives = 0;
    // 20 frames are 1000 ms, twice the delay, so a late return would show as well.
    frames(20);
    EXPECT_FALSE(second->m_bActive);
    EXPECT_EQ(second->m_lives, 0);
}

// With no hero alive there is nobody to return beside, so the frame starts the death sequence
// instead of the single hero's 500 ms wait. The restart then treats the heroes by their lives: 3
// becomes 2 and the hero returns, 0 stays 0 and the hero stays out.
TEST_F(LevelMainPlayers, TheRestartAfterADeathResetsActorsTriggersAndPickupsAndTakesALife)
{
    TestHero* hero = addHero(false, 3);
    TestHero* outOfLives = addHero(false, 0);
    // TestHero asks for the death animation once its hit points are below 1; without this the
    // sequence would have no animation to wait for.
    hero->m_hp = 0;
    CountingActor* enemy = addActor();
    CountingTrigger* resettable = new CountingTrigger(true);
    CountingTrigger* kept = new CountingTrigger(false);
    Level->m_triggers.push_back(resettable);
    Level->m_triggers.push_back(kept);
    Level->m_bonusManager = new BonusManager();
    Level->m_bonusManager->AddDynamicBonus(stBonus{0, 10, 10, 1});
    Level->m_bMusicStarted = false;
    const MAINPLAYER_CHECK_POINT firstPost = {5, 300.0f, 400.0f, false};
    const MAINPLAYER_CHECK_POINT secondPost = {5, 500.0f, 600.0f, false};
    Game::SaveCheckPoint(0, &firstPost);
    // The hero without lives gets a checkpoint of its own, so that its not being placed there
    // later means something.
    Game::SaveCheckPoint(1, &secondPost);

    // The hero's death needs the display's death sequence: the level holds
    // until its three parts have played, and restarts in the frame it ends.
    addSheet("data/2d/die.png", 512);
    frame();
    EXPECT_TRUE(Level->m_bDying);
    // The limit of 200 frames, 10 seconds of play, ends the loop if the sequence never finishes;
    // the check after it then fails.
    for (int i = 0; i < 200 && Level->m_bDying; ++i)
        frame();
    EXPECT_FALSE(Level->m_bDying);
    EXPECT_TRUE(hero->m_bActive);
    EXPECT_EQ(hero->m_lives, 2);
    EXPECT_FALSE(outOfLives->m_bActive) << "out of lives: stays out";
    EXPECT_EQ(outOfLives->m_lives, 0);
    // Exactly one reset: the frames spent in the death sequence must not reset the actors again
    // and again.
    EXPECT_EQ(enemy->Resets, 1);
    EXPECT_EQ(hero->Resets, 1);
    EXPECT_EQ(resettable->Resets, 1);
    // This trigger was made as not resettable, and the restart has to respect that.
    EXPECT_EQ(kept->Resets, 0);
    EXPECT_EQ(Level->m_bonusManager->GetDynamicBonusCount(), 0u);
    EXPECT_EQ(hero->m_pos.X, 300.0f) << "back at its checkpoint";
    EXPECT_EQ(hero->m_pos.Y, 400.0f);
    EXPECT_NE(outOfLives->m_pos.X, 500.0f) << "a hero out of the game is not placed";
    // The hero's death needed its animation: the music stopped and starts again.
    EXPECT_FALSE(Level->m_bDieAnimNeeded);
    EXPECT_TRUE(Level->m_bMusicStarted);
}

TEST_F(LevelMainPlayers, ARestartWithoutLivesStartsTheHeroesAfreshWithNineLives)
{
    // The submarine's death starts the sequence while its hero still stands.
    TestHero* hero = addHero(true, 0);
    const MAINPLAYER_REBIRTH_POINT point = {10, 1.0f, 2.0f};
    // Both the rebirth point and the checkpoint are saved beforehand, so that finding them gone
    // afterwards shows that the restart cleared them.
    Game::SaveRebirthPoint(0, &point);
    const MAINPLAYER_CHECK_POINT post = {5, 300.0f, 400.0f, false};
    Game::SaveCheckPoint(0, &post);
    // The call only starts the sequence; the heroes and the saved points are dealt with in the
    // frame that ends it.
    Level->ResetLevel(false);
    EXPECT_TRUE(Level->m_bDying);
    // One frame is enough here: the hero has full hit points and so needs no death animation.
    frame();
    EXPECT_FALSE(Level->m_bDying);
    EXPECT_TRUE(hero->m_bActive);
    EXPECT_EQ(hero->m_lives, 9) << "10 from the game data, 9 from the restart";
    EXPECT_FALSE(Game::IsCheckPointActivated(5, -1));
    EXPECT_EQ(Game::GetRebirthPointTime(0), 0u) << "the game restarts from the level's start";
    EXPECT_NE(hero->m_pos.X, 300.0f) << "not at the checkpoint";
    EXPECT_FALSE(Level->m_bHasLives);
}

TEST_F(LevelMainPlayers, WithoutMainPlayersTheDeathSequenceRunsAtOnceAndTheGameIsOver)
{
    struct Case
    {
        LEVEL_TYPE type;
        int state;
    } cases[] = {{LEVEL_TYPE_NORMAL, GSManager::GS_CONTINUE}, {LEVEL_TYPE_ENDING, GSManager::GS_MAIN_MENU}};
    // An ordinary level leaves for the continue screen, the ending level for the main menu.
    for (const Case& c : cases) {
        playLevel(0, c.type);
        std::vector<std::string> steps;
        LevelFrameTrace::SetObserver([&steps](const char* step) { steps.push_back(step); });
        frame();
        // The frame stops after the death sequence: no later step of it is reported.
        EXPECT_EQ(steps, (std::vector<std::string>{"end-loading", "level-time", "hero-checks", "death-sequence"}))
            << c.type;
        EXPECT_TRUE(Level->m_bLevelEnded) << c.type;
        EXPECT_EQ(changedTo(), -1) << "the next frame changes the state; type " << c.type;
        frame();
        EXPECT_EQ(changedTo(), c.state) << c.type;
        // The observer writes into steps, which dies with this pass of the loop, so it has to be
        // removed first.
        LevelFrameTrace::SetObserver(nullptr);
        // Without this the next case would still find the state changed to here, and its check for
        // -1 would fail.
        deleteStates();
    }
}

TEST_F(LevelMainPlayers, ALostBungeeRoundStartsAgainTakingALifeFromRemovedHeroes)
{
    playLevel(2, LEVEL_TYPE_BUNGEE);
    // Its 2 lives are what keeps the level going: where the heroes have none left, as in the next
    // test, a lost round ends the level instead.
    TestHero* removed = addHero(false, 2);
    removed->m_bRemoved = true;
    TestHero* removedWithoutLives = addHero(false, 0);
    removedWithoutLives->m_bRemoved = true;
    // Has no lives either, but is not marked as removed. That mark alone decides whether a return
    // costs a life.
    TestHero* fallen = addHero(false, 0);
    CountingActor* opponent = addActor();
    CountingTrigger* trigger = new CountingTrigger(true);
    Level->m_triggers.push_back(trigger);

    // One frame does it all: it finds the round lost, resets the actors, brings the heroes back
    // and clears the flag.
    frame();
    EXPECT_FALSE(Level->m_bRoundLost) << "cleared in the same frame";
    EXPECT_FALSE(Level->m_bDying) << "no death sequence in a bungee level";
    EXPECT_EQ(opponent->Resets, 1);
    EXPECT_EQ(trigger->Resets, 1);
    EXPECT_TRUE(removed->m_bActive);
    EXPECT_EQ(removed->m_lives, 1);
    EXPECT_FALSE(removedWithoutLives->m_bActive);
    EXPECT_EQ(removedWithoutLives->Resets, 0);
    EXPECT_TRUE(fallen->m_bActive) << "not removed: reset and back without a life taken";
    EXPECT_EQ(fallen->m_lives, 0);
    EXPECT_EQ(fallen->Resets, 1);
}

TEST_F(LevelMainPlayers, ABungeeRoundLostByHeroesOutOfLivesEndsTheLevelForTheContinueScreen)
{
    playLevel(3, LEVEL_TYPE_BUNGEE);
    addHero(false, 0);
    addHero(false, 0);
    frame();
    EXPECT_TRUE(Level->m_bLevelEnded);
    // A lost level ends without asking for a save.
    EXPECT_FALSE(Level->m_bSaveOnEnd);
    EXPECT_EQ(Game::m_nextLevelId, 3) << "the same level again";
    // The level only marks its end in the first frame; the change of state comes with the second.
    frame();
    EXPECT_EQ(changedTo(), GSManager::GS_CONTINUE);
}

TEST_F(LevelMainPlayers, AWonRoundShowsTheNextRoundsTitleFor1500Ms)
{
    playLevel(2, LEVEL_TYPE_BUNGEE);
    // A living hero is needed so that the frames below do not count the round as lost.
    addHero(true, 3);
    Level->m_round = 0;
    std::vector<std::string> drawn;
    LevelFrameTrace::SetObserver([&drawn](const char* step) { drawn.push_back(step); });
    // Draws the whole level once and looks for the title among the reported steps; the list is
    // emptied first so that an earlier drawing cannot answer.
    const auto titleDrawn = [&] {
        drawn.clear();
        Level->Draw();
        return std::find(drawn.begin(), drawn.end(), "draw round-title") != drawn.end();
    };
    EXPECT_FALSE(titleDrawn());

    Level->EndRound();
    EXPECT_EQ(Level->m_round, 1);
    // 30 frames of 50 ms are exactly 1500 ms and the title still shows; it goes with the frame
    // after that.
    frames(30);
    EXPECT_TRUE(Level->m_bRoundTitle) << "1500 ms";
    EXPECT_TRUE(titleDrawn());
    const std::vector<PaintedQuad> title = quadsOf([&] { Level->DrawRoundTitle(); });
    EXPECT_FALSE(withTexture(title, MENU_FONT_SHEET).empty()) << "the title in the menu font";
    frame();
    EXPECT_FALSE(Level->m_bRoundTitle);
    EXPECT_FALSE(titleDrawn());

    // Only a bungee level shows it.
    Game::m_curLevelType = LEVEL_TYPE_NORMAL;
    Level->EndRound();
    EXPECT_FALSE(titleDrawn());
}

TEST_F(LevelMainPlayers, TheActorsReachTheLevelAndTheGameThroughTheirInterface)
{
    TestHero* hero = addHero(true, 3);
    IActorLevel* level = IActorLevel::Current();
    ASSERT_EQ(level, static_cast<IActorLevel*>(Level));
    EXPECT_TRUE(level->IsMainPlayerAlive(0));
    EXPECT_FALSE(level->IsMainPlayerGameOver(0));
    EXPECT_EQ(level->GetMainPlayerGameOverCount(), 0);
    EXPECT_EQ(level->GetCurLevelId(), 0);
    EXPECT_EQ(level->GetLevelIdxByName(L"bungee_02"), 3);
    EXPECT_EQ(level->GetLevelIdxByName(L"nowhere"), -1);
    // The table holds this name as @newScrapvale2; the mark is dropped from the name handed out.
    EXPECT_STREQ(level->GetLevelNameByIndex(1), L"newScrapvale2");
    // The table has five names, so 5 is the first index past its end.
    for (int index : {-1, 5, 1000})
        EXPECT_EQ(level->GetLevelNameByIndex(index), nullptr) << index;

    level->SaveCheckPoint(0, MAINPLAYER_CHECK_POINT{5, 1700.0f, 584.0f, false});
    EXPECT_TRUE(Game::IsCheckPointActivated(5, 0));
    EXPECT_EQ(Game::m_saveData[0].m_checkPoints[0].x, 1700.0f);

    level->SetAchievementQelDead(0);
    EXPECT_TRUE(Game::playersAchievement[0].m_diedInLevel);
    EXPECT_TRUE(Game::playersAchievement[0].m_diedInWorld);
    EXPECT_FALSE(Game::playersAchievement[1].m_diedInLevel);
    // One death sets the flags for the level and the world, and it also ends the record of never
    // having died; the other player's flags stay as they were.
    EXPECT_FALSE(Game::GetQelNeverDead(0)) << "the current level's death flag";

    // Each lock trigger adds its edges.
    level->SetCameraLockMode(Camera::FIXED_RIGHT, vuz::core::rectf(0.0f, 0.0f, 900.0f, 600.0f));
    // Each call takes only the edge its flag names: the right edge of 0 in this rectangle does not
    // replace the 900 set before. Mode 0, further down, clears the collected flags.
    level->SetCameraLockMode(Camera::FIXED_LEFT, vuz::core::rectf(100.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Level->m_camera.m_lockFlags, Camera::FIXED_RIGHT | Camera::FIXED_LEFT);
    EXPECT_EQ(Level->m_camera.m_lockRight, 900.0f);
    EXPECT_EQ(Level->m_camera.m_lockLeft, 100.0f);
    level->SetCameraLockMode(0, vuz::core::rectf());
    EXPECT_EQ(Level->m_camera.m_lockFlags, 0);

    hero->InActivate();
    EXPECT_TRUE(level->ActivateActor(hero, true));
    EXPECT_TRUE(hero->m_bActive);

    // A boss's achievement: earned, announced now, and the level goes on.
    withProgressData(true);
    // Emptied so that the entry found below can only come from this grant.
    Game::m_achieveJustGot.Reset();
    ASSERT_FALSE(Game::GetGameAchievement(0, 0));
    level->GrantAchievement(0, 0);
    EXPECT_TRUE(Game::GetGameAchievement(0, 0));
    EXPECT_TRUE(Game::m_achieveJustGot.GetAchievement(0));
    EXPECT_FALSE(Level->m_bLevelEnded);
    // Still -1: the trophy screen has been given no level to go on to.
    EXPECT_EQ(Game::m_enterNextLevelIdByTrophyScreen, -1);
    withProgressData(false);

    level->EndLevel(1, -1, false);
    EXPECT_TRUE(Level->m_bLevelEnded);
    EXPECT_EQ(Game::m_nextLevelId, 1);
}

TEST_F(LevelMainPlayers, TheFlyingCowCrossesOnceAndIsDrawnOnlyWhileItFlies)
{
    Level->m_cow = new AnimObject2D();
    ASSERT_TRUE(Level->m_cow->Load("data/2d/cow.bsprite", true));
    Level->m_cow->m_playing = true;
    Level->m_cow->SetAnimation(GSLevel::COW_ANIMATION, 1, false);
    // The length is read from the sprite itself, so the bounds below hold for whatever the
    // animation lasts.
    const float flight = Level->m_cow->GetCurrentAnimationTotalTime();
    ASSERT_GT(flight, 0.0f);
    std::vector<std::string> drawn;
    LevelFrameTrace::SetObserver([&drawn](const char* step) { drawn.push_back(step); });
    const auto cowDrawn = [&] {
        drawn.clear();
        Level->DrawBackGround();
        return std::find(drawn.begin(), drawn.end(), "draw cow") != drawn.end();
    };

    // An update before the start must neither show the cow nor run its animation to the end.
    Level->UpdateBackGround();
    EXPECT_FALSE(cowDrawn()) << "not before the trigger starts it";
    EXPECT_FALSE(Level->m_cow->HasEnded());

    static_cast<IActorLevel*>(Level)->StartFlyingCow();
    EXPECT_TRUE(Level->m_bFlyingCow);
    int updates = 0;
    // Only the background is updated here, each call standing for 50 ms; the limit of 1000 stops a
    // flight that never lands.
    while (Level->m_bFlyingCow && updates < 1000) {
        // In the update where the animation has ended the flag is still set, but the cow is no
        // longer drawn.
        EXPECT_EQ(cowDrawn(), !Level->m_cow->HasEnded()) << updates;
        Level->UpdateBackGround();
        ++updates;
    }
    EXPECT_FALSE(Level->m_bFlyingCow);
    // The update after the flight's end lands it.
    EXPECT_GE(updates * static_cast<float>(FRAME_MS), flight) << "the whole flight";
    // The two updates of slack cover the rounding up to whole frames and the landing update: a
    // flight of 1000 ms may take 20 to 22 updates.
    EXPECT_LE((updates - 2) * static_cast<float>(FRAME_MS), flight);
    EXPECT_FALSE(cowDrawn());
    EXPECT_FALSE(Level->m_cow->HasEnded()) << "ready for the next flight";
}

} // namespace
