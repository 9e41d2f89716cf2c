/*
 * Builds rollers from level records and checks the sensor box, the fall speed and the box width
 * they end up with, with no hero involved. A record goes through make, which reads it and fixes
 * the box's centre; activation and CreatePhysics then build the shape in the fixture's own world.
 * The width is a global that each roller read writes again, so a box can be built with a later
 * roller's width around its own earlier centre. Bodies are destroyed by hand before the world
 * goes.
 */
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/roller/CRollerInit.h"
#include "ai/framework/Physics.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::Corners;
using vuz::core::vector2df;

class Roller : public test::ElectTest
{
protected:
    // No gravity: the world is there to hold bodies and shapes, and the tests do not step it.
    Roller() : World(b2AABB(), b2Vec2(0.0f, 0.0f), false) {}

    // An argument left at -1 keeps its field unset, and the roller then falls back to its default
    // for it.
    static std::vector<short> rollerRecord(int left = -1, int right = -1, int speed = -1, int x = X, int y = Y)
    {
        std::vector<short> fields = record(CRoller::CLASS_ID, x, y);
        fields[CRoller::RECORD_LEFT_END] = static_cast<short>(left);
        fields[CActor::RECORD_RIGHT_END] = static_cast<short>(right);
        fields[CActor::RECORD_TRANSFER_BELT_SPEED] = static_cast<short>(speed);
        return fields;
    }

    b2World World;
};

TEST_F(Roller, UnsetEndsGiveABoxFrom170To720PastItsSpawnXAndTheDrumItsSpritesRadius)
{
    auto r = make<CRoller>(rollerRecord());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetType(), TQ_MESSAGE_TAG_ROLLER);
    EXPECT_EQ(r->m_autoAimMask, 0) << "no hero aims at it";
    EXPECT_FLOAT_EQ(ROLLER_SLICE_WIDTH, 550.0f);
    EXPECT_FLOAT_EQ(r->GetRadio(), 200.0f) << "half its frame's 400 px";
    // The centre is the box's corner plus half its size: 170 + 550 / 2 across and 34 + 200 / 2
    // down from the spawn point.
    EXPECT_EQ(r->m_physicsCenter, vector2df(X + 170.0f + 275.0f, Y + 34.0f + 100.0f));

    levelActivate(*r);
    ASSERT_TRUE(r->m_bActive);
    EXPECT_EQ(r->GetCurrentState(), CRollerInit::GetSingletonPtr());
    EXPECT_EQ(r->m_curAnim, CRoller::ANIM_TURN);
    r->CreatePhysics(&World);
    ASSERT_NE(r->m_shape, nullptr);
    EXPECT_TRUE(r->m_shape->IsSensor());
    EXPECT_EQ(r->m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_ROLLER);
    EXPECT_EQ(r->m_shape->GetFilterData().maskBits, 0xFFFF);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(r->m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, r.get());
    EXPECT_EQ(r->m_body->GetUserData(), r.get());
    // The corners are relative to the body, which sits at the box's centre, so they come out as
    // half the width and half the height either way.
    EXPECT_EQ(test::cornersOf(r->m_shape), test::sorted({{-275.0f, -100.0f}, {275.0f, -100.0f}, {275.0f, 100.0f},
                                                        {-275.0f, 100.0f}}));
    EXPECT_EQ(r->GetPhysicsPos(), r->m_physicsCenter);
    // The physics centre was fixed at the spawn point; a later move of the actor shifts it by the
    // same offset.
    r->SetPosition(X + 10.0f, Y - 5.0f, 0.0f);
    EXPECT_EQ(r->GetPhysicsPos(), r->m_physicsCenter + vector2df(10.0f, -5.0f));
    // It stands still, whatever hits it.
    test::TaggedActor dog;
    r->SetPosition(X, Y, 0.0f);
    r->AddAttacker(&dog, 1000, 0);
    for (int i = 0; i < 10; ++i)
        levelFrame(*r);
    EXPECT_EQ(r->m_pos, vuz::core::vector3df(static_cast<float>(X), static_cast<float>(Y), 0.0f));
    EXPECT_FALSE(r->IsDead());
    r->DestroyPhysics(&World);
    EXPECT_EQ(r->m_body, nullptr);
}

TEST_F(Roller, ItsFallSpeedIsTheRecordsUnlessUnset)
{
    // Negative speeds count as unset, -7 as much as -1, while 0 is a real speed and is kept.
    const struct
    {
        int speed;
        float fallSpeed;
    } cases[] = {{-1, 400.0f}, {-7, 400.0f}, {0, 0.0f}, {250, 250.0f}};
    for (const auto& c : cases) {
        auto r = make<CRoller>(rollerRecord(-1, -1, c.speed));
        ASSERT_TRUE(r);
        EXPECT_FLOAT_EQ(r->GetFallSpeed(), c.fallSpeed) << c.speed;
    }
}

TEST_F(Roller, TheLastRollerReadSetsTheWidthOfEveryRollersBoxEachKeepingItsCentre)
{
    auto first = make<CRoller>(rollerRecord(100, 500));
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(ROLLER_SLICE_WIDTH, 400.0f);
    // Ends of 0 and 0 leave no width between them, so this roller takes the default 170 to 720 and
    // sets the shared width back to 550.
    auto second = make<CRoller>(rollerRecord(0, 0, -1, X + 2000));
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(ROLLER_SLICE_WIDTH, 550.0f);
    EXPECT_FLOAT_EQ(first->m_physicsCenter.X, X + 100.0f + 200.0f) << "from the width known when it was read";
    EXPECT_FLOAT_EQ(second->m_physicsCenter.X, X + 2000.0f + 170.0f + 275.0f);
    for (CRoller* r : {first.get(), second.get()}) {
        r->InitActorColBox();
        r->Activate();
        r->CreatePhysics(&World);
        const Corners corners = test::cornersOf(r->m_shape);
        ASSERT_EQ(corners.size(), 4u);
        // The corners are sorted by x first, so last minus first is the width. The first roller's
        // box now runs from 25 to 575 past its spawn x: 550 px around its old centre at 300.
        EXPECT_FLOAT_EQ(corners.back().first - corners.front().first, 550.0f);
        r->DestroyPhysics(&World);
    }
}

} // namespace
