// The cat on its pillar: it aims, shoots a fire ball from beside it as the
// shot ends (also when it ends in an escape), keeps at most five balls in
// play, and when the pillar is gone drops its platform and runs off.

#include "CatTestSupport.h"

#include "ai/fire/cat/CSkarnixAiming.h"
#include "ai/fire/cat/CSkarnixEscape.h"
#include "ai/fire/cat/CSkarnixShooting.h"
#include "ai/fire/cat/CSkarnixSneaking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::ArenaPiece;

// Follows the cat from waking on its pillar through aiming and shooting to the escape, and checks
// the reuse of its fire balls. The pillar's m_hp steers it all: above zero a woken cat aims and
// shoots in turn, at zero an aiming or shooting cat escapes on its next frame, and a cat woken
// then hunts at once. A shot creates its ball as the shooting state is left, whichever state
// follows. The tests change m_hp between frames to force these turns.
class SkarnixPillarPhase : public test::CatTest
{
protected:
    void SetUp() override
    {
        CatTest::SetUp();
        // The piece made with 53 is the one the cat's GetPillar finds. Any test can kill it by
        // setting m_hp to 0.
        Pillar = &addPiece(53);
        Pillar->m_hp = 100;
    }

    // A cat woken on its pillar, held on its platform: it stays in place.
    CSkarnix* pillarCat()
    {
        CSkarnix* cat = makeCat();
        cat->Activate();
        // Waking gives the cat gravity, so this has to come after Activate; before it, the zero
        // would be overwritten and the cat would fall.
        cat->SetA(0.0f, 0.0f);
        return cat;
    }

    ArenaPiece* Pillar = nullptr;
};

TEST_F(SkarnixPillarPhase, ALivingPillarMakesTheCatAimOtherwiseItHunts)
{
    CSkarnix* cat = pillarCat();
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixAiming::GetSingletonPtr());
    EXPECT_EQ(cat->GetA(), vuz::core::vector2df(0.0f, 0.0f)) << "held by the test";
    EXPECT_EQ(cat->m_autoAimMask, 0) << "no hero weapon aims at it on its pillar";
    EXPECT_EQ(cat->GetPillar(), static_cast<CActor*>(Pillar));

    // Woken without the helper, so that the gravity set by Activate can still be seen.
    CSkarnix* woken = makeCat();
    woken->Activate();
    EXPECT_EQ(woken->GetA(), vuz::core::vector2df(0.0f, CSkarnix::GRAVITY));

    // Distance wakes only a cat with a living pillar; the view is around
    // (1000, 400) and the cat stands in it.
    EXPECT_TRUE(makeCat()->CheckActivate(1000.0f, 400.0f));
    Pillar->m_hp = 0;
    EXPECT_FALSE(makeCat()->CheckActivate(1000.0f, 400.0f));
    // CheckActivate refuses a cat with a dead pillar, but a direct Activate still wakes it,
    // straight into the hunt.
    CSkarnix* dead = makeCat();
    dead->Activate();
    EXPECT_EQ(dead->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
    Level->Actors.clear();
    CSkarnix* alone = makeCat();
    // With no pillar in the level GetPillar gives null, and the distance check has to answer false
    // rather than read its health.
    EXPECT_FALSE(alone->CheckActivate(1000.0f, 400.0f));
    EXPECT_EQ(alone->GetPillar(), nullptr);
}

TEST_F(SkarnixPillarPhase, TheAimingLastsItsSecondsThenTheShotLeavesBesideTheCatAsItEnds)
{
    for (std::int64_t seed : {1, 2, 3, 5, 8}) {
        Math::SetRandomSeed(seed);
        CSkarnix* cat = pillarCat();
        // Mode and duration are drawn as the aiming is entered, so both can be read right after
        // waking and depend on the seed.
        const int mode = cat->m_aimMode;
        const int seconds = cat->m_aimCount;
        EXPECT_GE(seconds, 5);
        EXPECT_LE(seconds, 10);
        if (mode == 1) {
            EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_SNEAK) << "crouching right after waking";
        }
        Played.clear();
        Level->Shakes.clear();
        // The limit is 5000 frames, or 100 seconds, far beyond the longest aiming of 10 seconds.
        const int aiming = runUntil(*cat, [&] { return cat->GetCurrentState() == CSkarnixShooting::GetSingletonPtr(); },
                                    5000);
        ASSERT_GT(aiming, 0) << seed;
        if (mode != 2) {
            // Frames of 20 ms against whole seconds: an aiming of 5 seconds has to take more than
            // 250 frames. Mode 2 is left out of this bound.
            EXPECT_GT(aiming * 20, seconds * 1000) << "mode " << mode << ", seed " << seed;
        }
        EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_SHOT);
        EXPECT_TRUE(balls(*cat).empty()) << "nothing leaves while the shot plays";

        // The ball appears on the change back to aiming, so it exists as soon as this run stops.
        runUntil(*cat, [&] { return cat->GetCurrentState() == CSkarnixAiming::GetSingletonPtr(); });
        ASSERT_EQ(balls(*cat).size(), 1u);
        const CFireActor& ball = *balls(*cat)[0];
        EXPECT_EQ(ball.m_pos.X, 850.0f);
        EXPECT_EQ(ball.m_pos.Y, 310.0f);
        EXPECT_EQ(ball.m_rollSpeed, 300.0f) << "back to the pillar";
        EXPECT_EQ(ball.m_waitTime, 0u);
        // The last argument of Fire decides this: false leaves the flight speed the ball was built
        // with, true replaces it with a straight fall at DROP_SPEED.
        EXPECT_EQ(ball.m_ballV, vuz::core::vector2df(CFireActor::FIRE_BALL_VX, CFireActor::FIRE_BALL_VY))
            << "a shot keeps the ball's own flight";
        EXPECT_TRUE(ball.m_bActive);
        EXPECT_EQ(count("SFX/PLASMAGUN"), 1);
        EXPECT_EQ(Level->Shakes, std::vector<int>({1}));
        Cats.clear();
    }
}

