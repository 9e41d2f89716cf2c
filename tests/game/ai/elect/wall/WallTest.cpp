/*
 * Checks how a wall takes hits, what body it gets in the physics world and when it enters and
 * leaves play, and that a thorn star stays out of play. Walls are made from wallRecord, whose
 * angle drives both the body's shape and the box used for activation. The body test builds and
 * destroys each wall's body in World; the activation test keeps the walls in place and moves the
 * level's centre instead.
 */
#include "ai/elect/wall/CThornStar.h"
#include "ai/elect/wall/CWall.h"
#include "ai/framework/Physics.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::Corners;

class Wall : public test::ElectTest
{
protected:
    // No test steps this world. It has no gravity and only gives CreatePhysics somewhere to put
    // bodies.
    Wall() : World(b2AABB(), b2Vec2(0.0f, 0.0f), false) {}

    // An angle of -1 gives an upright wall just as 0 does, whereas -60 really tilts it.
    static std::vector<short> wallRecord(int angle, int x = X)
    {
        std::vector<short> fields = record(CWall::CLASS_ID, x, Y);
        fields[CActor::RECORD_SEESAW_ANGLE] = static_cast<short>(angle);
        return fields;
    }

    b2World World;
};

TEST_F(Wall, OnlyAHitOfItsWholeHPBreaksItAndBrokenItStaysBroken)
{
    test::TaggedActor blast(TQ_MESSAGE_TAG_BOMB_CAPACITOR);
    // Damage does not add up: two hits of 60 make 120, yet the wall keeps its 100. A hit of 250
    // leaves 0, not a negative value, and a weak hit before or after the breaking one changes
    // nothing.
    const struct
    {
        std::vector<int> hits;
        int hp;
    } cases[] = {{{60, 60}, 100}, {{99, 99, 99}, 100}, {{100}, 0}, {{250}, 0}, {{100, 60}, 0}, {{60, 100}, 0}};
    for (const auto& c : cases) {
        auto w = make<CWall>(wallRecord(-1));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetType(), TQ_MESSAGE_TAG_WALL);
        EXPECT_EQ(w->m_autoAimMask, 0);
        levelActivate(*w);
        ASSERT_TRUE(w->m_bActive);
        EXPECT_EQ(w->GetHP(), 100);
        // Each hit gets a frame of its own, so the hits are judged one by one and not as one
        // frame's total.
        for (int damage : c.hits) {
            w->AddAttacker(&blast, damage, 0);
            levelFrame(*w);
        }
        EXPECT_EQ(w->GetHP(), c.hp) << c.hits.size() << " hits, the first " << c.hits[0];
        EXPECT_EQ(w->IsDead(), c.hp == 0);
        EXPECT_TRUE(w->m_bActive) << "broken, it stays where it is";
        EXPECT_TRUE(w->m_visible);
    }
}

TEST_F(Wall, ItsBodyIsItsBoxWidenedUpTo45DegreesNarrowedBeyondAndTurnedByItsTilt)
{
    // The 60 x 120 box: widened to -40..40, narrowed to -20..20.
    const struct
    {
        int angle;
        float left, right, turn;
    } cases[] = {{-1, -40.0f, 40.0f, 0.0f},  {0, -40.0f, 40.0f, 0.0f},  {30, -40.0f, 40.0f, 30.0f},
                 {45, -40.0f, 40.0f, 45.0f}, {46, -20.0f, 20.0f, 46.0f}, {60, -20.0f, 20.0f, 60.0f},
                 {-60, -20.0f, 20.0f, -60.0f}};
    for (const auto& c : cases) {
        auto w = make<CWall>(wallRecord(c.angle));
        ASSERT_TRUE(w);
        // The tilt is already known once the wall is made, before it is activated.
        EXPECT_FLOAT_EQ(w->m_fAngle, c.turn) << c.angle;
        levelActivate(*w);
        w->CreatePhysics(&World);
        ASSERT_NE(w->m_body, nullptr);
        const double a = c.turn * 3.1415927 / 180.0;
        Corners expected;
        // Turns each corner about the body's centre. At 30 degrees the corner (40, 60) goes to
        // 34.64 - 30 = 4.64 across and 20 + 51.96 = 71.96 down the y axis.
        for (float x : {c.left, c.right})
            for (float y : {-60.0f, 60.0f})
                expected.emplace_back(static_cast<float>(x * std::cos(a) - y * std::sin(a)),
                                      static_cast<float>(x * std::sin(a) + y * std::cos(a)));
        // Every shape on the body must have the same four corners; the shapes differ in their
        // category.
        std::vector<std::uint16_t> categories;
        for (b2Shape* shape = w->m_body->GetShapeList(); shape; shape = shape->GetNext()) {
            categories.push_back(shape->GetFilterData().categoryBits);
            EXPECT_TRUE(shape->IsSensor());
            const ShapeProperties* properties = static_cast<const ShapeProperties*>(shape->GetUserData());
            ASSERT_NE(properties, nullptr);
            EXPECT_EQ(properties->m_owner, w.get());
            const Corners corners = test::cornersOf(shape);
            // Sorting makes the comparison independent of the corner a polygon starts from.
            const Corners sortedExpected = test::sorted(expected);
            ASSERT_EQ(corners.size(), 4u) << c.angle;
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(corners[i].first, sortedExpected[i].first, 1e-3) << c.angle;
                EXPECT_NEAR(corners[i].second, sortedExpected[i].second, 1e-3) << c.angle;
            }
        }
        // Sorted so that the order of the body's shape list does not matter. The list must hold
        // exactly one shape of each category.
        std::sort(categories.begin(), categories.end());
        EXPECT_EQ(categories, (std::vector<std::uint16_t>{PHY_BOX_TYPE_GROUND, PHY_BOX_TYPE_SOLID})) << c.angle;
        EXPECT_EQ(w->m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_SOLID) << "the actor's own shape";
        // The shapes' properties point back to the wall, so the body has to go before the wall is
        // freed at the end of the round.
        w->DestroyPhysics(&World);
        EXPECT_EQ(w->m_body, nullptr);
    }
}

