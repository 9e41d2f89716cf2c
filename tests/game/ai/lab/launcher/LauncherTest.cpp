// The ball launcher: its launch points and mode from the position triggers
// banded to it, rain volleys that never come twice in a row from one point,
// balls that fly at it, hurt the heroes they touch, fall after half a second
// and burst when hit, its end after the rain's time once its balls are gone;
// and the single ball a stair switch sends, which hurts the egg cock or the
// fly chicken and their own projectiles and bursts where it lands.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/launcher/CLauncherBallState.h"
#include "utility/Math.h"

#include "game/ai/lab/launcher/LabActorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Steps a real CLauncher through 20 ms frames and reads its fields directly. A launcher is built,
// initialised from a record and handed its triggers, and only then activated, because activation
// is where the triggers are read. Each frame then moves the clock, updates the launcher and lets
// it take back finished balls, in that order. Several tests overwrite its counters between frames
// to hold off the next volley or to fix which point comes next. The fixture owns the launchers,
// while the level's actor list holds plain pointers to them.
class Launcher : public test::LabActorTest
{
protected:
    // The launchers are destroyed before the base class takes down the sound bank and the rest of
    // the world they were built in.
    void TearDown() override
    {
        Launchers.clear();
        LabActorTest::TearDown();
    }

    // A launcher at (x, y) loaded as the level loads it, the triggers banded.
    CLauncher* makeLauncher(const std::vector<CTrigger*>& triggers, int x = 0, int y = 300)
    {
        // The flag makes the constructor read its tuning from Lua anew, so a test that redefines
        // lab_params() before this call gets its own values.
        g_bForceRefreshLua = true;
        CLauncher* launcher = new CLauncher();
        g_bForceRefreshLua = false;
        Launchers.emplace_back(launcher);
        const std::vector<short> fields = record(CLauncher::CLASS_ID, x, y);
        EXPECT_TRUE(launcher->Init(fields.data()));
        // Init has already run without the triggers, so the points and mode seen after Activate()
        // come from Activate() alone. A trigger pushed after activation would not be counted.
        for (CTrigger* trigger : triggers)
            launcher->m_bandTriggers.push_back(trigger);
        Level.Actors.push_back(launcher);
        return launcher;
    }

    // Started, as the trigger naming it has the level do.
    CLauncher* started(const std::vector<CTrigger*>& triggers, int x = 0, int y = 300)
    {
        CLauncher* launcher = makeLauncher(triggers, x, y);
        launcher->Activate();
        return launcher;
    }

    // n position triggers, the i-th a 20 px square centred on (i * 100 - 300, -200).
    std::vector<CTrigger*> points(int n)
    {
        std::vector<CTrigger*> list;
        // For i = 0 the square spans x -310 to -290, centre -300; for i = 1 the centre is -200.
        // The two-point tests therefore launch from (-300, -200) or (-200, -200).
        for (int i = 0; i < n; ++i)
            list.push_back(positionTrigger(i * 100 - 310, -210, i * 100 - 290, -190));
        return list;
    }

    // tick() first makes the heroes forget old attacks, so what a test reads afterwards was dealt
    // in this frame. CheckInActivate() comes last and returns burst balls to the pool, so ball
    // counts read after a frame no longer include them.
    void frame(CLauncher& launcher, unsigned ms = FRAME_MS)
    {
        tick(ms);
        launcher.Update();
        launcher.CheckInActivate(0.0f, 0.0f);
    }

    CAttachActor* ball(CLauncher& launcher, int i) { return launcher.m_balls.At(i); }

    std::vector<std::unique_ptr<CLauncher>> Launchers;
};

