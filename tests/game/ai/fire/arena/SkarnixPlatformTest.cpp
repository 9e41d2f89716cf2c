// The arena platform: drawn with the cat's ledge, its shape, its fall once
// given gravity that stops on level geometry alone, landing only from
// above, and its place kept through resets once landed.

#include "ai/framework/CActorInitState.h"

#include "ArenaTestSupport.h"

namespace {

using test::ArenaTest;

class SkarnixPlatform : public ArenaTest
{
protected:
    // Frames of its fall, every frame touching the floor at y 500 once its
    // lowest corner (130 px below it) has sunk into it; how many it took to
    // land, or -1.
    int fallOnto(CSkarnixPlatform& platform, b2Shape* floor, int limit = 200)
    {
        // Each round is one update followed by the contact it would cause. With the platform at y
        // 372 its lowest corner is at 502, so sunk is 2 and the contact carries a separation of
        // -2. Odd rounds pass the floor as the second shape and even ones as the first, so a fall
        // covers both orders. A platform that has landed before the call returns 1 after a single
        // frame.
        for (int i = 1; i <= limit; ++i) {
            frame(platform);
            const float sunk = platform.m_pos.Y + 130.0f - 500.0f;
            if (sunk > 0.0f) {
                b2ContactPoint point = touching(platform, floor, 0.0f, -1.0f, -sunk, i % 2 == 0);
                platform.CheckCollision(floor, &point);
            }
            if (platform.IsLanded())
                return i;
        }
        return -1;
    }
};

TEST_F(SkarnixPlatform, ItShowsTheCatsLedgeOnceAndNoWeaponAimsAtIt)
{
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    EXPECT_EQ(platform->GetType(), TQ_MESSAGE_TAG_NONE);
    EXPECT_EQ(platform->m_autoAimMask, 0);
    EXPECT_TRUE(platform->m_playing);
    EXPECT_TRUE(platform->HasCollision());
    EXPECT_FALSE(platform->IsLanded());
    // The unary plus hands over a plain value, since EXPECT_EQ takes its arguments by reference.
    EXPECT_EQ(platform->m_curAnim, +CSkarnixPlatform::ANIM_PLATFORM);
    EXPECT_EQ(platform->m_loops, 1);
    EXPECT_EQ(platform->GetCurrentState(), CActorInitState::GetSingletonPtr());

    // Activated again, it starts the ledge over.
    frame(*platform);
    // The frame before this has moved the animation clock on, so the 0 checked below proves a
    // restart.
    platform->InActivate();
    platform->Activate();
    EXPECT_EQ(platform->m_curAnim, +CSkarnixPlatform::ANIM_PLATFORM);
    EXPECT_EQ(platform->m_animTime, 0.0f);
}

TEST_F(SkarnixPlatform, ItsShapeIsAPentagonCutFromItsBox)
{
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    ASSERT_NE(platform->m_body, nullptr);
    ASSERT_NE(platform->m_shape, nullptr);
    EXPECT_EQ(platform->m_body->GetUserData(), platform);
    EXPECT_EQ(platform->m_body->GetPosition().x, 300.0f);
    EXPECT_EQ(platform->m_body->GetPosition().y, 200.0f);
    EXPECT_TRUE(platform->m_shape->IsSensor());
    EXPECT_EQ(platform->m_shape->GetFilterData().categoryBits, +CSkarnixPlatform::SHAPE_CATEGORY);
    EXPECT_EQ(platform->m_shape->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(platform->m_shape->GetUserData(), &platform->m_shapeProperties);
    EXPECT_EQ(platform->m_shapeProperties.m_owner, platform);
    // Box -101, 0, 102, 101: W 203, H 101; W / 4 = 50, 2W / 5 = 81, W / 2 = 101, H / 5 = 20.
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(platform->m_shape);
    ASSERT_EQ(polygon->GetVertexCount(), 5);
    // The divisions drop their fractions: 203 / 4 is 50.75 and gives 50, 406 / 5 is 81.2 and gives
    // 81. The corner at (0, 130) lies below the box's bottom of 101 and is the one fallOnto
    // measures from. Both lists are sorted, so the order in which the polygon holds its corners
    // does not matter.
    EXPECT_EQ(test::cornersOf(platform->m_shape),
              test::sorted({{-41, 15}, {0, 15}, {70, 80}, {0, 130}, {-71, 20}}));
}

TEST_F(SkarnixPlatform, AFrameTooSmallForItsShapeLeavesItWithoutABody)
{
    // 40 x 40: its left corner rises above its top, which makes no polygon.
    replaceSprite(test::ARENA_LEDGE_SPRITE, test::arenaBoxSprite("skarnix.bmp", {-20, -20, 20, 20}, 20));
    // The sprite has to be replaced before this, as the platform loads it on creation. TearDown
    // still calls DestroyPhysics on it, which therefore has to cope with a body that was never
    // made.
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    EXPECT_EQ(platform->m_body, nullptr);
    EXPECT_EQ(platform->m_shape, nullptr);
}

TEST_F(SkarnixPlatform, GivenGravityItFallsAndLandsOnTheFloor)
{
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    b2Shape* floor = geometry(2);
    for (int i = 0; i < 10; ++i)
        frame(*platform);
    EXPECT_EQ(platform->m_pos.Y, 200.0f) << "it stands still until the cat drops it";

    platform->SetA(0.0f, 2200.0f);
    const int frames = fallOnto(*platform, floor);
    ASSERT_GT(frames, 0);
    // 170 px at 2200 px/s^2 take about 0.39 s: 20 frames of 20 ms.
    EXPECT_NEAR(frames, 20, 1);
    // The last frame carries it past the floor and the push lifts it by exactly what it sank,
    // which leaves 500 - 130 = 370.
    EXPECT_FLOAT_EQ(platform->m_pos.Y, 370.0f) << "its lowest corner on the floor";
    EXPECT_EQ(platform->m_pos.X, 300.0f);
    EXPECT_EQ(platform->m_v.Y, 0.0f);
    // A limit of 1 makes each call a single frame. The acceleration is still set after landing, so
    // the platform is pulled down again and relies on these contacts to hold it up.
    for (int i = 0; i < 20; ++i)
        fallOnto(*platform, floor, 1);
    EXPECT_NEAR(platform->m_pos.Y, 370.0f, 0.5f) << "it stays on the floor";
    EXPECT_TRUE(platform->IsLanded());
}

TEST_F(SkarnixPlatform, OnlyAPushFromBelowLandsItAndEachPushMovesIt)
{
    b2Shape* floor = geometry(2);
    // All rows start at (300, 200) with speed (30, 500). With a normal y of -1 or -0.6 only the
    // height is corrected and the sideways speed survives: 200 - 0.6 * 4 = 197.6, while x stays
    // 300. With -0.5 both axes move, to 300 + 2.4 and 200 - 2, and both speeds are cleared, as
    // they are for the wall and the ceiling. Landing goes with a negative normal y.
    const struct
    {
        const char* what;
        float nx, ny;
        float x, y, vx, vy;
        bool landed;
    } cases[] = {
        // s = -4: the platform moves 4 px along the normal.
        {"floor", 0.0f, -1.0f, 300.0f, 196.0f, 30.0f, 0.0f, true},
        {"steep slope", 0.8f, -0.6f, 300.0f, 197.6f, 30.0f, 0.0f, true},
        {"gentle slope", 0.6f, -0.5f, 302.4f, 198.0f, 0.0f, 0.0f, true},
        {"wall", 1.0f, 0.0f, 304.0f, 200.0f, 0.0f, 0.0f, false},
        {"ceiling", 0.0f, 1.0f, 300.0f, 204.0f, 0.0f, 0.0f, false},
    };
    for (bool floorFirst : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (floorFirst ? ", floor first" : ", floor second"));
            CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
            // Starts as the opposite of the expected answer, so the collision has to write the
            // flag either way: a push from the wall or the ceiling also takes back an earlier
            // landing.
            platform->m_bLanded = !c.landed;
            platform->SetV(30.0f, 500.0f);
            b2ContactPoint point = touching(*platform, floor, c.nx, c.ny, -4.0f, floorFirst);
            platform->CheckCollision(floor, &point);
            EXPECT_FLOAT_EQ(platform->m_pos.X, c.x);
            EXPECT_FLOAT_EQ(platform->m_pos.Y, c.y);
            EXPECT_EQ(platform->m_v.X, c.vx);
            EXPECT_EQ(platform->m_v.Y, c.vy);
            EXPECT_EQ(platform->IsLanded(), c.landed);
        }
    }
}

