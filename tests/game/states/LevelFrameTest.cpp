// One frame of play in the level state: which actors and triggers run and in
// what order, the steps of the frame as its trace names them, the boss hint's
// pacing, the pause key, the editor's hold, free movement and the round title.
#include "DialogFixtures.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/UniqueTimer.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/LevelFrameTrace.h"
#include "states/tqBossHintDialog.h"
#include "utility/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// Actors, triggers and the trace observer write to this one log, so its order is the order in
// which they ran within a frame.
std::vector<std::string> g_log;

// An actor that enters and leaves play when told to and logs its updates.
class FrameActor : public CActor
{
public:
    // Hit points above zero make the actor count as living, which the boss hint and free movement
    // both ask for.
    explicit FrameActor(const char* name) : Name(name) { m_hp = 10; }
    // The position passed in is ignored: the test's flags alone decide whether the actor wants in
    // or out.
    bool CheckActivate(float, float) override { return WantIn; }
    bool CheckInActivate(float, float) override { return WantOut; }
    void Update() override { g_log.push_back(Name); }

    std::string Name;
    bool WantIn = false;
    bool WantOut = false;
};

class FrameTrigger : public CTrigger
{
public:
    // The flags land in m_sysFlag, which the level compares with the number of players and the
    // difficulty before it runs the trigger.
    FrameTrigger(const char* name, int flags) : Name(name) { m_sysFlag = flags; }
    void Update() override { g_log.push_back(Name); }
    std::string Name;
};

// A boss class with hint texts.
const int BOSS_CLASS = 24;
// The hint finds its boss by this record number, so it must equal the m_id given in addBoss.
const int BOSS_RECORD = 7;
// The fixed length of a frame. The times expected below are counted in these steps, so changing it
// changes the frame counts too.
const unsigned LEVEL_FRAME_MS = 50;

// Plays a level one frame at a time with a single hero, on a timer of fixed steps, so that the log
// and the times can be compared exactly.
class LevelFrame : public test::DialogRecordingTest
{
protected:
    void SetUp() override
    {
        test::DialogRecordingTest::SetUp();
        g_log.clear();
        Timer.reset(new UniqueTimer());
        Timer->SetIntervalTime(LEVEL_FRAME_MS);
        // Root gets a plain pointer while the fixture keeps ownership, which is why TearDown
        // clears it before the timer is freed.
        Root::GetSingleton()->m_timer = Timer.get();
        Level.reset(new GSLevel());
        Hero = addActor("hero", true);
        // The hero stands in both lists: m_actors gets him updated, m_mainPlayers makes him the
        // one player that flags and hero checks count.
        Level->m_mainPlayers.push_back(Hero);
    }

    // The level goes first, while the timer is still in place, then the states it may have pushed.
    // The statics follow, so that a level type, cheat or observer set by one test does not reach
    // the next.
    void TearDown() override
    {
        Level.reset();
        SAFE_DELETE(GSManager::Instance());
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        Game::m_curLevelBackGroundType = 0;
        Game::m_mainLevelTimeForRecord = 0;
        Game::m_bShowTrophyGot = false;
        g_bMoveWormFreely = false;
        LevelFrameTrace::SetObserver(nullptr);
        ResetTickPerFrame();
        // A level that ends into the main menu finds none of its sprites here.
        g_resourceError = false;
        test::DialogRecordingTest::TearDown();
    }

    // An active actor is switched on directly, past the level's own checks. An inactive one has to
    // wait until a frame asks its CheckActivate.
    FrameActor* addActor(const char* name, bool active)
    {
        FrameActor* actor = new FrameActor(name);
        if (active)
            actor->Activate();
        Level->m_actors.push_back(actor);
        return actor;
    }

    // Class and record must both be set before StartHintDialog is called, since it is given the
    // two to find the boss and its texts.
    FrameActor* addBoss()
    {
        FrameActor* boss = addActor("boss", true);
        boss->m_classId = BOSS_CLASS;
        boss->m_id = BOSS_RECORD;
        Level->m_bossHint = new tqBossHintDialog();
        return boss;
    }

