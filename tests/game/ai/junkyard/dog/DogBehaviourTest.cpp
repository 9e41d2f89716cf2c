/*
 * Runs the junkyard dog through its states and checks what moves it from one to the next: distance
 * to the heroes, time on the clock, a random draw and the edges of its region. A test places
 * heroes around DOG_X and DOG_Y, makes and activates a dog, then advances it frame by frame. The
 * results are read from the dog's state, animation and velocity, from the sounds in Played and
 * from the hits each hero recorded. Tests that loop over cases clear the heroes, and where sounds
 * are checked also Played, before each new dog.
 */
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogBiting.h"
#include "ai/junkyard/dog/CDogHopping.h"
#include "ai/junkyard/dog/CDogHurt.h"
#include "ai/junkyard/dog/CDogInit.h"
#include "ai/junkyard/dog/CDogRunning.h"
#include "ai/junkyard/dog/CDogWaiting.h"
#include "utility/Math.h"

#include "game/ai/junkyard/dog/DogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

using test::DOG_X;
using test::DOG_Y;

// A seed whose first draw has (draw % 3 != 0) == wanted.
std::int64_t seedForHop(bool hop)
{
    // Tries seeds in turn until the first draw fits. The search itself uses up that draw, so a
    // caller has to set the returned seed again before the dog draws.
    for (std::int64_t seed = 1;; ++seed) {
        Math::SetRandomSeed(seed);
        if ((Math::Rand() % 3 != 0) == hop)
            return seed;
    }
}

class Dog : public test::DogTest
{
};

// Activation alone leaves the dog in its init state, with its bark played and its post recorded;
// the first frame moves it on to waiting without a second bark.
TEST_F(Dog, BarksWhenActivatedAndWaitsFromItsFirstUpdate)
{
    test::DogHero& hero = addHero(3000, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    dog->Activate();
    EXPECT_EQ(dog->GetCurrentState(), CDogInit::GetSingletonPtr());
    EXPECT_EQ(Played, Strings{"SFX/BENJI"});
    EXPECT_EQ(dog->GetA(), vuz::core::vector2df(0.0f, 2000.0f)) << "its gravity";
    EXPECT_EQ(dog->m_homeX, static_cast<float>(DOG_X));

    frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
    EXPECT_EQ(dog->m_curAnim, CDog::ANIM_WAIT);
    // The facing flag is the reverse of what its name suggests: it is false with the hero on the
    // right and true with the hero on the left. The tests below rely on this too.
    EXPECT_FALSE(dog->IsFace2Right()) << "the flag of a hero on the right";
    EXPECT_EQ(Played, Strings{"SFX/BENJI"});
    EXPECT_TRUE(hero.Hits.empty());
}

// Heroes 1 and 2 share the same x, so the result also fixes how a tie is settled: the earlier
// index stays.
TEST_F(Dog, TargetsTheHeroFarthestRightAtActivation)
{
    addHero(1200, DOG_Y);
    addHero(1300, DOG_Y);
    addHero(1300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    dog->Activate();
    EXPECT_EQ(dog->m_target, 1) << "a later hero only when strictly farther";
}

// A hero in running range, after the first 500 ms of the clock since the
// last hurt, makes the waiting dog run at it.
TEST_F(Dog, RunsAtAHeroInRangeOnly500MsAfterItsLastHurt)
{
    // Each axis is compared alone and 500 still counts: (500, 500) runs though it is over 700 px
    // away in a straight line, while 501 on either axis does not. The distance 51 is just beyond
    // hop reach, so no hop comes before the run.
    const struct
    {
        float dx;
        float dy;
        unsigned sinceHurt;
        bool runs;
    } cases[] = {
        {300, 0, 1000, true},  {-300, 0, 1000, true}, {500, 500, 1000, true}, {501, 0, 1000, false},
        {300, 501, 1000, false}, {-300, -500, 500, true}, {300, 0, 499, false}, {51, 0, 500, true},
    };
    for (const auto& c : cases) {
        Level.Players.clear();
        Played.clear();
        test::DogHero& hero = addHero(DOG_X + c.dx, DOG_Y + c.dy);
        CDog* dog = makeDog(DOG_X, DOG_Y);
        activateOnGround(*dog);
        // The frame below moves the clock on by 20 ms before the dog looks at it. For 500 ms the
        // start is set 480 ms back, and the dog then sees exactly 500.
        dog->m_waitStartTime = Timer->GetCurrentTime() + 20 - c.sinceHurt;
        frame(*dog);
        const std::string what = std::to_string(c.dx) + ", " + std::to_string(c.dy) + " after " +
                                 std::to_string(c.sinceHurt) + " ms";
        if (!c.runs) {
            EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr()) << what;
            continue;
        }
        ASSERT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr()) << what;
        EXPECT_EQ(dog->m_curAnim, CDog::ANIM_RUN) << what;
        // The velocity points at the hero and the facing flag is its opposite: a hero on the right
        // gives 300 and false.
        EXPECT_EQ(dog->GetV().X, c.dx > 0 ? 300.0f : -300.0f) << what;
        EXPECT_EQ(dog->IsFace2Right(), c.dx < 0) << what;
        EXPECT_EQ(Played, (Strings{"SFX/BENJI", "SFX/LASSIE"})) << what;
        EXPECT_TRUE(hero.Hits.empty()) << what;
    }
}