TEST_F(SkarnixPillarPhase, ASixthBallIsNotFiredAndABallOutOfPlayIsReused)
{
    CSkarnix* cat = pillarCat();
    // The balls start at x 0, 100 .. 500. The fifth is at 400, so a ball at 500 would mean that
    // the limit of five was passed.
    for (int i = 0; i < 6; ++i)
        cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 100.0f * static_cast<float>(i), 50.0f, 300.0f, 0, false);
    // A copy of the list in firing order. It stays as it is while the cat reorders its own, so
    // fired[n] keeps naming the same ball below.
    std::vector<CFireActor*> fired = balls(*cat);
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_EQ(Level->Shakes.size(), 5u) << "no shake without a ball";
    EXPECT_EQ(fired[4]->m_pos.X, 400.0f) << "the sixth never left";
    cat->Fire(1, 0.0f, 0.0f, 300.0f, 0, false);
    EXPECT_EQ(balls(*cat).size(), 5u) << "only fire balls are a weapon";

    // The second ball leaves play; the next shot takes it, at the end.
    Level->InActivateActor(fired[1]);
    // Marked as burnt out but left in play. The next shot has two candidates and has to prefer the
    // ball that is out of play.
    fired[3]->m_bRemoved = true;
    fired[3]->m_bLanded = true;
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 777.0f, 50.0f, -300.0f, 250, true);
    std::vector<CFireActor*> now = balls(*cat);
    ASSERT_EQ(now.size(), 5u);
    // The reused ball moves from second place to the end; the others keep their order.
    EXPECT_EQ(now, std::vector<CFireActor*>({fired[0], fired[2], fired[3], fired[4], fired[1]}));
    EXPECT_TRUE(fired[1]->m_bActive);
    EXPECT_EQ(fired[1]->m_pos.X, 777.0f);
    EXPECT_EQ(fired[1]->m_waitTime, 250u);
    EXPECT_EQ(fired[1]->m_ballV, vuz::core::vector2df(0.0f, CSkarnix::DROP_SPEED));
    // A burnt out ball still in play is taken next and starts anew.
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 888.0f, 50.0f, 300.0f, 0, false);
    now = balls(*cat);
    EXPECT_EQ(now.back(), fired[3]);
    // Reuse has to clear both flags, or the new shot would count as landed and burnt out from its
    // first frame.
    EXPECT_FALSE(fired[3]->m_bRemoved);
    EXPECT_FALSE(fired[3]->m_bLanded);
    EXPECT_TRUE(fired[3]->m_bActive);
    EXPECT_EQ(fired[3]->m_pos.X, 888.0f);
}

TEST_F(SkarnixPillarPhase, ThePillarDyingWhileTheCatShootsStillSendsTheShotAndDropsThePlatform)
{
    ArenaPiece& platform = addPiece(CSkarnix::PLATFORM_CLASS_ID);
    CSkarnix* cat = pillarCat();
    // Woken while the pillar still lives, because a cat woken after its death would hunt instead
    // of aim.
    CSkarnix* aiming = pillarCat();
    cat->ChangeState(CSkarnixShooting::GetSingletonPtr());
    Played.clear();
    Pillar->m_hp = 0;
    // One frame is too short for the shot's animation to matter: it is leaving the state that
    // sends the ball.
    frame(*cat);
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixEscape::GetSingletonPtr());
    EXPECT_EQ(balls(*cat).size(), 1u) << "the shot left on the way to the escape";
    EXPECT_EQ(count("SFX/PLASMAGUN"), 1);
    EXPECT_EQ(platform.GetA(), vuz::core::vector2df(0.0f, CSkarnix::GRAVITY)) << "the platform falls";
    EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_AIM);

    // From aiming too.
    frame(*aiming);
    EXPECT_EQ(aiming->GetCurrentState(), CSkarnixEscape::GetSingletonPtr());
    // A cat that was aiming has no shot under way, so its escape sends nothing.
    EXPECT_TRUE(balls(*aiming).empty());
}

TEST_F(SkarnixPillarPhase, AnArenaWithoutAPlatformLetsTheCatEscapeAlone)
{
    CSkarnix* cat = pillarCat();
    Pillar->m_hp = 0;
    frame(*cat);
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixEscape::GetSingletonPtr());
    EXPECT_EQ(cat->GetPlatform(), nullptr);
    // The first frame enters the escape; this one runs it, and it has to cope with the null
    // platform.
    frame(*cat);
}

} // namespace