    // A finger down and lifted at the point before the next frame.
    static void tapAt(int x, int y)
    {
        // Press and release fall into the same input frame, so the following frame() sees a
        // complete tap.
        fingerAt(x, y);
        mouse().PressButton(0);
        mouse().ReleaseButton(0);
        nextFrame();
    }

    // The frame, its log alone.
    std::vector<std::string> frame()
    {
        // Input moves on after the level has played, so a tap made beforehand is seen by one
        // UpdatePlay and is gone for the next.
        g_log.clear();
        Level->UpdatePlay();
        nextFrame();
        return g_log;
    }

    // Declared ahead of Level because members are destroyed in reverse order: the level goes
    // before its timer even without TearDown.
    std::unique_ptr<UniqueTimer> Timer;
    std::unique_ptr<GSLevel> Level;
    FrameActor* Hero = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(LevelFrame, ActorsActivatedThisFrameRunAndTriggersFollowEveryActor)
{
    // Activation comes before the updates and deactivation after them. So "waking" already runs in
    // the first frame, and "leaving" still runs once before it drops out of the second.
    FrameActor* waking = addActor("waking", false);
    waking->WantIn = true;
    FrameActor* sleeping = addActor("sleeping", false);
    FrameActor* leaving = addActor("leaving", true);
    leaving->WantOut = true;
    Level->m_triggers.push_back(new FrameTrigger("trigger-any", 0));
    // One player is in the game: a trigger for two or more, and one only for
    // difficulty 1, stand still.
    Level->m_triggers.push_back(new FrameTrigger("trigger-two-players", 1));
    Level->m_triggers.push_back(new FrameTrigger("trigger-hard", 0x20));
    Level->m_triggers.push_back(new FrameTrigger("trigger-last", 0));

    EXPECT_EQ(frame(), (Log{"hero", "waking", "leaving", "trigger-any", "trigger-last"}));
    EXPECT_TRUE(waking->m_bActive);
    EXPECT_FALSE(sleeping->m_bActive);
    EXPECT_FALSE(leaving->m_bActive) << "taken out after its update";
    EXPECT_EQ(frame(), (Log{"hero", "waking", "trigger-any", "trigger-last"}));
    // Two frames of 50 ms make 100 ms.
    EXPECT_EQ(Game::m_mainLevelTimeForRecord, static_cast<int>(2 * LEVEL_FRAME_MS));
}

TEST_F(LevelFrame, ActivationRefusesActorsWhoseFlagsDoNotFit)
{
    FrameActor* forTwo = addActor("two", false);
    // The record's flag 1 asks for two players and the level has one, so the wish to enter does
    // not help.
    forTwo->m_params[CActor::RECORD_EX_FLAGS] = 1;
    forTwo->WantIn = true;
    EXPECT_FALSE(Level->ActivateActor(forTwo, false));
    EXPECT_FALSE(forTwo->m_bActive);
    EXPECT_EQ(frame(), (Log{"hero"})) << "asked again each frame, refused again";
    EXPECT_FALSE(Level->ActivateActor(nullptr, false));
    FrameActor* plain = addActor("plain", false);
    // WantIn is still false here: a direct call does not ask CheckActivate, it looks at the flags
    // and at whether the actor is already active.
    EXPECT_TRUE(Level->ActivateActor(plain, false)) << "no body to add";
    EXPECT_TRUE(plain->m_bActive);
    EXPECT_FALSE(Level->ActivateActor(plain, false)) << "already active";
    Level->InActivateActor(plain);
    EXPECT_FALSE(plain->m_bActive);

    // Only the hero is left: "two" was refused and "plain" has been taken out again.
    EXPECT_EQ(Level->GetActiveActorList().size(), 1u);
    Level->InactivateAll();
    EXPECT_FALSE(Hero->m_bActive);
    EXPECT_EQ(Level->GetActiveActorList().size(), 0u);
}

TEST_F(LevelFrame, ATapOnTheHintButtonOpensTheHintAndTheNextTapClosesIt)
{
    addBoss();
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD);
    ASSERT_TRUE(Level->IsHintDialogReady());
    // Starting the dialog also arms the automatic opening. Without this line the hint would come
    // up by itself after a few frames and hide what the button does.
    Level->m_bHintAutoOpen = false;