TEST_F(Wall, ItComesIntoPlayAndLeavesByItsTurnedBox)
{
    // The activation area ends at x 2000 + 540 + 100. Upright, the wall's box
    // starts 15 px beyond it; turned a right angle it reaches 15 px into it.
    const int x = 2640 + 45;
    // Half the width of 60 puts the upright wall's left edge at 2685 - 30 = 2655; turned, half the
    // height of 120 puts it at 2685 - 60 = 2625. The area ends at 2640 between them.
    auto upright = make<CWall>(wallRecord(0, x));
    auto turned = make<CWall>(wallRecord(90, x));
    ASSERT_TRUE(upright && turned);
    EXPECT_FALSE(upright->CheckActivate(Level.Centre.X, Level.Centre.Y));
    EXPECT_TRUE(turned->CheckActivate(Level.Centre.X, Level.Centre.Y));
    levelActivate(*turned);
    ASSERT_TRUE(turned->m_bActive);
    EXPECT_FALSE(turned->CheckActivate(Level.Centre.X, Level.Centre.Y)) << "already in play";
    EXPECT_FALSE(turned->CheckInActivate(Level.Centre.X, Level.Centre.Y));
    // Out of the area it leaves only while showing its standing animation.
    Level.Centre.X -= 400.0f;
    // The area now ends at 1600 + 540 + 100 = 2240, well short of the turned box's left edge at
    // 2625.
    EXPECT_TRUE(turned->CheckInActivate(Level.Centre.X, Level.Centre.Y));
    turned->m_curAnim = -1;
    EXPECT_FALSE(turned->CheckInActivate(Level.Centre.X, Level.Centre.Y));
    // The animation is still -1 here, so being removed is enough by itself to let the wall leave.
    turned->m_bRemoved = true;
    EXPECT_TRUE(turned->CheckInActivate(Level.Centre.X, Level.Centre.Y));
    EXPECT_FALSE(turned->CheckActivate(Level.Centre.X + 400.0f, Level.Centre.Y)) << "removed";
}

TEST_F(Wall, AThornStarNeverComesIntoPlay)
{
    CThornStar star;
    EXPECT_EQ(star.GetType(), static_cast<TQ_MESSAGE_TAG>(0));
    EXPECT_EQ(star.m_autoAimMask, 0);
    // The last position is the level's own centre, so distance cannot be what keeps the star out.
    for (float x : {-5000.0f, 0.0f, 2000.0f}) {
        star.SetPosition(x, static_cast<float>(Y), 0.0f);
        // Position and spawn point move together, so the result does not depend on which of them
        // is looked at.
        star.m_spawnPos = vuz::core::vector2df(x, static_cast<float>(Y));
        EXPECT_FALSE(star.CheckActivate(Level.Centre.X, Level.Centre.Y));
        EXPECT_FALSE(star.CheckInActivate(Level.Centre.X, Level.Centre.Y));
    }
    // Even a direct activation followed by a frame leaves it inactive.
    star.Activate();
    EXPECT_FALSE(star.m_bActive);
    levelFrame(star);
    EXPECT_FALSE(star.m_bActive);
}

} // namespace
