/*
 * Runs the triggers that steer a level's flow frame by frame and checks what they ask of the
 * level. A test sets a trigger's rectangle, places heroes and flags in World, calls run for some
 * frames and then reads what World recorded, in lists such as Hints, Activated or Locks. The lists
 * grow throughout a test, so tables of cases clear those they compare. A boss trigger passes
 * through stages: it fires, takes 20 off its delay in each frame, and below zero acts on the actor
 * whose m_id equals its m_bossId.
 */
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/framework/triggers/CTriggerFlyingCow.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "common/sound/CSoundManager.h"

#include "game/ai/framework/triggers/TriggerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test::AROUND_HERO;
using vuz::core::rect;
using vuz::core::rectf;

// The first hero stands at (500, 500): its body is (480, 460, 520, 500).
const rect<int> RIGHT_OF_HERO(560, 400, 700, 600);
const rect<int> FAR_AWAY(3000, 400, 3200, 600);

// The two numbers differ, so a hint that carries them in swapped places fails the test.
const int BOSS_RECORD = 7;
const int BOSS_CLASS = 24;

class LevelFlowTriggers : public test::TriggerTest
{
protected:
    // A boss trigger over the rectangle naming the boss record, with no delay.
    static void arm(CTriggerBoss& trigger, const rect<int>& area, int type)
    {
        trigger.m_rect = area;
        trigger.m_bossId = BOSS_RECORD;
        // Type 0 answers the hero's body and type 2 its whip; type 1 stays quiet even with the
        // body inside.
        trigger.m_type = type;
    }

    test::MailedBox& addBoss()
    {
        test::MailedBox& boss = addActor(TQ_MESSAGE_TAG_DOG, FAR_AWAY, false);
        boss.m_id = BOSS_RECORD;
        boss.m_classId = BOSS_CLASS;
        return boss;
    }
};

// A hero who is out of the game no longer has to be inside, so the first hero alone ends the level
// once GameOver drops the second. With nobody left in the game, the condition does not hold by
// default.
TEST_F(LevelFlowTriggers, TheLevelEndsOnceEveryHeroInTheGameIsInside)
{
    CTriggerLevelEnd end;
    end.m_rect = AROUND_HERO;
    addHero(1000.0f, 500.0f);
    World.CurLevelId = 4;

    run(end, 3);
    EXPECT_TRUE(World.Ends.empty()) << "one hero is outside";

    // The one outside is out of the game; the trigger need not be active.
    World.GameOver = {false, true};
    end.SetActive(false);
    run(end, 2);
    ASSERT_EQ(World.Ends.size(), 2u) << "asked again every frame";
    EXPECT_EQ(World.Ends[0].levelId, 5);
    EXPECT_EQ(World.Ends[0].animation, 1);
    EXPECT_TRUE(World.Ends[0].save);

    World.GameOver = {true, true};
    run(end);
    EXPECT_EQ(World.Ends.size(), 2u) << "nobody in the game";
}

// Hint and boss are decided separately: a bare hero inside gets a hint in each frame but does not
// set m_bTriggered, so the trigger can still fire later.
TEST_F(LevelFlowTriggers, ABareHeroOpensTheHintButBringsNoBoss)
{
    test::MailedBox& boss = addBoss();
    CTriggerBoss trigger;
    arm(trigger, AROUND_HERO, 0);
    hero().m_bBare = true;

    run(trigger, 2);
    ASSERT_EQ(World.Hints.size(), 2u);
    EXPECT_EQ(World.Hints[0].classId, BOSS_CLASS);
    EXPECT_EQ(World.Hints[0].recordId, BOSS_RECORD);
    EXPECT_FALSE(trigger.m_bTriggered);
    EXPECT_TRUE(World.Activated.empty());

    World.Difficulty = 3;
    run(trigger);
    EXPECT_EQ(World.Hints.size(), 2u) << "no hint on the original difficulty";

    // In its suit the hero brings the boss in: the level activates it,
    // then the boss is told, and the trigger is spent.
    World.Difficulty = 1;
    hero().m_bBare = false;
    // One frame does it all: the trigger fires, its delay goes from 0 to -20, and the boss is
    // told.
    run(trigger);
    EXPECT_EQ(World.Hints.size(), 3u);
    ASSERT_EQ(World.Activated.size(), 1u);
    EXPECT_EQ(World.Activated[0], &boss);
    EXPECT_FALSE(World.ActivatedWithMaximum[0]);
    EXPECT_EQ(boss.TriggeredCount, 1);
    EXPECT_FALSE(trigger.m_bActive);
    EXPECT_FALSE(trigger.m_bTriggered);

    run(trigger, 3);
    EXPECT_EQ(boss.TriggeredCount, 1) << "a spent trigger that is not re-armed";
}