    // Just left of the button, and its top edge: nothing.
    for (auto point : {std::pair<int, int>(372, 12), std::pair<int, int>(373, 11)}) {
        tapAt(point.first, point.second);
        EXPECT_EQ(frame(), (Log{"hero", "boss"})) << point.first << "," << point.second;
        EXPECT_FALSE(Level->m_bHintShown);
    }

    // The first point inside, one pixel right of and one below the two that missed.
    tapAt(373, 12);
    EXPECT_EQ(frame(), Log{}) << "the level holds";
    EXPECT_TRUE(Level->m_bHintShown);
    // A hint the player asked for has no waiting time, so the very next tap may close it.
    EXPECT_EQ(Level->m_hintCountdown, 0.0f);
    EXPECT_EQ(frame(), Log{});

    // Any point will do for closing, not just the button, and the frame that closes the hint
    // already plays on.
    tapAt(10, 300);
    EXPECT_EQ(frame(), (Log{"hero", "boss"}));
    EXPECT_FALSE(Level->m_bHintShown);
}

TEST_F(LevelFrame, AnAutoOpeningHintPausesTheLevelAfter150Ms)
{
    addBoss();
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD);
    ASSERT_TRUE(Level->m_bHintAutoOpen);
    ASSERT_EQ(Level->m_hintCountdown, 1000.0f);
    // Three frames reach 150 ms exactly, which is not enough yet. The fourth passes it and holds
    // the level before an actor has run.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), (Log{"hero", "boss"})) << "frame " << i;
    EXPECT_EQ(frame(), Log{});
    EXPECT_TRUE(Level->m_bHintShown);
    EXPECT_LE(Level->m_hintCountdown, 750.0f);
    // The dialog's prompt waits as long as a tap cannot close it.
    EXPECT_EQ(Level->m_bossHint->m_promptDelay, static_cast<int>(std::ceil(Level->m_hintCountdown)));
    EXPECT_GT(Level->m_bossHint->m_promptDelay, 0);

    // Its countdown runs out while it is shown: a tap before that is spent,
    // one after it closes the dialog and the level runs on.
    tapAt(240, 160);
    EXPECT_EQ(frame(), Log{});
    EXPECT_TRUE(Level->m_bHintShown);
    // The tap's frame was the first 50 ms. The loop adds 14 more, from 50 to 700, which makes 750
    // ms and covers the largest countdown allowed above.
    for (unsigned shown = LEVEL_FRAME_MS; shown < 750; shown += LEVEL_FRAME_MS)
        ASSERT_EQ(frame(), Log{});
    EXPECT_EQ(Level->m_hintCountdown, 0.0f);
    EXPECT_EQ(Level->m_bossHint->m_promptDelay, 0);
    tapAt(240, 160);
    EXPECT_EQ(frame(), (Log{"hero", "boss"}));
    EXPECT_FALSE(Level->m_bHintShown);
    // With this cleared the hint does not open by itself a second time.
    EXPECT_FALSE(Level->m_bHintAutoOpen);
}

// A player runs in with a finger on the screen: the finger that was down as
// the hint opened closes nothing when lifted, however late; a tap begun
// after it showed does.
TEST_F(LevelFrame, AHintOpenedUnderAHeldFingerStaysWhenThatFingerIsLifted)
{
    addBoss();
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD);
    // The finger rests left of the hint button, which begins at x 373, so it is the automatic
    // opening that shows the hint.
    fingerAt(140, 235);
    mouse().PressButton(0);
    nextFrame();
    // Four frames are enough to open it. The limit of ten turns a hint that never opens into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && !Level->m_bHintShown; ++i)
        frame();
    ASSERT_TRUE(Level->m_bHintShown);
    // Twenty frames make 1000 ms, the whole starting countdown. After that the waiting time no
    // longer blocks a tap, so only the early press can be the reason why the lift is ignored.
    for (unsigned shown = 0; shown < 1000; shown += LEVEL_FRAME_MS)
        ASSERT_EQ(frame(), Log{});
    ASSERT_EQ(Level->m_hintCountdown, 0.0f);
    mouse().ReleaseButton(0);
    nextFrame();
    EXPECT_EQ(frame(), Log{});
    EXPECT_TRUE(Level->m_bHintShown) << "the held finger's lift closed it";
    tapAt(140, 235);
    EXPECT_EQ(frame(), (Log{"hero", "boss"}));
    EXPECT_FALSE(Level->m_bHintShown);
}