// Here the wait starts from a real hurt, not from a start time set by the test, so it also shows
// that the end of the hurt is what writes m_waitStartTime.
TEST_F(Dog, AfterAHurtItWaits500MsBeforeItRunsAgain)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    dog->AddAttacker(&hero, 10, 0);
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogHurt::GetSingletonPtr());
    frameWhile(*dog, [&] { return dog->GetCurrentState() == CDogHurt::GetSingletonPtr(); });
    ASSERT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
    const unsigned waitStart = Timer->GetCurrentTime();
    EXPECT_EQ(dog->m_waitStartTime, waitStart);
    // The limit of 2000 ms ends the loop if the dog never runs, and the state check below then
    // fails.
    while (dog->GetCurrentState() == CDogWaiting::GetSingletonPtr() && Timer->GetCurrentTime() < waitStart + 2000)
        frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
    EXPECT_EQ(Timer->GetCurrentTime() - waitStart, 500u) << "the first frame 500 ms on";
}

// Within hop reach two draws in three hop; the third runs inside the region
// and hops outside it.
TEST_F(Dog, HopsAtAHeroInReachWhenTheDrawIsNotAThird)
{
    // A left end of -5 puts the limit 5 px to the right of the post, so a dog at its post is
    // already outside its region. That is how the last case gets a hop from a draw that would
    // otherwise mean a run.
    const struct
    {
        float dx;
        bool hopDraw;
        short leftEnd;
        CState* state;
    } cases[] = {
        {30, true, 0, CDogHopping::GetSingletonPtr()},
        {-50, true, 0, CDogHopping::GetSingletonPtr()},
        {30, false, 0, CDogRunning::GetSingletonPtr()},
        {30, false, -5, CDogHopping::GetSingletonPtr()},
    };
    for (const auto& c : cases) {
        Level.Players.clear();
        Played.clear();
        addHero(DOG_X + c.dx, DOG_Y);
        CDog* dog = makeDog(DOG_X, DOG_Y, c.leftEnd);
        activateOnGround(*dog);
        // Seeded right before the frame, so that draws made during the dog's activation cannot
        // shift the one that decides on the hop.
        Math::SetRandomSeed(seedForHop(c.hopDraw));
        frame(*dog);
        EXPECT_EQ(dog->GetCurrentState(), c.state) << c.dx << " " << c.hopDraw << " " << c.leftEnd;
        if (c.state == CDogHopping::GetSingletonPtr()) {
            EXPECT_EQ(dog->m_curAnim, CDog::ANIM_HOP);
            EXPECT_EQ(Played, (Strings{"SFX/BENJI", "SFX/BONEBITE"}));
        }
    }
}