TEST_F(Launcher, ThePositionTriggersBandedToItGiveItsPointsAndItsMode)
{
    struct Case
    {
        int triggers;
        int mode;
        bool launchPoint;
    };
    // Only exact counts choose a mode: 2 and 8 give rain, and everything else is single. A launch
    // point exists only with exactly one trigger, so 3 or 9 triggers give a single launcher
    // without one.
    const Case cases[] = {
        {0, CLauncher::MODE_SINGLE, false}, {1, CLauncher::MODE_SINGLE, true},
        {2, CLauncher::MODE_RAIN_TWO, false}, {3, CLauncher::MODE_SINGLE, false},
        {7, CLauncher::MODE_SINGLE, false}, {8, CLauncher::MODE_RAIN_EIGHT, false},
        // More than it keeps: the eight are kept, the count decides.
        {9, CLauncher::MODE_SINGLE, false}, {12, CLauncher::MODE_SINGLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triggers);
        std::vector<CTrigger*> triggers = points(c.triggers);
        // Other kinds of trigger are no launch points.
        CTrigger other;
        // Put at the front of the list, the odd trigger would shift the points by one slot if it
        // were stored. The checks below show that it is neither counted nor given a slot.
        other.m_tag = TQ_MESSAGE_TAG_BOSS;
        triggers.insert(triggers.begin(), &other);
        CLauncher* launcher = started(triggers);
        EXPECT_EQ(launcher->m_mode, c.mode);
        EXPECT_EQ(launcher->m_bHasLaunchPoint, c.launchPoint);
        EXPECT_EQ(launcher->m_pointCount, c.triggers);
        // The count goes on past MAX_POINTS while the array does not, so the loop is capped to
        // stay inside it: 12 triggers still give only 8 points to compare.
        for (int i = 0; i < std::min(c.triggers, CLauncher::MAX_POINTS); ++i) {
            EXPECT_EQ(launcher->m_points[i][0], i * 100 - 300);
            EXPECT_EQ(launcher->m_points[i][1], -200);
        }
        EXPECT_FALSE(launcher->m_visible);
        EXPECT_FALSE(launcher->CheckActivate(0.0f, 300.0f)) << "only its trigger starts it";
        // The list is emptied before the launchers are freed, because the next launcher searches
        // it for actors and would meet dangling pointers.
        Level.Actors.clear();
        Launchers.clear();
    }
    // Halves truncate toward zero.
    CLauncher* launcher = started({positionTrigger(-5, -7, 2, 2)});
    // (-5 + 2) / 2 is -3 / 2 = -1, and (-7 + 2) / 2 is -5 / 2 = -2; rounding down would give -2
    // and -3.
    EXPECT_EQ(launcher->m_launchX, -1);
    EXPECT_EQ(launcher->m_launchY, -2);
}

TEST_F(Launcher, NoPointServesTwoVolleysInARowAndTwoPointsAlternate)
{
    // The picks come from the game's generator: from a known seed, whatever
    // the tests before drew.
    Math::SetRandomSeed(0);
    for (int n : {8, 2}) {
        SCOPED_TRACE(n);
        CLauncher* launcher = started(points(n));
        std::vector<int> volleys;
        std::vector<int> sizes;
        int thrown = 0;
        for (unsigned t = 0; t < CLauncher::RAIN_TIME; t += FRAME_MS) {
            // Read before the frame, since the update that finds the time run out picks a point
            // and sets the time again.
            const bool picks = launcher->m_volleyTime <= 0;
            const int before = launcher->m_balls.Count();
            frame(*launcher);
            if (picks) {
                volleys.push_back(launcher->m_lastPoint);
                // The first ball has already left in this same frame, so one is added back: a
                // volley of 3 shows 2 left here.
                sizes.push_back(launcher->m_ballsLeft + 1);
                EXPECT_EQ(launcher->m_balls.Count(), before + 1) << "its first ball leaves at once";
                EXPECT_FLOAT_EQ(ball(*launcher, launcher->m_balls.Count() - 1)->m_spawnPos.X,
                                static_cast<float>(launcher->m_points[launcher->m_lastPoint][0]));
            }
            // A frame that launches one ball and gives back another is not counted, so the total
            // can only be too low, which still serves the greater-than check below.
            thrown += launcher->m_balls.Count() > before;
        }
        // With fewer volleys the comparison of neighbours would prove next to nothing.
        ASSERT_GE(volleys.size(), 3u);
        std::set<int> used;
        for (size_t i = 0; i < volleys.size(); ++i) {
            used.insert(volleys[i]);
            EXPECT_GE(volleys[i], 0);
            EXPECT_LT(volleys[i], n);
            EXPECT_GE(sizes[i], CLauncher::MIN_VOLLEY);
            EXPECT_LE(sizes[i], CLauncher::MAX_VOLLEY);
            if (i > 0) {
                EXPECT_NE(volleys[i], volleys[i - 1]) << "volley " << i;
            }
        }
        // Eight points must have served from at least four different places; two points must both
        // have been used.
        EXPECT_GT(used.size(), n == 8 ? 3u : 1u);
        EXPECT_GT(thrown, static_cast<int>(volleys.size())) << "volleys of more than one ball";
        Level.Actors.clear();
        Launchers.clear();
    }
}