TEST_F(LevelFrame, TheDeathSequenceClosesTheHint)
{
    addBoss();
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD);
    // The flag is set by hand to skip the opening. The frame must then reset the level's two flags
    // and the dialog's own state together.
    Level->m_bHintShown = true;
    Level->m_bDying = true;
    frame();
    EXPECT_FALSE(Level->m_bHintShown);
    EXPECT_FALSE(Level->m_bHintOpened);
    EXPECT_FALSE(Level->m_bossHint->IsShow());
}

TEST_F(LevelFrame, APeriodWithoutABossOrOfADeadBossHasNoHint)
{
    FrameActor* boss = addBoss();
    // Record 8 belongs to no actor. Such a start must leave the hint unready without spoiling the
    // correct start after it.
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD + 1);
    EXPECT_FALSE(Level->IsHintDialogReady()) << "no actor of that record";
    Level->StartHintDialog(BOSS_CLASS, BOSS_RECORD);
    EXPECT_TRUE(Level->IsHintDialogReady());
    // Readiness follows the boss's hit points at the time of asking, so his death withdraws the
    // hint without another call. He is still active and goes on being updated.
    boss->m_hp = 0;
    EXPECT_FALSE(Level->IsHintDialogReady());
    EXPECT_EQ(frame(), (Log{"hero", "boss"}));
}

TEST_F(LevelFrame, ThePauseKeyOpensThePauseMenuExceptInTheEndingAndClearsTheKeys)
{
    struct Case
    {
        LEVEL_TYPE type;
        unsigned states;
    };
    for (const Case& c : {Case{LEVEL_TYPE_NORMAL, 1u}, Case{LEVEL_TYPE_ENDING, 0u}}) {
        Game::m_curLevelType = c.type;
        // This key is never released by the test. That no key is down after the frame therefore
        // shows that the level cleared them.
        keys().PressKey(test::RAW_LEFT);
        keys().PressKey(test::RAW_PAUSE);
        nextFrame();
        // The pause is given as a full press and release, with an input frame between the two.
        keys().ReleaseKey(test::RAW_PAUSE);
        nextFrame();
        EXPECT_EQ(frame(), Log{}) << "the frame ends; type " << c.type;
        EXPECT_EQ(GSManager::GetSingleton()->GetStackSize(), c.states) << c.type;
        // The ending pushes no state, so there is no current one to ask.
        if (c.states) {
            EXPECT_EQ(GSManager::GetSingleton()->GetCurrentState()->GetStateId(), GSManager::GS_IGM_MENU);
        }
        EXPECT_FALSE(keys().IsAnyKeyDown()) << c.type;
        EXPECT_EQ(frame(), (Log{"hero"})) << "the next frame runs; type " << c.type;
        // A fresh manager for each case: the pause menu of the first would otherwise still be on
        // the stack when the ending expects 0.
        SAFE_DELETE(GSManager::Instance());
    }
}

TEST_F(LevelFrame, InTheEditorActorsAndTriggersStandStillWhileCameraAndBackgroundRun)
{
    FrameActor* waking = addActor("waking", false);
    waking->WantIn = true;
    Level->m_triggers.push_back(new FrameTrigger("trigger", 0));
    Level->m_bEditMode = true;
    // The background has to be one that swings, because m_swingTime is the sign that it ran.
    Game::m_curLevelBackGroundType = 2;
    // A running shake gives the camera a timer that changes within a single frame.
    Level->m_camera.ShakeMe(Camera::SHAKE_LONG);
    const unsigned shakeBefore = Level->m_camera.m_shakeTimer;

    EXPECT_EQ(frame(), Log{});
    EXPECT_FALSE(waking->m_bActive);
    EXPECT_EQ(Level->m_swingTime, static_cast<float>(LEVEL_FRAME_MS)) << "the background swings on";
    EXPECT_NE(Level->m_camera.m_shakeTimer, shakeBefore) << "the camera shakes on";
}