TEST_F(SkarnixPlatform, ItFallsThroughActorBodiesAndGeometryOfNoSolidCategory)
{
    CSkarnixPillar* pillar = place<CSkarnixPillar>(300, 600);
    test::TaggedActor body;
    body.InitActorColBox();
    body.CreatePhysics(&World);
    b2Shape* unsolid = geometry(1);
    b2Shape* cover = geometry(0x80);
    b2Shape* hurting = geometry(0x40);
    // One platform serves all the rows, so the only row that moves it has to come last; until then
    // it must still be at y 200 with speed 500. The last two rows share a shape and differ only in
    // separation, which shows that a contact of depth 0 does not push.
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    platform->SetV(0.0f, 500.0f);
    const struct
    {
        const char* what;
        b2Shape* other;
        float separation;
        bool pushed;
    } cases[] = {
        {"the pillar's body", pillar->m_shape, -4.0f, false},
        {"an actor's body", body.m_shape, -4.0f, false},
        {"geometry of category 1", unsolid, -4.0f, false},
        {"a cover box", cover, -4.0f, false},
        {"geometry only touching", hurting, 0.0f, false},
        {"a hurting box", hurting, -4.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.other, nullptr);
        b2ContactPoint point = touching(*platform, c.other, 0.0f, -1.0f, c.separation);
        platform->CheckCollision(c.other, &point);
        EXPECT_EQ(platform->m_pos.Y, c.pushed ? 196.0f : 200.0f);
        EXPECT_EQ(platform->m_v.Y, c.pushed ? 0.0f : 500.0f);
        EXPECT_EQ(platform->IsLanded(), c.pushed);
    }
    // This actor is a local and not in Actors, so TearDown does not reach it; its body has to
    // leave the world before the actor goes out of scope.
    body.DestroyPhysics(&World);
}