TEST_F(Launcher, AVolleysBallsLeaveOneIntervalApart)
{
    CLauncher* launcher = started(points(2));
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 1);
    // Two balls are left owing and the next volley is pushed far off, so the only thing that can
    // lower the count is the interval running out. At 1000 ms and 20 ms a frame that is the 50th
    // frame; the 5000 ms limit keeps a failure from looping forever.
    launcher->m_ballsLeft = 2;
    launcher->m_volleyTime = 100000;
    unsigned ms = 0;
    while (launcher->m_ballsLeft == 2 && ms < 5000) {
        frame(*launcher);
        ms += FRAME_MS;
    }
    EXPECT_EQ(ms, CLauncher::INTERVAL_TIME);
}

TEST_F(Launcher, RainBallsFlyAtTheLauncherAndFallAfterHalfASecond)
{
    CLauncher* launcher = started(points(2), 0, 300);
    frame(*launcher);
    CAttachActor* first = ball(*launcher, 0);
    EXPECT_EQ(first->GetCurrentState(), CLauncherBallState::GetSingletonPtr());
    EXPECT_EQ(first->m_owner, launcher);
    EXPECT_EQ(first->m_collideType, CAttachActor::COLLIDE_SLIDE);
    EXPECT_EQ(first->m_autoAimMask, -1) << "the heroes may shoot it";
    EXPECT_EQ(first->GetMaxHP(), 10);
    EXPECT_EQ(first->m_curAnim, CLauncher::ANIM_BALL);
    // The aim runs from the spawn point to the launcher at (0, 300). From (-300, -200) that is
    // (300, 500), length about 583, so the sideways speed is about 617 of the 1200.
    const float dx = 0.0f - first->m_spawnPos.X;
    const float dy = 300.0f - first->m_spawnPos.Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(first->m_v.X, 1200.0f * dx / length, 0.5f);
    EXPECT_LT(first->m_v.Y, 1200.0f * dy / length + 0.5f);
    launcher->m_volleyTime = 100000;
    launcher->m_ballsLeft = 0;
    // Starts at one frame because the ball has already lived through the frame that launched it.
    // The loop thus ends when its age is exactly FALL_DELAY, and gravity must already act then.
    unsigned ms = FRAME_MS;
    while (ms < CLauncher::FALL_DELAY) {
        EXPECT_FLOAT_EQ(first->m_a.Y, 0.0f) << ms;
        frame(*launcher);
        ms += FRAME_MS;
    }
    EXPECT_FLOAT_EQ(first->m_a.Y, 2400.0f) << "the heroes' gravity";
    EXPECT_EQ(first->m_time, CLauncher::FALL_DELAY);
}

