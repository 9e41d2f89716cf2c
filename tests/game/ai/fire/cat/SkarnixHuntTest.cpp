// The hunting cat: it sneaks invisibly to a point above a hero, throws
// itself once the hero stands, bites a hero it caught, bounces away, and
// hurts by contact while throwing and while bouncing off a landing.

#include "CatTestSupport.h"

#include "ai/fire/cat/CSkarnixBite.h"
#include "ai/fire/cat/CSkarnixBounce.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/fire/cat/CSkarnixThrowItself.h"
#include "ai/framework/ICatBoss.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::CatHero;

// Drives a pillarless cat through sneaking, throwing, biting and bouncing, and checks the state,
// speed, picture and hits after single frames. The tests either let the cat pass from state to
// state by itself or force a state with ChangeState after setting the fields that state reads.
// Heroes have to be added before the cat wakes, because waking picks a hero and places the cat on
// him. A frame lasts 20 ms, so 150 px/s is 3 px a frame. Cases that share a test drop their cat
// with Cats.clear() before the next one begins.
class SkarnixHunt : public test::CatTest
{
protected:
    CSkarnix* huntingCat()
    {
        CSkarnix* cat = makeCat();
        cat->Activate();
        return cat;
    }

    // The cat at (x, y) thrown at the hero.
    CSkarnix* throwAt(CatHero& hero, float x, float y)
    {
        // Waking has already started the sneaking, with its own position and speed. Both are
        // overwritten, and the target is set before ChangeState, because the throw works out its
        // start and direction as it is entered. Callers can therefore read m_pos and m_throwDir
        // without running a frame.
        CSkarnix* cat = huntingCat();
        cat->SetV(0.0f, 0.0f);
        cat->SetPosition(x, y, 0.0f);
        cat->m_targetHero = &hero;
        cat->ChangeState(CSkarnixThrowItself::GetSingletonPtr());
        return cat;
    }

    static float speed(CSkarnix& cat) { return std::sqrt(cat.GetV().X * cat.GetV().X + cat.GetV().Y * cat.GetV().Y); }

    // Reads the attacker record kept on the hero, so an earlier hit still counts until
    // CleanAttackerInfo is called.
    bool hurtBy(const CatHero& hero, const CSkarnix& cat) const
    {
        return hero.m_attacker.attacker == &cat && hero.m_attacker.kind == CSkarnix::ATTACK_KIND;
    }
};

TEST_F(SkarnixHunt, TheCatSneaksInvisiblyToAPointAboveTheHeroWithinTheView)
{
    CatHero& hero = addHero(1000.0f, 600.0f);
    struct Case
    {
        float heroX;
        // True if the unclamped point has to lie outside 460 .. 1540. A hero at 1000 can't give
        // such a point: 400 * cos(30°) is 346, so x stays within 654 .. 1346.
        bool clamped;
    } cases[] = {{1000.0f, false}, {480.0f, true}, {1520.0f, true}};
    for (const Case& c : cases) {
        hero.place(c.heroX, 600.0f);
        // A seed whose angle leaves the view on the hero's near edge.
        std::int64_t seed = 0;
        double angle = 0.0;
        // The loop's increment also runs after the seed that fits, so seed ends one too high. That
        // is why seed - 1 is set below.
        for (bool found = false; !found; ++seed) {
            Math::SetRandomSeed(seed);
            angle = Math::Rand(30, 150, 0) * M_PI / 180.0;
            const float x = c.heroX + static_cast<float>(400.0 * std::cos(angle));
            found = !c.clamped || x < 460.0f || x > 1540.0f;
        }
        // Rewinds the generator so that the cat draws the very angle computed above. This holds as
        // long as the angle is the first number drawn between here and the end of Activate.
        Math::SetRandomSeed(seed - 1);
        CSkarnix* cat = huntingCat();
        ASSERT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
        EXPECT_FALSE(cat->m_visible);
        EXPECT_EQ(cat->m_pos.X, c.heroX) << "it starts on the hero";
        EXPECT_EQ(cat->m_pos.Y, 600.0f);
        EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_SNEAK);
        const float x = c.heroX + static_cast<float>(400.0 * std::cos(angle));
        // With the hero at 480 and an angle of 150°, x would be 480 - 346 = 134 and is clamped to
        // 460. The height isn't clamped: at 150° it is 600 - 200 = 400, at 90° it is 200.
        EXPECT_FLOAT_EQ(cat->m_sneakTarget.X, std::min(std::max(x, 460.0f), 1540.0f)) << c.heroX;
        EXPECT_FLOAT_EQ(cat->m_sneakTarget.Y, 600.0f - static_cast<float>(400.0 * std::sin(angle))) << c.heroX;

        // It flies there at 150 px/s and hovers.
        hero.Standing = false;
        frame(*cat);
        EXPECT_NEAR(speed(*cat), 150.0f, 0.01f);
        // The way is at most about 400 px, some 133 frames at 3 px each, so the limit of 2000
        // leaves plenty of room.
        const int frames = runUntil(*cat, [&] { return cat->m_bArrived; }, 2000);
        EXPECT_GT(frames, 0);
        for (int i = 0; i < 100; ++i)
            frame(*cat);
        EXPECT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr()) << "no throw at a hero in the air";
        // Hovering may drift a little, so the two distances together have 10 px of slack after two
        // seconds.
        EXPECT_LT(std::fabs(cat->m_pos.X - cat->m_sneakTarget.X) + std::fabs(cat->m_pos.Y - cat->m_sneakTarget.Y),
                  10.0f);
        hero.Standing = true;
        frame(*cat);
        EXPECT_EQ(cat->GetCurrentState(), CSkarnixThrowItself::GetSingletonPtr());
        EXPECT_EQ(cat->m_targetHero, &hero);
        EXPECT_TRUE(cat->m_visible);
        Cats.clear();
    }
}