TEST_F(LevelFrame, TheDepthSortOrdersActiveActorsByTheirDepth)
{
    Level->m_bDepthSort = true;
    // Shares its depth with one of the actors below. The check allows equal neighbours, so their
    // order among themselves is left open.
    Hero->m_pos.Z = 5.0f;
    const float depths[] = {3.0f, 9.0f, -1.0f, 5.0f, 7.0f};
    for (float z : depths)
        addActor("a", true)->m_pos.Z = z;
    // Its depth would put it between -1 and 3, but an inactive actor is not drawn: the list holds
    // the hero and the five.
    addActor("asleep", false)->m_pos.Z = 0.0f;
    frame();
    ASSERT_EQ(Level->m_drawList.size(), 6u);
    for (unsigned i = 1; i < Level->m_drawList.size(); ++i)
        EXPECT_LE(Level->m_drawList[i - 1]->m_pos.Z, Level->m_drawList[i]->m_pos.Z) << i;
}

TEST(LevelBackground, TheParallaxShiftSpansTheLevelAreaAndNeedsAWidth)
{
    struct Case
    {
        float cameraX, left, right, width, scale, expected;
    };
    // Across the area the sprite moves by its width less one screen.
    const float travel = 3000.0f - SCREEN_WIDTH;
    // The share of the area passed, times the travel, to the left: camera 600 in 100 to 1100 is
    // (600 - 100) / 1000 = 0.5, so half the travel. A scale of 2 halves that shift again.
    const Case cases[] = {
        {100.0f, 100.0f, 1100.0f, 3000.0f, 1.0f, 0.0f},
        {1100.0f, 100.0f, 1100.0f, 3000.0f, 1.0f, -travel},
        {600.0f, 100.0f, 1100.0f, 3000.0f, 1.0f, -travel / 2},
        {600.0f, 100.0f, 1100.0f, 3000.0f, 2.0f, -(1500.0f - SCREEN_WIDTH / 2.0f) / 2},
        // No width: no shift rather than a division by zero.
        {600.0f, 540.0f, 540.0f, 3000.0f, 1.0f, 0.0f},
        {540.0f, 540.0f, 540.0f, 3000.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float x = GSLevel::ParallaxOffset(c.cameraX, c.left, c.right, c.width, c.scale);
        // In the two areas without width a plain division would give 60 / 0, infinity, and 0 / 0,
        // not a number.
        EXPECT_TRUE(std::isfinite(x)) << c.cameraX << " " << c.left << " " << c.right;
        EXPECT_NEAR(x, c.expected, 1e-2f) << c.cameraX << " " << c.left << " " << c.right;
    }
}

TEST(LevelBackground, TheSwingRunsInPeriodsAndRestartsAfterALongGap)
{
    // SwingOffset adds the elapsed time to this variable and keeps the phase in it, so each call
    // goes on from the one before: 750 + 3000 wraps back to 750.
    float time = 0.0f;
    EXPECT_NEAR(GSLevel::SwingOffset(time, 750.0f), -20.0f, 1e-3f);
    EXPECT_NEAR(GSLevel::SwingOffset(time, 3000.0f), -20.0f, 1e-3f) << "a whole period later";
    EXPECT_EQ(time, 750.0f);
    // Wrapping 750 + 40000 by 3000 would leave 1750. The 0 shows that so long a gap starts the
    // swing anew instead.
    EXPECT_NEAR(GSLevel::SwingOffset(time, 40000.0f), 0.0f, 1e-3f);
    EXPECT_EQ(time, 0.0f);
    time = 100.0f;
    // Time running backwards would give 100 - 500 = -400, and the phase must not go below zero, so
    // it restarts as well.
    GSLevel::SwingOffset(time, -500.0f);
    EXPECT_EQ(time, 0.0f);
}

TEST(LevelBackground, TheRaceScrollsAgainstTheRocketsSpeedAndTheThornSkyByTime)
{
    struct Case
    {
        float speed, ms, step;
    };
    // Texture widths per frame: a rocket flying at -7000 for 100 ms moves
    // its background on by a thousandth of a width; standing, not at all.
    const Case race[] = {{-7000.0f, 100.0f, 0.001f}, {-3500.0f, 200.0f, 0.001f}, {0.0f, 33.0f, 0.0f},
                         {7000.0f, 100.0f, -0.001f}};
    for (const Case& c : race)
        EXPECT_NEAR(GSLevel::RaceScrollStep(c.speed, c.ms), c.step, 1e-7f) << c.speed << " for " << c.ms;
    EXPECT_NEAR(GSLevel::ThornScrollStep(1000.0f), -4.0f, 1e-5f);
    EXPECT_EQ(GSLevel::ThornScrollStep(0.0f), 0.0f);
}

TEST(LevelBackground, TheThornPictureIsDrawnFromItsOwnGeneratorSoTheFightsRandomNumbersStayTheSame)
{
    // Notes the first two numbers of the fights' generator and rewinds it. If ThornPictures drew
    // from it, the two calls at the end would get later numbers.
    Math::ResetRandom();
    const int first = Math::Rand();
    const int second = Math::Rand();
    Math::ResetRandom();

    std::set<int> seen;
    for (int level = 0; level < 32; ++level) {
        // The level number alone settles the choice, so a level looks the same each time it is
        // played.
        const std::vector<int> pictures = GSLevel::ThornPictures(level, 2);
        ASSERT_EQ(pictures.size(), 2u);
        for (int picture : pictures) {
            EXPECT_GE(picture, 0) << "level " << level;
            EXPECT_LT(picture, 4) << "level " << level;
            seen.insert(picture);
        }
        EXPECT_EQ(GSLevel::ThornPictures(level, 2), pictures) << "the same every time, level " << level;
    }
    EXPECT_EQ(seen.size(), 4u) << "every picture is some level's";
    EXPECT_EQ(Math::Rand(), first) << "the fights' sequence was drawn from";
    EXPECT_EQ(Math::Rand(), second);
}

} // namespace