TEST_F(Launcher, ARainBallHurtsTheHeroesItTouchesAndBurstsWhenHit)
{
    test::MechanismHero& hero = Heroes.Add(Level, -300.0f, -180.0f);
    test::MechanismHero& far = Heroes.Add(Level, 400.0f, 300.0f);
    CLauncher* launcher = started(points(2));
    // With two points and no repeats, naming point 1 as the last one forces point 0, where the
    // hero stands.
    launcher->m_lastPoint = 1;
    frame(*launcher);
    ASSERT_EQ(launcher->m_lastPoint, 0);
    CAttachActor* first = ball(*launcher, 0);
    launcher->m_volleyTime = 100000;
    launcher->m_ballsLeft = 0;
    // Stopped by hand, the ball stays on the hero; at 1200 px/s it would move 24 px in each frame.
    first->SetV(0.0f, 0.0f);
    frame(*launcher);
    ASSERT_TRUE(hero.HasAttacker());
    EXPECT_EQ(hero.GetAttackerInfo(0).attacker, first);
    EXPECT_EQ(hero.GetAttackerInfo(0).damage, 100) << "his own damage of the peck";
    EXPECT_EQ(hero.GetAttackerInfo(0).kind, 1);
    EXPECT_FALSE(far.HasAttacker());

    // A lash bursts it; the launcher gives it back at its next look.
    first->AddAttacker(&far, 30, 0);
    // The parts of frame() are run separately to show the two stages: Update() deactivates the
    // ball, whose 10 hit points are less than the 30 dealt, but it stays in the launcher's list
    // until CheckInActivate().
    tick();
    launcher->Update();
    EXPECT_FALSE(first->m_bActive);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_EQ(launcher->m_balls.Count(), 1);
    launcher->CheckInActivate(0.0f, 0.0f);
    EXPECT_EQ(launcher->m_balls.Count(), 0);
    EXPECT_FALSE(first->m_bInUse);
}

TEST_F(Launcher, ItLeavesAfterTheRainsTimeOnlyOnceItsBallsAreGone)
{
    CLauncher* launcher = started(points(8));
    unsigned ms = 0;
    while (!launcher->m_bRemoved && ms < 2 * CLauncher::RAIN_TIME) {
        frame(*launcher);
        ms += FRAME_MS;
    }
    // The comparison is strict: when the time is exactly RAIN_TIME the launcher is still in play,
    // and one frame later it is marked removed. The mark alone does not let it leave while it
    // holds a ball.
    EXPECT_EQ(ms, CLauncher::RAIN_TIME + FRAME_MS) << "removed once more than its time has passed";
    // Keep one ball, in view, still.
    if (launcher->m_balls.Count() == 0)
        launcher->m_balls.Launch(vuz::core::vector2df(0.0f, 0.0f), CLauncherBallState::GetSingletonPtr());
    // Deactivated balls are given back at the next check, which leaves only ball 0 to hold the
    // launcher.
    for (int i = 1; i < launcher->m_balls.Count(); ++i)
        ball(*launcher, i)->InActivate();
    CAttachActor* last = ball(*launcher, 0);
    last->SetPosition(0.0f, 0.0f, 0.0f);
    last->SetV(0.0f, 0.0f);
    last->SetA(0.0f, 0.0f);
    EXPECT_FALSE(launcher->CheckInActivate(0.0f, 0.0f)) << "a ball is left";
    EXPECT_EQ(launcher->m_balls.Count(), 1);
    // Out of view, the ball goes back to the pool; then the launcher leaves.
    EXPECT_TRUE(launcher->CheckInActivate(5000.0f, 5000.0f));
    EXPECT_EQ(launcher->m_balls.Count(), 0);
    EXPECT_FALSE(last->m_bInUse);
    EXPECT_TRUE(launcher->CheckInActivate(0.0f, 0.0f)) << "out of play for good";
}

TEST_F(Launcher, AStairSwitchSendsOneBallThatFallsAtOnceAndBurstsWhereItLands)
{
    CLauncher* launcher = started({positionTrigger(-110, -210, -90, -190)});
    frame(*launcher);
    EXPECT_EQ(launcher->m_balls.Count(), 0) << "it waits for a switch";
    launcher->ResetSingleLauncher();
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 1);
    CAttachActor* sent = ball(*launcher, 0);
    EXPECT_FLOAT_EQ(sent->m_spawnPos.X, -100.0f);
    EXPECT_FLOAT_EQ(sent->m_spawnPos.Y, -200.0f);
    // Gravity acts from the first frame here, without the delay that rain balls have.
    EXPECT_FLOAT_EQ(sent->m_a.Y, 2400.0f);
    EXPECT_EQ(sent->m_autoAimMask, 0) << "nothing aims at it";
    for (int i = 0; i < 10; ++i)
        frame(*launcher);
    EXPECT_EQ(launcher->m_balls.Count(), 1) << "one ball for one switch";
    EXPECT_TRUE(sent->m_bActive);
    // Landing is set by hand. The next update bursts the ball and the check in the same frame
    // takes it back, so the count is zero at once.
    sent->m_bOnGround = true;
    frame(*launcher);
    EXPECT_FALSE(sent->m_bActive);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_EQ(launcher->m_balls.Count(), 0);

    // Twice re-armed before its update: still one ball.
    launcher->ResetSingleLauncher();
    // Arming sets what is owed and does not add to it, so a second call before the update changes
    // nothing.
    launcher->ResetSingleLauncher();
    frame(*launcher);
    frame(*launcher);
    EXPECT_EQ(launcher->m_balls.Count(), 1);
}