TEST_F(SkarnixHunt, TheThrowClosesInTo500PxAndIsNeverShallowerThan45Degrees)
{
    CatHero& hero = addHero(1000.0f, 600.0f);
    struct Case
    {
        float catX, catY;
        float startX;
        float dirX, dirY;
        // A cat exactly above the hero counts as coming from the right, as the last case shows.
        bool fromRight;
    } cases[] = {
        // 900 px left and 400 up: moved to 500 px left, then steepened.
        {100.0f, 200.0f, 500.0f, 1.0f, 1.0f, false},
        // 300 px left and 100 up: (100, 100), not at the hero.
        {700.0f, 500.0f, 700.0f, 1.0f, 1.0f, false},
        // Steep already: straight at the hero.
        {900.0f, 200.0f, 900.0f, 100.0f, 400.0f, false},
        // From the right, and from right above.
        {1800.0f, 300.0f, 1500.0f, -1.0f, 1.0f, true},
        {1000.0f, 300.0f, 1000.0f, 0.0f, 1.0f, true},
    };
    // The first case has the hero 900 px right and 400 below. The cat is moved to x 500, which
    // leaves (500, 400); that is wider than high, so the direction becomes (1, 1), or 0.707 each
    // way. In the third case (100, 400) is steeper than 45° and is kept.
    for (const Case& c : cases) {
        CSkarnix* cat = throwAt(hero, c.catX, c.catY);
        EXPECT_EQ(cat->m_pos.X, c.startX) << c.catX;
        EXPECT_EQ(cat->m_pos.Y, c.catY) << c.catX;
        const float length = std::sqrt(c.dirX * c.dirX + c.dirY * c.dirY);
        EXPECT_NEAR(cat->m_throwDir.X, c.dirX / length, 1e-5f) << c.catX;
        EXPECT_NEAR(cat->m_throwDir.Y, c.dirY / length, 1e-5f) << c.catX;
        EXPECT_NEAR(speed(*cat), 700.0f, 0.01f);
        EXPECT_EQ(cat->m_bThrowFromRight, c.fromRight) << c.catX;
        EXPECT_EQ(cat->IsFace2Right(), c.fromRight) << c.catX;
        EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_THROW);
        EXPECT_EQ(cat->m_autoAimMask, 0) << "no aiming at the cat while the throw plays";
        Cats.clear();
    }

    // Once the throw has played the cat speeds up by half, once.
    hero.place(5000.0f, 600.0f);
    CSkarnix* cat = throwAt(hero, 4000.0f, 0.0f);
    // The speed-up is done by the state's update when it finds the animation ended, hence one more
    // frame before 700 * 1.5 = 1050 shows.
    EXPECT_GT(runUntil(*cat, [&] { return cat->HasEnded(); }, 200), 0);
    EXPECT_NEAR(speed(*cat), 700.0f, 0.01f) << "until the frame after the throw has played";
    frame(*cat);
    EXPECT_NEAR(speed(*cat), 1050.0f, 0.01f);
    EXPECT_EQ(cat->m_autoAimMask, -1);
    // Two more frames would reveal a repeated speed-up, which would give 1575 on the next one.
    frame(*cat);
    frame(*cat);
    EXPECT_NEAR(speed(*cat), 1050.0f, 0.01f);
}