// The nearest hero in hop reach becomes the target.
TEST_F(Dog, TheNearestHeroInReachBecomesTheTarget)
{
    addHero(DOG_X + 40, DOG_Y);
    addHero(DOG_X - 20, DOG_Y);
    addHero(DOG_X + 600, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    dog->Activate();
    // Activation picks the hero farthest right, at 600 px, although the other two are closer.
    EXPECT_EQ(dog->m_target, 2);
    // Asking for a hop changes the target as a side effect: of the heroes 40 and 20 px away the
    // closer one wins, whichever side it is on.
    EXPECT_TRUE(dog->IfChangeToHop());
    EXPECT_EQ(dog->m_target, 1);
    Level.Players.resize(1);
    // One pixel beyond the reach of 50.
    Level.Players[0]->SetPosition(DOG_X + 51, DOG_Y, 0.0f);
    EXPECT_FALSE(dog->IfChangeToHop());
    EXPECT_EQ(dog->m_target, 1) << "kept when no hero is in reach";
}

// Only a hanging hero, not in animation 55, neither hurt nor invincible,
// whose box touches the dog's, is bitten: once, the dog jumping under it.
TEST_F(Dog, BitesOnlyAHangingHeroThatTouchesIt)
{
    // Each case after the first spoils one condition of a bite and keeps the others, so a bite
    // there would point at the one check that failed.
    enum Case
    {
        HANGING,
        STANDING,
        ANIM_55,
        HURT,
        INVINCIBLE,
        APART
    };
    for (Case c : {HANGING, STANDING, ANIM_55, HURT, INVINCIBLE, APART}) {
        Level.Players.clear();
        Played.clear();
        test::DogHero& hero = addHero(DOG_X + 30, DOG_Y - 30);
        // The hero hangs by default, and the cases below replace that state or add to it.
        hero.m_currentState = CWormStateHang::GetSingletonPtr();
        if (c == STANDING)
            hero.m_currentState = nullptr;
        if (c == ANIM_55)
            hero.m_curAnim = 55;
        if (c == HURT)
            hero.m_currentState = CWormStateHurt::GetSingletonPtr();
        if (c == INVINCIBLE)
            hero.SetInvincible(0.5f);
        // 45 px above the dog the boxes no longer meet, while at 30 px they do.
        if (c == APART)
            hero.place(DOG_X + 30, DOG_Y - 45);
        CDog* dog = makeDog(DOG_X, DOG_Y);
        activateOnGround(*dog);
        // A fixed draw keeps the outcome the same from run to run when the bite is refused.
        Math::SetRandomSeed(seedForHop(true));
        frame(*dog);
        if (c != HANGING) {
            EXPECT_NE(dog->GetCurrentState(), CDogBiting::GetSingletonPtr()) << c;
            // The dog may still touch the hero in another way, so only hits of the bite's kind are
            // ruled out.
            for (const test::DogHero::Hit& hit : hero.Hits)
                EXPECT_NE(hit.kind, ACTOR_ATTACK_DOGBITE) << c;
            continue;
        }
        ASSERT_EQ(dog->GetCurrentState(), CDogBiting::GetSingletonPtr());
        ASSERT_EQ(hero.Hits.size(), 1u);
        EXPECT_EQ(hero.Hits[0].attacker, dog);
        EXPECT_EQ(hero.Hits[0].kind, ACTOR_ATTACK_DOGBITE);
        EXPECT_EQ(hero.Hits[0].damage, 10) << "\"dogbite\"";
        EXPECT_EQ(dog->m_pos.X, static_cast<float>(DOG_X + 30)) << "moved to the hero's x";
        EXPECT_EQ(dog->m_curAnim, CDog::ANIM_BITE);
        EXPECT_EQ(Played, (Strings{"SFX/BENJI", "SFX/RINTINTN"}));
    }
}

// After a bite the next one waits 2000 ms from the bite's end.
TEST_F(Dog, BitesAtMostOncePer2000MsAfterTheLastBite)
{
    test::DogHero& hero = addHero(DOG_X + 30, DOG_Y - 30);
    hero.m_currentState = CWormStateHang::GetSingletonPtr();
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogBiting::GetSingletonPtr());
    frameWhile(*dog, [&] { return dog->GetCurrentState() == CDogBiting::GetSingletonPtr(); });
    const unsigned biteEnd = Timer->GetCurrentTime();
    // The time is taken as the bite ends, so the length of the bite itself does not count towards
    // the 2000 ms.
    EXPECT_EQ(dog->m_lastBiteTime, biteEnd);
    ASSERT_EQ(hero.Hits.size(), 1u);
    // The hero hangs on above the dog, which hops or runs under it meanwhile.
    Math::SetRandomSeed(5);
    while (Timer->GetCurrentTime() < biteEnd + 3000 && hero.Hits.size() < 2) {
        // Keeping the hero just above the dog in every frame leaves the clock as the main thing
        // that holds back the second bite.
        hero.place(dog->m_pos.X, DOG_Y - 30);
        frame(*dog);
    }
    ASSERT_EQ(hero.Hits.size(), 2u);
    EXPECT_EQ(hero.Hits[1].kind, ACTOR_ATTACK_DOGBITE);
    // Not before; a frame in which the hop ends changes state first.
    EXPECT_GE(Timer->GetCurrentTime() - biteEnd, 2000u);
    // One frame of 20 ms is allowed on top, for a frame spent on a change of state.
    EXPECT_LE(Timer->GetCurrentTime() - biteEnd, 2020u);
}