TEST_F(Launcher, ItsTimingAndSpeedComeFromTheLabTableAndASingleLauncherStillSendsItsBall)
{
    // Must come before the launcher is built, as the constructor reads the table. The values land
    // in static members shared by all launchers, and each later makeLauncher() reads them again.
    lua_tinker::dostring(L, "function lab_params() return { SEND_INTERVAL_TIME = 1500.7,"
                            " LAUNCHER_BALL_SPEED = 600 } end");
    // The point (100, -200) lies straight above the launcher at (100, 300), so the whole speed
    // goes into Y.
    CLauncher* launcher = started({positionTrigger(90, -210, 110, -190)}, 100, 300);
    EXPECT_EQ(CLauncher::INTERVAL_TIME, 1500u);
    EXPECT_FLOAT_EQ(CLauncher::BALL_SPEED, 600.0f);
    launcher->ResetSingleLauncher();
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 1) << "its clock stands at the table's interval";
    // One frame of gravity adds at most 2400 * 0.02 = 48 px/s, which the tolerance of 50 covers.
    EXPECT_NEAR(ball(*launcher, 0)->m_v.Y, 600.0f, 50.0f) << "straight down at its speed, and falling " << ball(*launcher, 0)->m_v.X << " " << launcher->m_pos.X << "," << launcher->m_pos.Y << " " << ball(*launcher, 0)->m_pos.Y;
}

TEST_F(Launcher, ARainLauncherIgnoresTheSwitchAndOneWithoutALaunchPointSendsNothing)
{
    CLauncher* rain = started(points(2));
    frame(*rain);
    const int left = rain->m_ballsLeft;
    rain->ResetSingleLauncher();
    EXPECT_EQ(rain->m_ballsLeft, left);

    // None of these counts gives a launch point, so arming the launcher has no effect.
    for (int n : {0, 3, 9}) {
        CLauncher* lost = started(points(n));
        lost->ResetSingleLauncher();
        frame(*lost);
        EXPECT_EQ(lost->m_balls.Count(), 0) << n << " triggers";
    }
}

