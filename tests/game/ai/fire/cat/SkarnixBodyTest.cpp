// What holds the cat up and what it leaves behind: its collision response
// (floors, walls, shapes of other actors, a platform that has come down,
// states in which it passes through everything), its escape run once down,
// and its fire balls leaving play with a reset or out of range.

#include "CatTestSupport.h"

#include "ai/fire/arena/CSkarnixPlatform.h"
#include "ai/fire/cat/CSkarnixAiming.h"
#include "ai/fire/cat/CSkarnixEscape.h"
#include "ai/fire/cat/CSkarnixShooting.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/framework/ShapeProperties.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SkarnixBody : public test::CatTest
{
protected:
    void TearDown() override
    {
        if (Body)
            World.DestroyBody(Body);
        CatTest::TearDown();
    }

    // A shape of that category owned by `owner`; null: level geometry.
    b2Shape* shapeOf(unsigned short category, CActor* owner = nullptr)
    {
        if (!Body) {
            b2BodyDef def;
            Body = World.CreateBody(&def);
        }
        Properties.emplace_back(new ShapeProperties());
        Properties.back()->m_owner = owner;
        b2CircleDef disc;
        disc.radius = 5.0f;
        disc.filter.categoryBits = category;
        disc.userData = owner ? Properties.back().get() : nullptr;
        return Body->CreateShape(&disc);
    }

    // A contact of the other shape pushing the cat along (nx, ny) by -s,
    // the other shape first or second as the physics layer may pass it.
    static void touch(CSkarnix& cat, b2Shape* other, float nx, float ny, float s, bool otherFirst = true)
    {
        b2ContactPoint point{};
        point.shape1 = otherFirst ? other : nullptr;
        point.shape2 = otherFirst ? nullptr : other;
        const float sign = otherFirst ? 1.0f : -1.0f;
        point.normal = b2Vec2(sign * nx, sign * ny);
        point.separation = s;
        cat.CheckCollision(other, &point);
    }

    CSkarnix* aimingCat()
    {
        test::ArenaPiece& pillar = addPiece(53);
        pillar.m_hp = 100;
        CSkarnix* cat = makeCat(1000.0f, 300.0f);
        cat->Activate();
        cat->SetV(30.0f, 40.0f);
        return cat;
    }

    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    b2Body* Body = nullptr;
    std::vector<std::unique_ptr<ShapeProperties>> Properties;
};

TEST_F(SkarnixBody, FloorsHoldItUpWallsStopItAndOrdinaryBodiesPassBy)
{
    test::ArenaPiece other(13);
    struct Case
    {
        const char* what;
        unsigned short category;
        bool owned;
        float nx, ny, s;
        bool otherFirst;
        bool landed;
        float x, y, vx, vy;
    } cases[] = {
        {"a floor", 2, false, 0.0f, -1.0f, -6.0f, true, true, 1000.0f, 294.0f, 30.0f, 0.0f},
        {"a floor passed second", 2, false, 0.0f, -1.0f, -6.0f, false, true, 1000.0f, 294.0f, 30.0f, 0.0f},
        {"a slope", 16, false, 0.6f, -0.8f, -5.0f, true, true, 1000.0f, 296.0f, 30.0f, 0.0f},
        {"a wall", 2, false, -1.0f, 0.0f, -4.0f, true, false, 996.0f, 300.0f, 0.0f, 0.0f},
        {"a ceiling", 2, false, 0.0f, 1.0f, -3.0f, true, false, 1000.0f, 303.0f, 0.0f, 0.0f},
        {"a solid actor's floor", 16, true, 0.0f, -1.0f, -6.0f, true, false, 1000.0f, 294.0f, 30.0f, 0.0f},
        {"an actor's body", 1, true, 0.0f, -1.0f, -6.0f, true, false, 1000.0f, 300.0f, 30.0f, 40.0f},
        {"a cover box", 128, false, 0.0f, -1.0f, -6.0f, true, false, 1000.0f, 300.0f, 30.0f, 40.0f},
        {"no depth", 2, false, 0.0f, -1.0f, 0.0f, true, false, 1000.0f, 300.0f, 30.0f, 40.0f},
    };
    for (const Case& c : cases) {
        CSkarnix* cat = aimingCat();
        touch(*cat, shapeOf(c.category, c.owned ? &other : nullptr), c.nx, c.ny, c.s, c.otherFirst);
        EXPECT_EQ(cat->m_bLanded, c.landed) << c.what;
        EXPECT_FLOAT_EQ(cat->m_pos.X, c.x) << c.what;
        EXPECT_FLOAT_EQ(cat->m_pos.Y, c.y) << c.what;
        EXPECT_EQ(cat->GetV(), vuz::core::vector2df(c.vx, c.vy)) << c.what;
        // The landing is forgotten with the next update.
        frame(*cat, 0);
        EXPECT_FALSE(cat->m_bLanded) << c.what;
        Cats.clear();
        Level->Actors.clear();
    }
}