TEST_F(LevelFrame, TheTraceNamesTheStepsTheFrameRunsInOrder)
{
    Level->m_triggers.push_back(new FrameTrigger("trigger", 0));
    // The steps go into the same log as the actors' names, which is how "hero" comes to stand
    // right after "actor-updates" and "trigger" after "triggers".
    LevelFrameTrace::SetObserver([](const char* step) { g_log.push_back(step); });
    const Log tail = {"physics", "line-physics", "camera", "background", "text-effect"};
    const Log actors = {"activation", "actor-updates", "hero", "deactivation", "triggers", "trigger"};
    const Log hudsAndEffects = {"end-loading", "level-time", "hero-checks", "pickups",
                                "pad",         "huds",       "effects",     "pause-key"};
    // Leaves out the first three steps, up to "hero-checks". Special states put their own step at
    // that point, and the frame goes on with "pickups".
    const Log afterTheChecks(hudsAndEffects.begin() + 3, hudsAndEffects.end());
    const auto join = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // One state of the level: arrange switches it on just before the frame, and steps is the
    // complete log that frame must give, names of actors included.
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        Log steps;
    } cases[] = {
        {"play", [] {}, join({hudsAndEffects, actors, tail})},
        {"editor", [&] { Level->m_bEditMode = true; }, join({hudsAndEffects, {"editor"}, tail})},
        {"depth sort", [&] { Level->m_bDepthSort = true; }, join({hudsAndEffects, actors, {"depth-sort"}, tail})},
        {"round title", [&] { Level->m_bRoundTitle = true; },
         join({{"end-loading", "level-time", "hero-checks", "round-title"}, afterTheChecks, actors, tail})},
        {"free movement", [] { g_bMoveWormFreely = true; },
         join({{"end-loading", "level-time", "hero-checks", "free-movement"}, afterTheChecks, actors, tail})},
        // The display's death sequence is over at once: the level restarts
        // and plays on.
        {"dying", [&] { Level->m_bDying = true; },
         join({{"end-loading", "level-time", "hero-checks", "death-sequence"}, afterTheChecks, actors, tail})},
        {"round lost", [&] { Level->m_bRoundLost = true; },
         join({{"end-loading", "level-time", "hero-checks", "round-lost"}, afterTheChecks, actors, tail})},
        // A main player without an exit animation has left at once.
        {"end animation", [&] { Level->m_endAnimType = 1; },
         {"end-loading", "level-time", "end-animation", "end-transition"}},
        {"ended", [&] { Level->m_bLevelEnded = true; }, {"end-loading", "end-transition"}},
        {"trophy screen", [] { Game::m_bShowTrophyGot = true; }, {"end-loading", "trophy-screen"}},
    };
    // One level serves every case, so all the switches go back to plain play before arrange sets
    // its own. A new case with another switch must reset it here too.
    for (const Case& c : cases) {
        Level->m_bEditMode = Level->m_bDepthSort = Level->m_bRoundTitle = false;
        Level->m_bDying = Level->m_bLevelEnded = Level->m_bRoundLost = g_bMoveWormFreely = false;
        // A level that has left plays no frame more: each case starts in play.
        Level->m_bLeft = false;
        // -1 stands for no end animation, since the case that wants one sets 1.
        Level->m_endAnimType = -1;
        Game::m_bShowTrophyGot = false;
        // An earlier case may have taken the hero out of play, and the expected logs need his
        // update.
        Hero->Activate();
        c.arrange();
        EXPECT_EQ(frame(), c.steps) << c.what;
    }
    // The pause key ends the frame.
    Level->m_bDying = Level->m_bLevelEnded = Level->m_bLeft = false;
    // The log must stop at "pause-key": neither actors nor camera get a turn in that frame.
    keys().PressKey(test::RAW_PAUSE);
    nextFrame();
    keys().ReleaseKey(test::RAW_PAUSE);
    nextFrame();
    EXPECT_EQ(frame(), Log(hudsAndEffects.begin(), hudsAndEffects.end()));
}

