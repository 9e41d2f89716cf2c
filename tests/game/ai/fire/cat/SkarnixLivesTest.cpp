// The cat's lives: nine, or seven in Spanish; each hit during an attack
// costs exactly one, plays that life's animation, drops two fire balls from
// the sides of the view while lives remain, and sends the cat up; the last
// one leaves the view and grants the achievement with the next level.

#include "CatTestSupport.h"

#include "ai/fire/cat/CSkarnixGotoHeaven.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/fire/cat/CSkarnixThrowItself.h"

#include <gtest/gtest.h>

namespace {

using test::CatHero;

class SkarnixLives : public test::CatTest
{
protected:
    // A hunting cat (no pillar) thrown at the hero and hit by it.
    void hitDuringThrow(CSkarnix& cat, CatHero& hero, int damage = 50)
    {
        cat.m_targetHero = &hero;
        cat.ChangeState(CSkarnixThrowItself::GetSingletonPtr());
        cat.AddAttacker(&hero, damage, WORM_ATTACK_WHIP);
        frame(cat);
    }

    CSkarnix* huntingCat()
    {
        CSkarnix* cat = makeCat();
        cat->Activate();
        EXPECT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
        return cat;
    }
};

TEST_F(SkarnixLives, TheNineTuningNumbersAreReadFromTheCatsTable)
{
    makeCat();
    const struct
    {
        float value;
        float expected;
    } keys[] = {
        {CSkarnix::SMALL_ROCK_FLY_V_X, -301.0f}, {CSkarnix::SMALL_ROCK_FLY_V_Y, -601.0f},
        {CSkarnix::BIG_ROCK_FLY_V_X, -201.0f},   {CSkarnix::BIG_ROCK_FLY_V_Y, -401.0f},
        {CSkarnix::ROCK_RESTITUTION, 0.25f},     {CSkarnix::ROLL_FIRE_SPEED, 300.0f},
        {CSkarnix::FINAL_FIRE_LEFT_OFFSET, 40.0f}, {CSkarnix::FINAL_FIRE_RIGHT_OFFSET, -40.0f},
        {CSkarnix::FINAL_FIRE_POS_Y, 200.0f},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.value, k.expected);
}

TEST_F(SkarnixLives, EachHitCostsOneLifeAndPlaysThatLifesAnimation)
{
    struct Case
    {
        int language;
        int lives;
    } cases[] = {{LangMgr::LANG_EN, 9}, {LangMgr::LANG_ES, 7}, {LangMgr::LANG_DE, 9}};
    CatHero& hero = addHero(900.0f, 600.0f);
    for (const Case& c : cases) {
        LangMgr::SetLangId(c.language);
        CSkarnix* cat = huntingCat();
        EXPECT_EQ(cat->GetMaxHP(), c.lives) << c.language;
        EXPECT_EQ(cat->GetHP(), c.lives) << c.language;
        Played.clear();
        for (int lost = 0; lost < c.lives; ++lost) {
            // A big hit or a small one: one life.
            hitDuringThrow(*cat, hero, lost % 2 ? 1 : 5000);
            ASSERT_EQ(cat->GetCurrentState(), CSkarnixGotoHeaven::GetSingletonPtr()) << c.language;
            EXPECT_EQ(cat->m_curAnim, lost) << c.language;
            EXPECT_EQ(cat->GetHP(), c.lives - lost - 1) << c.language;
            EXPECT_EQ(cat->m_autoAimMask, 0) << "no hero aims at a lost life";
            EXPECT_EQ(cat->GetV(), vuz::core::vector2df(0.0f, CSkarnix::HEAVEN_SPEED));
            // Balls in play would run out the pool; the level takes them out.
            for (CFireActor* ball : balls(*cat))
                Level->InActivateActor(ball);
        }
        EXPECT_EQ(count("SFX/CAT"), c.lives) << c.language;
        Cats.clear();
    }
}

TEST_F(SkarnixLives, ALostLifeDropsTwoBallsFromTheViewsSidesOneOfThemLate)
{
    CatHero& hero = addHero(900.0f, 600.0f);
    for (std::int64_t seed : {3, 4, 11, 12}) {
        Math::SetRandomSeed(seed);
        const int late = Math::Rand(1);
        const int delay = Math::Rand(CSkarnix::FINAL_FIRE_DELAY_MS);
        CSkarnix* cat = huntingCat();
        Level->Shakes.clear();
        Math::SetRandomSeed(seed);
        hitDuringThrow(*cat, hero);
        const std::vector<CFireActor*> dropped = balls(*cat);
        ASSERT_EQ(dropped.size(), 2u);
        // The view is x 460 .. 1540.
        const float xs[2] = {500.0f, 1500.0f};
        const float speeds[2] = {300.0f, -300.0f};
        for (int i = 0; i < 2; ++i) {
            const CFireActor& ball = *dropped[i];
            EXPECT_TRUE(ball.m_bActive);
            EXPECT_EQ(ball.m_pos.X, xs[i]) << seed;
            EXPECT_EQ(ball.m_pos.Y, 200.0f) << seed;
            EXPECT_EQ(ball.m_rollSpeed, speeds[i]) << "they roll towards each other";
            EXPECT_EQ(ball.m_ballV, vuz::core::vector2df(0.0f, CSkarnix::DROP_SPEED)) << "straight down";
            EXPECT_EQ(ball.m_waitTime, static_cast<std::uint32_t>(i == late ? delay : 0)) << seed;
        }
        EXPECT_EQ(Level->Shakes, std::vector<int>({1, 1}));
        Cats.clear();
    }
}

TEST_F(SkarnixLives, NearTheTopOfTheViewTheCatComesBackForAnotherAttack)
{
    CatHero& hero = addHero(900.0f, 600.0f);
    CSkarnix* cat = huntingCat();
    cat->SetPosition(1000.0f, 300.0f, 0.0f);
    hitDuringThrow(*cat, hero);
    // Up at 100 px/s until above 140 (the view's top 40 + 100).
    const int frames = runUntil(*cat, [&] { return cat->GetCurrentState() != CSkarnixGotoHeaven::GetSingletonPtr(); });
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
    EXPECT_NEAR(frames, 80, 2) << "160 px at 2 px a frame";
    EXPECT_EQ(cat->m_autoAimMask, -1);
    EXPECT_FALSE(cat->m_bRemoved);
    EXPECT_TRUE(Level->Achievements.empty());
}

TEST_F(SkarnixLives, TheLastLifeLeavesTheViewOnceAndGrantsTheAchievementWithTheNextLevel)
{
    CatHero& hero = addHero(900.0f, 600.0f);
    CSkarnix* cat = huntingCat();
    cat->SetHP(1);
    cat->SetPosition(1000.0f, 300.0f, 0.0f);
    Played.clear();
    hitDuringThrow(*cat, hero);
    EXPECT_EQ(cat->GetHP(), 0);
    EXPECT_EQ(cat->m_curAnim, 8) << "the ninth life";
    EXPECT_TRUE(balls(*cat).empty()) << "no balls after the last life";
    EXPECT_EQ(count("SFX/CAT"), 1);

    const int frames = runUntil(*cat, [&] { return cat->m_bRemoved; });
    EXPECT_EQ(cat->GetCurrentState(), CSkarnixGotoHeaven::GetSingletonPtr()) << "no more attacks";
    EXPECT_NEAR(frames, 130, 2) << "260 px up to the view's top at 40";
    EXPECT_LT(cat->m_pos.Y, 40.0f);
    ASSERT_EQ(Level->Achievements.size(), 1u);
    const test::CatLevel::Achievement& a = Level->Achievements[0];
    EXPECT_EQ(a.player, 0);
    EXPECT_EQ(a.id, 5);
    EXPECT_EQ(a.nextLevel, Level->LevelId + 1);
    EXPECT_EQ(a.animType, 1);
    EXPECT_TRUE(a.save);
    EXPECT_FALSE(a.delayed);
    // The game's save is written once, not on every frame above the view.
    for (int i = 0; i < 20; ++i)
        frame(*cat);
    EXPECT_EQ(Level->Achievements.size(), 1u);
}

} // namespace