TEST_F(SkarnixHunt, TheThrowHurtsTheFirstHeroItTouchesAndACaughtHeroIsBitten)
{
    CatHero& far = addHero(300.0f, 600.0f);
    CatHero& first = addHero(1000.0f, 600.0f);
    // Only 5 px from the first hero, so the cat touches both and has to choose one, while the far
    // hero is out of reach.
    CatHero& second = addHero(1005.0f, 600.0f);
    CSkarnix* cat = throwAt(first, 1000.0f, 560.0f);
    // Entering the throw gave the cat 700 px/s. Stopped, it stays 40 px above the heroes for the
    // contact check.
    cat->SetV(0.0f, 0.0f);
    frame(*cat);
    EXPECT_FALSE(hurtBy(far, *cat));
    EXPECT_TRUE(hurtBy(first, *cat));
    EXPECT_EQ(first.m_attacker.damage, CWeaponInfo::GetDamage(CSkarnix::ATTACK_KIND, &first));
    EXPECT_EQ(first.m_attacker.damage, 200);
    EXPECT_FALSE(hurtBy(second, *cat)) << "only the first";
    EXPECT_EQ(cat->m_targetHero, &first);

    // The hero's hurt state tells the cat it caught the hero.
    static_cast<ICatBoss*>(cat)->SetCatchFlag(true);
    // Moving the hero shows that the bite takes its position from him: the cat was left at (1000,
    // 560) and has to end at (1010, 610).
    first.place(1010.0f, 610.0f);
    frame(*cat);
    ASSERT_EQ(cat->GetCurrentState(), CSkarnixBite::GetSingletonPtr());
    EXPECT_EQ(cat->GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_BITE);
    EXPECT_EQ(cat->m_autoAimMask, 0);
    EXPECT_EQ(cat->m_pos.X, 1010.0f) << "it sits on the hero";
    EXPECT_EQ(cat->m_pos.Y, 610.0f);
    // The bite ends by itself. Leaving it clears the caught flag and makes the cat a target for
    // aiming again.
    runUntil(*cat, [&] { return cat->GetCurrentState() != CSkarnixBite::GetSingletonPtr(); });
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixBounce::GetSingletonPtr());
    EXPECT_FALSE(cat->m_bHeroCaught);
    EXPECT_EQ(cat->m_autoAimMask, -1);
}

TEST_F(SkarnixHunt, ABounceHurtsAfterALandedThrowButNotAfterABite)
{
    CatHero& hero = addHero(1000.0f, 600.0f);
    struct Case
    {
        bool afterBite;
        bool hurts;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        CSkarnix* cat = throwAt(hero, 1000.0f, 560.0f);
        // Going through the bite, even without a frame in it, is enough to make the following
        // bounce harmless.
        if (c.afterBite)
            cat->ChangeState(CSkarnixBite::GetSingletonPtr());
        cat->ChangeState(CSkarnixBounce::GetSingletonPtr());
        // Wiped after the state changes, so that a hit seen below can only come from the bounce's
        // own frame.
        hero.CleanAttackerInfo();
        cat->SetV(0.0f, 0.0f);
        frame(*cat);
        EXPECT_EQ(hurtBy(hero, *cat), c.hurts) << c.afterBite;
        Cats.clear();
    }
}

TEST_F(SkarnixHunt, TheBounceJumpsAwayFromWhereTheThrowCameAndSneaksAgainBelowTheView)
{
    CatHero& hero = addHero(3000.0f, 600.0f);
    for (bool fromRight : {true, false}) {
        CSkarnix* cat = throwAt(hero, fromRight ? 3300.0f : 2700.0f, 300.0f);
        // Both flags are set by hand, without a ground contact. The landing wins over the catch:
        // the cat bounces instead of biting.
        cat->m_bLanded = true;
        cat->m_bHeroCaught = true;
        frame(*cat);
        ASSERT_EQ(cat->GetCurrentState(), CSkarnixBounce::GetSingletonPtr()) << "a landed throw bounces";
        EXPECT_EQ(cat->GetA(), vuz::core::vector2df(0.0f, 0.0f));
        EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_LAND);
        cat->SetV(0.0f, 0.0f);
        cat->m_bHeroCaught = false;
        runUntil(*cat, [&] { return cat->m_curAnim == CSkarnix::ANIM_JUMP_AWAY; });
        // A throw from the right moves left, and the jump keeps going left, away from the side the
        // throw started on.
        const float vx = fromRight ? -250.0f : 250.0f;
        EXPECT_EQ(cat->GetV().X, vx);
        // The frame that starts the jump already applies gravity: 2200 * 0.02 = 44, so -250 has
        // become -206.
        EXPECT_NEAR(cat->GetV().Y, -250.0f + 2200.0f * 0.02f, 0.5f) << "up, then falling";
        EXPECT_EQ(cat->GetA(), vuz::core::vector2df(0.0f, CSkarnix::GRAVITY));
        EXPECT_EQ(cat->IsFace2Right(), fromRight) << "facing the way it jumps";
        // Down through the view's bottom (760) into the next attack.
        const int frames = runUntil(*cat, [&] { return cat->GetCurrentState() != CSkarnixBounce::GetSingletonPtr(); });
        EXPECT_GT(frames, 0);
        EXPECT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
        // Gravity has to be taken off on leaving the bounce, or the sneaking cat would be pulled
        // down.
        EXPECT_EQ(cat->GetA(), vuz::core::vector2df(0.0f, 0.0f));
        Cats.clear();
    }
}

} // namespace