// Touching while running or hopping deals "doghop" in every frame, unless
// the hero is hurt, invincible or hanging.
TEST_F(Dog, TouchingWhileRunningOrHoppingHurtsEveryFrame)
{
    enum Hero
    {
        STANDS,
        HURT,
        INVINCIBLE,
        HANGS
    };
    // The casts give both list entries the same type, which the braced list needs for the loop.
    for (CState* state : {static_cast<CState*>(CDogRunning::GetSingletonPtr()),
                          static_cast<CState*>(CDogHopping::GetSingletonPtr())}) {
        for (Hero h : {STANDS, HURT, INVINCIBLE, HANGS}) {
            Level.Players.clear();
            test::DogHero& hero = addHero(DOG_X, DOG_Y);
            if (h == HURT)
                hero.m_currentState = CWormStateHurt::GetSingletonPtr();
            if (h == INVINCIBLE)
                hero.SetInvincible(1.0f);
            if (h == HANGS)
                hero.m_currentState = CWormStateHang::GetSingletonPtr();
            CDog* dog = makeDog(DOG_X, DOG_Y);
            dog->Activate();
            // No bite yet: the clock is not 2000 ms past the start.
            Timer->SetCurrentTime(100);
            // Enters the state directly, without the waiting state, its distances or its random
            // draw.
            dog->ChangeState(state);
            for (int i = 0; i < 3; ++i) {
                // The dog moves during a frame, so the hero is put back on it before each one to
                // keep them touching.
                hero.place(dog->m_pos.X, DOG_Y);
                frame(*dog);
                // Leaving the state would make the number of hits below meaningless, so the test
                // stops at once.
                ASSERT_EQ(dog->GetCurrentState(), state) << h;
            }
            if (h != STANDS) {
                EXPECT_TRUE(hero.Hits.empty()) << h;
                continue;
            }
            // Three frames give three hits: there is no pause between them as there is after a
            // bite.
            ASSERT_EQ(hero.Hits.size(), 3u);
            for (const test::DogHero::Hit& hit : hero.Hits) {
                EXPECT_EQ(hit.attacker, dog);
                EXPECT_EQ(hit.kind, ACTOR_ATTACK_DOGHOP);
                EXPECT_EQ(hit.damage, 4) << "\"doghop\"";
            }
        }
    }
}

TEST_F(Dog, ARunStopsWhenNoHeroIsNearAnyMore)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
    // Starting and stopping use different rules. A hero this far off in x would not start a run,
    // but a run already going ends only when the hero is far off on both axes.
    hero.place(DOG_X + 2000, DOG_Y + 100);
    frame(*dog);
    EXPECT_TRUE(dog->GetCurrentState() == CDogRunning::GetSingletonPtr()) << "one axis apart is not enough";
    hero.place(DOG_X + 2000, DOG_Y + 600);
    frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
}