TEST_F(SkarnixBody, TheCatFallsThroughAPlatformThatCameDownButStandsOnOneUp)
{
    CSkarnixPlatform platform;
    CSkarnix* cat = aimingCat();
    b2Shape* ledge = shapeOf(CSkarnixPlatform::SHAPE_CATEGORY, &platform);
    touch(*cat, ledge, 0.0f, -1.0f, -6.0f);
    EXPECT_EQ(cat->m_pos.Y, 294.0f) << "held up by the platform";
    EXPECT_FALSE(cat->m_bLanded) << "a platform is no ground to run off on";
    platform.m_bLanded = true;
    touch(*cat, ledge, 0.0f, -1.0f, -6.0f);
    EXPECT_EQ(cat->m_pos.Y, 294.0f) << "passed through";

    // Only the platform has a landed flag: the pillar's shape holds the cat
    // whatever the pillar's fields hold.
    test::ArenaPiece& pillar = *Pieces[0];
    touch(*cat, shapeOf(16, &pillar), 0.0f, -1.0f, -4.0f);
    EXPECT_EQ(cat->m_pos.Y, 290.0f);
}

TEST_F(SkarnixBody, SneakingTheCatPassesThroughEverything)
{
    addHero(1000.0f, 600.0f);
    CSkarnix* cat = makeCat();
    cat->Activate();
    ASSERT_EQ(cat->GetCurrentState(), CSkarnixSneaking::GetSingletonPtr());
    const vuz::core::vector3df before = cat->m_pos;
    touch(*cat, shapeOf(2), 0.0f, -1.0f, -6.0f);
    EXPECT_EQ(cat->m_pos, before);
    EXPECT_FALSE(cat->m_bLanded);
}

TEST_F(SkarnixBody, DownOnTheGroundTheEscapingCatRunsOffToTheRight)
{
    CSkarnixPlatform platform;
    Level->Actors.push_back(&platform);
    CSkarnix* cat = aimingCat();
    Pieces[0]->m_hp = 0;
    frame(*cat);
    ASSERT_EQ(cat->GetCurrentState(), CSkarnixEscape::GetSingletonPtr());
    EXPECT_EQ(platform.GetA(), vuz::core::vector2df(0.0f, CSkarnix::GRAVITY));
    // Falling, it keeps its aiming picture.
    for (int i = 0; i < 5; ++i)
        frame(*cat);
    EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_AIM);
    cat->SetV(0.0f, 300.0f);
    touch(*cat, shapeOf(2), 0.0f, -1.0f, -6.0f);
    frame(*cat);
    EXPECT_EQ(cat->m_curAnim, CSkarnix::ANIM_RUN);
    EXPECT_EQ(cat->GetV().X, CSkarnix::ESCAPE_SPEED);
    const float x = cat->m_pos.X;
    frame(*cat);
    EXPECT_FLOAT_EQ(cat->m_pos.X - x, 20.0f) << "1000 px/s";
    Level->Actors.clear();
}

TEST_F(SkarnixBody, AResetTakesTheBallsInPlayOutOfPlayAndRefillsTheLives)
{
    CSkarnix* cat = aimingCat();
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 500.0f, 100.0f, 300.0f, 0, false);
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 600.0f, 100.0f, 300.0f, 0, true);
    ASSERT_EQ(balls(*cat).size(), 2u);
    // The level deactivates every actor before a reset: a cat that was
    // shooting sends one more ball.
    cat->ChangeState(CSkarnixShooting::GetSingletonPtr());
    Level->InActivateActor(cat);
    const std::vector<CFireActor*> inPlay = balls(*cat);
    EXPECT_EQ(inPlay.size(), 3u);
    cat->SetHP(2);
    cat->Reset();
    EXPECT_EQ(cat->GetHP(), cat->GetMaxHP());
    EXPECT_TRUE(balls(*cat).empty());
    for (CFireActor* ball : inPlay)
        EXPECT_FALSE(ball->m_bActive) << "no ball burns on after the reset, the last shot's included";
    // All five are free again.
    for (int i = 0; i < 5; ++i)
        cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 500.0f, 100.0f, 300.0f, 0, false);
    EXPECT_EQ(balls(*cat).size(), 5u);
}

TEST_F(SkarnixBody, BallsOutOfRangeLeavePlayButTheCatStays)
{
    CSkarnix* cat = aimingCat();
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 1000.0f, 300.0f, 300.0f, 0, false);
    cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, 9000.0f, 300.0f, 300.0f, 0, false);
    const std::vector<CFireActor*> fired = balls(*cat);
    EXPECT_FALSE(cat->CheckInActivate(1000.0f, 400.0f));
    EXPECT_TRUE(fired[0]->m_bActive);
    EXPECT_FALSE(fired[1]->m_bActive);
    EXPECT_EQ(balls(*cat).size(), 2u) << "the list keeps it until it is fired again";
    EXPECT_FALSE(cat->CheckInActivate(90000.0f, 400.0f)) << "never the cat itself";
    EXPECT_EQ(Level->Deactivated.size(), 2u);
}

} // namespace