TEST_F(LevelFrame, EveryFrameEndsTheLoadingPace)
{
    // Sets a frame limit as loading would, so that the return to the default can be seen.
    // LOADING_OVER marks the loading as finished, and the frame sets the step to -1.
    SetTickPerFrame(70);
    Level->m_loadingStep = GSLevel::LOADING_OVER;
    frame();
    EXPECT_EQ(g_fps_limit, static_cast<unsigned>(GetDefaultTickPerFrame()));
    EXPECT_EQ(Level->m_loadingStep, -1);
}

TEST_F(LevelFrame, FreeMovementKeepsTheLivingHeroesAtTheCameraWithTheirDepth)
{
    FrameActor* fallen = new FrameActor("fallen");
    fallen->m_hp = 0;
    fallen->m_pos = vuz::core::vector3df(10.0f, 20.0f, 3.0f);
    Level->m_actors.push_back(fallen);
    // He is listed as a main player like the hero, so only his missing hit points can keep him
    // where he is.
    Level->m_mainPlayers.push_back(fallen);
    Hero->m_pos = vuz::core::vector3df(100.0f, 200.0f, 7.0f);
    Level->m_camera.m_x = 640.0f;
    Level->m_camera.m_y = 480.0f;

    // A frame with the cheat off comes first, to show that the camera does not pull the hero along
    // by itself.
    frame();
    EXPECT_EQ(Hero->m_pos, vuz::core::vector3df(100.0f, 200.0f, 7.0f)) << "only while the cheat is on";
    g_bMoveWormFreely = true;
    frame();
    // x and y come from the camera, while the depth of 7 stays the hero's own.
    EXPECT_EQ(Hero->m_pos, vuz::core::vector3df(640.0f, 480.0f, 7.0f));
    EXPECT_EQ(fallen->m_pos, vuz::core::vector3df(10.0f, 20.0f, 3.0f)) << "a dead hero stays";
}

TEST_F(LevelFrame, TheRoundTitleShowsUntilMoreThan1500MsHavePassed)
{
    Level->m_bRoundTitle = true;
    // 30 frames of 50 ms make exactly 1500 ms, and the limit has to be passed, not just reached.
    // The 31st frame ends the title and sets its time back to 0 for the next round.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(Level->m_bRoundTitle) << "1500 ms";
    EXPECT_EQ(Level->m_roundTitleTime, 1500);
    frame();
    EXPECT_FALSE(Level->m_bRoundTitle);
    EXPECT_EQ(Level->m_roundTitleTime, 0);
}