// At each restart of the run the dog turns to its target, and stands
// while straight under it.
TEST_F(Dog, TurnsAtEachRestartOfTheRun)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    dog->ChangeState(CDogRunning::GetSingletonPtr());
    hero.place(DOG_X - 300, DOG_Y);
    // The new side is not taken up in the middle of the run animation. The loop passes its frames
    // up to 4, and the single frame after it restarts the run and turns the dog.
    frameWhile(*dog, [&] { return dog->m_curAFrame <= 4; });
    frame(*dog);
    EXPECT_EQ(dog->GetV().X, -300.0f);
    EXPECT_TRUE(dog->IsFace2Right());

    // Out of hop reach straight above: a run started there goes left.
    hero.place(dog->m_pos.X, DOG_Y - 600);
    // With no difference in x, entering the state treats the hero as being on the left, hence
    // -300. The 600 px of height do not end the run, as the other axis is still close.
    dog->ChangeState(CDogRunning::GetSingletonPtr());
    EXPECT_EQ(dog->GetV().X, -300.0f);
    EXPECT_TRUE(dog->IsFace2Right());
    frameWhile(*dog, [&] {
        // The dog keeps moving, so the hero is shifted above it before each frame. At the restart
        // the difference in x is then exactly 0, which sets the speed to 0 there.
        hero.place(dog->m_pos.X, DOG_Y - 600);
        return dog->m_curAFrame <= 4;
    });
    hero.place(dog->m_pos.X, DOG_Y - 600);
    frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
    EXPECT_EQ(dog->GetV().X, 0.0f) << "straight under the hero";
    EXPECT_TRUE(dog->IsFace2Right()) << "its facing kept";
}

// The region reaches LEFT_END left and RIGHT_END right of the post; which
// limit counts depends on the facing flag, 0 being no limit.
TEST_F(Dog, ItsRegionFollowsTheRecordAndItsFacing)
{
    // The limits are strict: 100 px from the post is still inside, 101 is out. In these cases a
    // set facing flag leaves the left limit alone in force; with the flag clear the right limit
    // counts if there is one, and otherwise the left.
    const struct
    {
        short leftEnd;
        short rightEnd;
        bool faceRight;
        float x;
        bool out;
    } cases[] = {
        {0, 0, false, DOG_X - 5000, false}, {0, 0, true, DOG_X + 5000, false},
        {100, 0, false, DOG_X - 101, true}, {100, 0, false, DOG_X - 100, false}, {100, 0, true, DOG_X - 101, true},
        {100, 0, false, DOG_X + 5000, false}, {0, 100, false, DOG_X + 101, true}, {0, 100, false, DOG_X + 100, false},
        {0, 100, true, DOG_X + 101, false}, {50, 100, false, DOG_X - 5000, false}, {50, 100, true, DOG_X - 51, true},
    };
    for (const auto& c : cases) {
        CDog* dog = makeDog(DOG_X, DOG_Y, c.leftEnd, c.rightEnd);
        dog->Activate();
        dog->SetFace2(c.faceRight);
        // Moved after Activate, which records the post, so that the distances are still measured
        // from DOG_X.
        dog->SetPosition(c.x, DOG_Y, 0.0f);
        EXPECT_EQ(dog->IfOutOfRegion(), c.out)
            << c.leftEnd << " " << c.rightEnd << " " << c.faceRight << " " << c.x - DOG_X;
    }
}

// The dog stops running at its region's edge and waits there.
TEST_F(Dog, StopsAtTheEdgeOfItsRegion)
{
    // The hero is in running range but 300 px beyond the left limit, so the dog meets the edge of
    // its region before it meets the hero.
    addHero(DOG_X - 400, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y, 100);
    activateOnGround(*dog);
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogRunning::GetSingletonPtr());
    frameWhile(*dog, [&] { return dog->GetCurrentState() == CDogRunning::GetSingletonPtr(); });
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
    EXPECT_LT(dog->m_pos.X, static_cast<float>(DOG_X - 100));
    // At 300 px a second the dog covers 6 px in a frame of 20 ms, so it can overshoot the edge by
    // no more than that.
    EXPECT_GE(dog->m_pos.X, static_cast<float>(DOG_X - 100 - 6));
    // The hero is still about 300 px away, which is within running range and out of hop reach.
    for (int i = 0; i < 10; ++i)
        frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr()) << "out of its region it does not run";
}

} // namespace