TEST_F(SkarnixPlatform, OnceLandedItKeepsItsPlaceThroughAReset)
{
    CSkarnixPlatform* platform = place<CSkarnixPlatform>(300, 200);
    b2Shape* floor = geometry(2);

    // Dropped but not yet down: a reset takes its fall back.
    platform->SetA(0.0f, 2200.0f);
    frame(*platform);
    // Before landing, a reset clears both speed and acceleration, which is why the acceleration is
    // set a second time below. After landing, a reset leaves the position and the acceleration
    // alone.
    platform->Reset();
    EXPECT_EQ(platform->GetA().Y, 0.0f);
    EXPECT_EQ(platform->GetV().Y, 0.0f);

    platform->SetA(0.0f, 2200.0f);
    ASSERT_GT(fallOnto(*platform, floor), 0);
    // A copy, to compare with the position after the reset and after the waking.
    const vuz::core::vector3df lying = platform->m_pos;
    platform->Reset();
    EXPECT_TRUE(platform->IsLanded());
    EXPECT_EQ(platform->m_pos, lying);
    EXPECT_EQ(platform->GetA().Y, 2200.0f) << "untouched by the reset";

    // The level's reset takes every actor out of play and wakes it again.
    platform->InActivate();
    platform->Activate();
    EXPECT_EQ(platform->m_pos, lying) << "woken where it lies, not on the pillar";
}

} // namespace