TEST_F(Launcher, ASingleBallHurtsTheEggCockOrElseTheChickenAndTheirProjectiles)
{
    // A 40 px square about the launch point (-100, -200), so a ball still overlaps it after its
    // first 24 px step.
    const vuz::core::rect<int> onPoint(-120, -220, -80, -180);
    // Chicken and cock carry the same tag; the class id, 98 or 97, is what sets them apart.
    test::BoxActor chicken(TQ_MESSAGE_TAG_FLY_CHICKEN, 98, onPoint);
    test::BoxActor cock(TQ_MESSAGE_TAG_FLY_CHICKEN, 97, onPoint);
    test::BoxActor other(TQ_MESSAGE_TAG_FLY_CHICKEN, 98, vuz::core::rect<int>(2000, 0, 2100, 100));
    // The enemies' factor of 1.5 set in SetUp() times 20 gives 30.
    const int damage = static_cast<int>(1.5f * 20.0f);

    // Without a cock: the last actor of the chicken's kind.
    Level.Actors.push_back(&other);
    // Pushed after the other one, so it is the last of its kind and the one chosen. Both are in
    // the list before activation, which already binds the target to the ball template.
    Level.Actors.push_back(&chicken);
    CLauncher* launcher = started({positionTrigger(-110, -210, -90, -190)});
    EXPECT_EQ(launcher->BallTemplate()->m_boundActor, &chicken);
    launcher->ResetSingleLauncher();
    frame(*launcher);
    ASSERT_TRUE(chicken.HasAttacker());
    EXPECT_EQ(chicken.GetAttackerInfo(0).damage, damage);
    EXPECT_EQ(chicken.GetAttackerInfo(0).kind, 2);
    EXPECT_EQ(chicken.GetAttackerInfo(0).attacker, ball(*launcher, 0));
    EXPECT_FALSE(other.HasAttacker());
    // tick() clears only the heroes' attacks, so the box actors must be cleaned by hand.
    chicken.CleanAttackerInfo();
    // That ball lands and bursts.
    ball(*launcher, 0)->m_bOnGround = true;
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 0);
    chicken.CleanAttackerInfo();

    // With one, the cock even before a chicken; and the cock's egg it touches.
    Level.Actors.push_back(&cock);
    CAttachActor* egg = CAttachActorManager::GetSingleton()->CreateAttachActor();
    ASSERT_TRUE(egg->Load(test::CELL_SPRITE, true));
    egg->m_owner = &cock;
    egg->m_spawnPos = vuz::core::vector2df(-100.0f, -200.0f);
    egg->Activate();
    // Same sprite and place as the egg but owned by the chicken, so only its owner can explain why
    // it is spared.
    CAttachActor* stranger = CAttachActorManager::GetSingleton()->CreateAttachActor();
    ASSERT_TRUE(stranger->Load(test::CELL_SPRITE, true));
    stranger->m_owner = &chicken;
    stranger->m_spawnPos = vuz::core::vector2df(-100.0f, -200.0f);
    stranger->Activate();
    launcher->ResetSingleLauncher();
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 1);
    EXPECT_EQ(ball(*launcher, 0)->m_boundActor, &cock);
    ASSERT_TRUE(cock.HasAttacker());
    EXPECT_EQ(cock.GetAttackerInfo(0).damage, damage);
    ASSERT_TRUE(egg->HasAttacker());
    EXPECT_EQ(egg->GetAttackerInfo(0).damage, damage);
    EXPECT_EQ(egg->GetAttackerInfo(0).kind, 2);
    EXPECT_FALSE(stranger->HasAttacker()) << "a projectile of another actor";
    // Both come from the shared pool and are deactivated and returned here, so they do not stay
    // taken after the test.
    egg->InActivate();
    stranger->InActivate();
    CAttachActorManager::GetSingleton()->ReleaseAttachActor(egg);
    CAttachActorManager::GetSingleton()->ReleaseAttachActor(stranger);
    // The list points at actors local to this test, which are gone before TearDown() destroys the
    // launcher.
    Level.Actors.clear();
}

TEST_F(Launcher, ASingleBallWithNothingToHitFallsHarmlessly)
{
    test::MechanismHero& hero = Heroes.Add(Level, -100.0f, -180.0f);
    CLauncher* launcher = started({positionTrigger(-110, -210, -90, -190)});
    // No actor of the chicken's kind is in the level, so the ball has to fly with a null target.
    EXPECT_EQ(launcher->BallTemplate()->m_boundActor, nullptr);
    launcher->ResetSingleLauncher();
    frame(*launcher);
    ASSERT_EQ(launcher->m_balls.Count(), 1);
    for (int i = 0; i < 5; ++i)
        frame(*launcher);
    EXPECT_TRUE(ball(*launcher, 0)->m_bActive);
    EXPECT_GT(ball(*launcher, 0)->m_pos.Y, -200.0f) << "it falls";
    EXPECT_FALSE(hero.HasAttacker()) << "a single ball never hurts a hero";
}

TEST_F(Launcher, AResetRestartsItsClocks)
{
    CLauncher* launcher = started(points(2));
    for (int i = 0; i < 20; ++i)
        frame(*launcher);
    // After 20 frames the life time is 400 ms, and the ball clock is set to zero by hand, so both
    // values below must come from Reset(). Starting the ball clock at a full interval lets the
    // first ball leave without a wait.
    launcher->m_ballTime = 0;
    launcher->Reset();
    EXPECT_EQ(launcher->m_lifeTime, 0u);
    EXPECT_EQ(launcher->m_ballTime, CLauncher::INTERVAL_TIME);
}

} // namespace