// The body ends at x 520 and the rectangle starts at 560, so only the whip can reach it. The type
// 0 trigger shares that rectangle to show that a whip does not count as a body.
TEST_F(LevelFlowTriggers, AWhipTriggerAnswersTheWhipNotTheBody)
{
    test::MailedBox& boss = addBoss();
    CTriggerBoss whip, walkIn, never;
    arm(whip, RIGHT_OF_HERO, 2);
    arm(walkIn, RIGHT_OF_HERO, 0);
    arm(never, AROUND_HERO, 1);

    run(whip);
    EXPECT_FALSE(whip.m_bTriggered) << "the body is outside, the whip is in";

    showWhip(hero());
    run(walkIn);
    run(never);
    EXPECT_FALSE(walkIn.m_bTriggered);
    EXPECT_FALSE(never.m_bTriggered);
    EXPECT_EQ(boss.TriggeredCount, 0);

    run(whip);
    EXPECT_EQ(boss.TriggeredCount, 1);
    EXPECT_TRUE(World.Activated.empty()) << "a whip trigger only tells the actor";
    EXPECT_FALSE(whip.m_bActive);
    EXPECT_TRUE(World.Hints.empty());
}

// Dead and out of the game are different things. A dead hero still in the game blocks the trigger
// even from inside the rectangle, while a hero out of the game is not counted, wherever it stands.
TEST_F(LevelFlowTriggers, WithManyHeroesEveryHeroInTheGameMustBeInsideInOneFrame)
{
    struct Case
    {
        const char* name;
        bool secondInside, secondDead, secondGameOver;
        bool fires;
    } cases[] = {
        {"one inside, one outside", false, false, false, false},
        {"both inside", true, false, false, true},
        {"the other inside but dead", true, true, false, false},
        {"the other out of the game", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World.Actors.clear();
        test::MailedBox& boss = addBoss();
        World.Players.resize(1);
        CWorm& second = addHero(c.secondInside ? 550.0f : 1000.0f, 500.0f);
        World.Dead = {false, c.secondDead};
        World.GameOver = {false, c.secondGameOver};
        CTriggerBoss trigger;
        arm(trigger, AROUND_HERO, 0);
        trigger.m_bMultiPlayer = true;

        run(trigger, 5);
        EXPECT_EQ(boss.TriggeredCount, c.fires ? 1 : 0);
        EXPECT_EQ(trigger.m_bActive, !c.fires);
        // The hero who has not brought the boss saw no hint either.
        EXPECT_EQ(World.Hints.size(), c.fires ? 1u : 0u);
        World.Hints.clear();
        second.InActivate();
    }
}

// The firing frame already counts: it takes the delay from 100 to 80, four more frames bring it to
// 0, and the sixth makes it -20. Acting needs a value below zero, hence six frames and not five.
TEST_F(LevelFlowTriggers, AFiredTriggerWaitsForItsDelay)
{
    test::MailedBox& boss = addBoss();
    CTriggerBoss trigger;
    arm(trigger, AROUND_HERO, 0);
    trigger.m_delayTime = 100;

    run(trigger);
    EXPECT_TRUE(trigger.m_bTriggered);
    // The hero may leave: the count goes on.
    place(hero(), 2000.0f, 500.0f);
    run(trigger, 4);
    EXPECT_EQ(trigger.m_delayTime, 0);
    EXPECT_EQ(boss.TriggeredCount, 0) << "not before the delay is below zero";
    run(trigger);
    EXPECT_EQ(boss.TriggeredCount, 1);
    EXPECT_EQ(trigger.m_delayTime, -20);
}

// Without an actor numbered 99 the trigger is not spent. It stays fired and active while the delay
// runs on, ten frames of 20 giving -200.
TEST_F(LevelFlowTriggers, ATriggerNamingNoActorFiresButNeverActs)
{
    CTriggerBoss trigger;
    arm(trigger, AROUND_HERO, 0);
    trigger.m_bossId = 99;
    addBoss();

    run(trigger, 10);
    EXPECT_TRUE(trigger.m_bTriggered);
    EXPECT_TRUE(trigger.m_bActive);
    EXPECT_TRUE(World.Activated.empty());
    EXPECT_TRUE(World.Hints.empty());
    EXPECT_EQ(trigger.m_delayTime, -200);
}

// The distance is measured from the trigger's centre to the camera's, the limit itself counts, and
// one axis is enough: 1880 is the camera's width plus 800, and 1520 its height plus 800. At 1879
// and 1519 together both axes fall short, so the trigger stays spent.
TEST_F(LevelFlowTriggers, ASpentTriggerArmsAgainWhenTheCameraIsFarAway)
{
    // Centre (500, 500); the camera is 1080 x 720.
    struct Case
    {
        float dx, dy;
        bool rearmed;
    } cases[] = {
        {1880, 0, true}, {1879, 0, false}, {-1880, 0, true}, {-1879.5f, 0, false},
        {0, 1520, true}, {0, -1520, true}, {0, -1519, false}, {1879, 1519, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        World.Actors.clear();
        test::MailedBox& boss = addBoss();
        CTriggerBoss trigger;
        arm(trigger, AROUND_HERO, 0);
        trigger.m_bReactivate = true;
        World.Centre = vuz::core::vector2df(500.0f, 500.0f);
        run(trigger);
        ASSERT_FALSE(trigger.m_bActive);

        // Armed again, it scans in the same frame and finds its delay spent.
        World.Centre = vuz::core::vector2df(500.0f + c.dx, 500.0f + c.dy);
        run(trigger);
        EXPECT_EQ(boss.TriggeredCount, c.rearmed ? 2 : 1);
        EXPECT_FALSE(trigger.m_bActive);
    }

    World.Actors.clear();
    test::MailedBox& boss = addBoss();
    CTriggerBoss once;
    arm(once, AROUND_HERO, 0);
    run(once);
    run(once);
    EXPECT_EQ(boss.TriggeredCount, 1) << "not re-armed without reactivate";
}

// The warning's caption and sound, from a bank holding the warning.
class BossWarning : public test::TriggerFixture<test::HeroSoundTest>
{
protected:
    BossWarning() : TriggerFixture(std::vector<std::string>{"SFX/WARNING"}) {}
};

// A warning holds the boss back until the level reports the caption as ended. Text 0 shows caption
// 0 with the sound, text 2 shows caption 12 silently, and without m_bWarning the boss comes at
// once.
TEST_F(BossWarning, TextZeroPlaysTheWarningSoundWithTheCaption)
{
    struct Case
    {
        bool warning;
        int textId;
        std::vector<int> captions;
        std::vector<std::string> sounds;
    } cases[] = {
        {true, 0, {0}, {"SFX/WARNING"}},
        {true, 2, {12}, {}},
        {false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textId);
        CSoundManager::GetSingleton()->StopSound(0, -1);
        World.Captions.clear();
        World.Actors.clear();
        Actors.clear();
        test::MailedBox& boss = addActor(TQ_MESSAGE_TAG_DOG, FAR_AWAY, false);
        boss.m_id = BOSS_RECORD;
        CTriggerBoss trigger;
        trigger.m_rect = AROUND_HERO;
        trigger.m_bossId = BOSS_RECORD;
        trigger.m_bWarning = c.warning;
        trigger.m_textId = c.textId;
        World.CaptionEnded = false;

        run(trigger, 3);
        EXPECT_EQ(World.Captions, c.captions) << "once, as the trigger fires";
        EXPECT_EQ(playing(), c.sounds);
        // The boss comes only after its caption.
        EXPECT_EQ(boss.TriggeredCount, c.warning ? 0 : 1);
        World.CaptionEnded = true;
        // With a warning the boss is told in this fourth frame; without one the trigger is already
        // spent, so the count stays at 1.
        run(trigger);
        EXPECT_EQ(boss.TriggeredCount, 1);
    }
}

// A blocker fences one side at 500 with one mode bit: 1 right, 2 left, 4 top, 8 bottom. A locker
// fences two opposite sides one camera size apart, which pins that axis: LEFT gives 500 and 500 +
// 1080 = 1580 with mode 1 + 2 = 3, DOWN gives 500 - 720 = -220 and 500 with mode 4 + 8 = 12. NONE
// still reaches the level, as mode 0.
TEST_F(LevelFlowTriggers, TheCameraLockFencesTheCameraAtTheCentreLines)
{
    // Centre (500, 500); the camera (60, 240, 1140, 960) overlaps it.
    World.Centre = vuz::core::vector2df(600.0f, 600.0f);
    struct Case
    {
        LOCK_CAMERA_TYPE type;
        int direction;
        int mode;
        rectf lock;
    } cases[] = {
        {LOCK_CAMERA_BLOCKER, LOCK_CAMERA_UP, 4, {0, 500, 0, 0}},
        {LOCK_CAMERA_BLOCKER, LOCK_CAMERA_DOWN, 8, {0, 0, 0, 500}},
        {LOCK_CAMERA_BLOCKER, LOCK_CAMERA_LEFT, 2, {500, 0, 0, 0}},
        {LOCK_CAMERA_BLOCKER, LOCK_CAMERA_RIGHT, 1, {0, 0, 500, 0}},
        {LOCK_CAMERA_BLOCKER, LOCK_CAMERA_NONE, 0, {0, 0, 0, 0}},
        {LOCK_CAMERA_LOCKER, LOCK_CAMERA_LEFT, 3, {500, 0, 1580, 0}},
        {LOCK_CAMERA_LOCKER, LOCK_CAMERA_RIGHT, 3, {-580, 0, 500, 0}},
        {LOCK_CAMERA_LOCKER, LOCK_CAMERA_UP, 12, {0, 500, 0, 1220}},
        {LOCK_CAMERA_LOCKER, LOCK_CAMERA_DOWN, 12, {0, -220, 0, 500}},
        {LOCK_CAMERA_LOCKER, LOCK_CAMERA_NONE, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.direction));
        CTriggerCameraLock trigger;
        trigger.m_rect = rect<int>(0, 0, 1000, 1000);
        trigger.SetLockType(c.type);
        trigger.SetLockDirection(static_cast<LOCK_CAMERA_DIRECTION>(c.direction));
        World.Locks.clear();
        run(trigger);
        ASSERT_EQ(World.Locks.size(), 1u);
        EXPECT_EQ(World.Locks[0].mode, c.mode);
        EXPECT_EQ(World.Locks[0].rect, c.lock);
    }

    CTriggerCameraLock trigger;
    trigger.m_rect = rect<int>(0, 0, 1000, 1000);
    trigger.SetLockDirection(LOCK_CAMERA_UP);
    World.Locks.clear();
    // The camera's left edge on the trigger's right edge is no overlap.
    World.Centre = vuz::core::vector2df(1540.0f, 600.0f);
    // The camera is 1080 wide, so its left edge lies at 1540 - 540 = 1000. A centre of 1539 moves
    // that edge to 999, which overlaps by one pixel.
    run(trigger);
    EXPECT_TRUE(World.Locks.empty());
    World.Centre = vuz::core::vector2df(1539.0f, 600.0f);
    trigger.SetActive(false);
    run(trigger);
    EXPECT_TRUE(World.Locks.empty()) << "inactive";
    trigger.SetActive(true);
    run(trigger);
    EXPECT_EQ(World.Locks.size(), 1u);
}

// The first hero stands outside and the second inside. Each frame saves player 0 and then player
// 1, so two frames give the players 0, 1, 0, 1.
TEST_F(LevelFlowTriggers, ACheckpointIsSavedForEveryPlayerWhoeverReachedIt)
{
    CTriggerCheckPoint trigger;
    trigger.m_rect = rect<int>(900, 401, 1100, 600);
    trigger.m_id = 6;
    // It acts whether active or not.
    trigger.SetActive(false);
    CWorm& second = addHero(1000.0f, 500.0f);
    second.m_bBare = true;

    run(trigger, 2);
    ASSERT_EQ(World.CheckPoints.size(), 4u) << "every frame, for both players";
    for (size_t i = 0; i < 4; ++i) {
        const test::TriggerLevel::SavedPoint& saved = World.CheckPoints[i];
        EXPECT_EQ(saved.player, static_cast<int>(i % 2));
        EXPECT_EQ(saved.point.checkPointID, 6);
        EXPECT_EQ(saved.point.x, 1000.0f);
        EXPECT_EQ(saved.point.y, 500.0f);
        EXPECT_TRUE(saved.point.bare);
    }

    struct Case
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"the hero inside is dead", [&] { World.Dead = {false, true}; }},
        {"a negative id", [&] { trigger.m_id = -1; }},
        {"the player inside is no hero",
         [&] {
             World.Players[1] = &addActor(TQ_MESSAGE_TAG_BUNGEE_WORM, rect<int>(950, 450, 1050, 500));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a state that does save, so each case is stopped by its own change alone.
        World.Players = {&hero(), &second};
        World.Dead.clear();
        trigger.m_id = 6;
        World.CheckPoints.clear();
        c.change();
        run(trigger);
        EXPECT_TRUE(World.CheckPoints.empty());
    }
}

// One counter serves all three triggers, so a total of 1 also proves that the spent and the
// inactive one started nothing.
TEST_F(LevelFlowTriggers, TheFlyingCowStartsOnce)
{
    CTriggerFlyingCow cow, spent, off;
    for (CTriggerFlyingCow* t : {&cow, &spent, &off})
        t->m_rect = AROUND_HERO;
    spent.m_bTriggered = true;
    off.SetActive(false);
    // Alive or not.
    World.Dead = {true};

    run(cow, 3);
    run(spent, 3);
    run(off, 3);
    EXPECT_EQ(World.FlyingCows, 1);
    EXPECT_TRUE(cow.m_bTriggered);
    cow.Reset();
    run(cow);
    EXPECT_EQ(World.FlyingCows, 1) << "a reset does not start it again";
}

} // namespace
