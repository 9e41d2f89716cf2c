// The muscle cat on its beat: its tuning, its speed at each difficulty, where
// and when it turns, the ground that holds it, and when it leaves play.

#include "ai/framework/ShapeProperties.h"

#include "HerculesTestSupport.h"

namespace test {
namespace {

// Contacts are made up by hand: the Box2D world is never stepped and only lends real shapes, which
// the tests pass with a filled-in contact point straight to CheckCollision().
class HerculesWalk : public HerculesTest
{
protected:
    void TearDown() override
    {
        // Only tests that called shapeOf() have a body. Destroying it takes its shapes along, so
        // none needs destroying on its own.
        if (Body)
            World.DestroyBody(Body);
        HerculesTest::TearDown();
    }

    // A shape of level geometry, or of `owner`.
    b2Shape* shapeOf(CActor* owner = nullptr)
    {
        // One body, made on first use, carries the shapes of a whole test.
        if (!Body) {
            b2BodyDef def;
            Body = World.CreateBody(&def);
        }
        // Owned is shared by every shape that has an owner, so another call changes the owner seen
        // through earlier shapes too. Use a shape before asking for the next one.
        Owned.m_owner = owner;
        b2CircleDef disc;
        disc.radius = 5.0f;
        disc.filter.categoryBits = 2;
        // Null user data is what marks a shape as level geometry here; an actor's shape leads to
        // its owner through Owned.
        disc.userData = owner ? &Owned : nullptr;
        return Body->CreateShape(&disc);
    }

    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    b2Body* Body = nullptr;
    ShapeProperties Owned;
};

TEST_F(HerculesWalk, ItsNineNumbersComeFromItsTable)
{
    // This has to come before the table below, which copies the globals' values as it is
    // initialised.
    make();
    const struct
    {
        const char* key;
        float value;
        float expected;
    } keys[] = {
        {"PATROL_SPEED", HERCULES_PATROL_SPEED, 90.0f},
        {"PATROL_SPEED_EASY", HERCULES_PATROL_SPEED_EASY, 60.0f},
        {"PATROL_SPEED_NORMAL", HERCULES_PATROL_SPEED_NORMAL, 80.0f},
        {"PATROL_SPEED_HARD", HERCULES_PATROL_SPEED_HARD, 110.0f},
        {"PATROL_RANGE", HERCULES_PATROL_RANGE, 250.0f},
        {"DEFENCE_TIME", HERCULES_DEFENCE_TIME, 1500.0f},
        {"G", HERCULES_G, 2000.0f},
        {"PUNCH_OFFSET_X", HERCULES_PUNCH_OFFSET_X, 75.0f},
        {"PUNCH_OFFSET_Y", HERCULES_PUNCH_OFFSET_Y, -40.0f},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.value, k.expected) << k.key;

    // Read once: a second cat does not read a changed table.
    lua_tinker::dostring(L, "function hercules_params() return { HERCULES_G = 5 } end");
    // Built directly, since make() would raise g_bForceRefreshLua and have the table read again.
    // With the flag down HERCULES_G keeps 2000 and does not become 5.
    Cats.emplace_back(new CHercules());
    EXPECT_EQ(HERCULES_G, 2000.0f);
}

TEST_F(HerculesWalk, ItWalksRightFromItsSpawnPointAtTheSpeedOfTheDifficulty)
{
    // Difficulties 0, 1 and 2 have speeds of their own; a value outside them, negative ones
    // included, falls back to HERCULES_PATROL_SPEED, 90 here.
    const struct
    {
        int difficulty;
        float speed;
    } cases[] = {{0, 60.0f}, {1, 80.0f}, {2, 110.0f}, {3, 90.0f}, {4, 90.0f}, {-1, 90.0f}};
    for (const auto& c : cases) {
        Level.Difficulty = c.difficulty;
        CHercules& cat = active();
        EXPECT_EQ(CHercules::GetPatrolSpeed(), c.speed) << c.difficulty;
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStateInit::GetSingletonPtr());
        // One update both leaves the first state and moves at the new speed: at difficulty 1, 80
        // px/s for 0.1 s takes the cat from 1000 to 1008.
        frame(cat, 100);
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePatrol::GetSingletonPtr()) << "after one update";
        EXPECT_EQ(cat.m_curAnim, CHercules::ANIM_WALK);
        EXPECT_TRUE(cat.IsFace2Right());
        EXPECT_EQ(cat.GetV().X, c.speed) << c.difficulty;
        EXPECT_NEAR(cat.m_pos.X, X + c.speed * 0.1f, 1e-3f) << c.difficulty;
    }
}

TEST_F(HerculesWalk, ItFallsWithItsGravityFromActivation)
{
    CHercules& cat = make();
    // Activated here and not through active(), which would clear the very acceleration under test.
    cat.Activate();
    EXPECT_EQ(cat.GetA(), vuz::core::vector2df(0.0f, 2000.0f));
    frame(cat, 100);
    EXPECT_GT(cat.m_pos.Y, Y);
}

// Two rules turn the cat: a horizontal speed strictly under 0.001 either way, or standing more
// than HERCULES_PATROL_RANGE (250) from the spawn point while facing outwards. Facing back inwards
// it keeps going, as at 300 px facing left; otherwise it would flip on each frame until it was
// inside again.
TEST_F(HerculesWalk, ItTurnsWhenStoppedOrPastEitherEndOfItsBeat)
{
    // Checked before the frame's move; the frames here take no time.
    const struct
    {
        const char* what;
        bool facingRight;
        float vx;
        float dx; // from the spawn point
        bool turns;
    } cases[] = {
        {"walking right inside", true, 80.0f, 0.0f, false},
        {"walking left inside", false, -80.0f, 0.0f, false},
        {"stopped", true, 0.0f, 0.0f, true},
        {"just under the stopped speed", true, 0.00099f, 0.0f, true},
        {"just under it going left", false, -0.00099f, 0.0f, true},
        {"at the stopped speed", true, 0.001f, 0.0f, false},
        {"at it going left", false, -0.001f, 0.0f, false},
        {"at the right end", true, 80.0f, 250.0f, false},
        {"past the right end", true, 80.0f, 250.5f, true},
        {"past the right end facing left", false, -80.0f, 300.0f, false},
        {"at the left end", false, -80.0f, -250.0f, false},
        {"past the left end", false, -80.0f, -250.5f, true},
        {"past the left end facing right", true, 80.0f, -300.0f, false},
    };
    for (const auto& c : cases) {
        CHercules& cat = walking();
        cat.SetFace2(c.facingRight);
        // The vertical 40 is there to show that a turn clears the fall and that a frame without a
        // turn leaves it alone.
        cat.SetV(c.vx, 40.0f);
        cat.SetPosition(X + c.dx, Y, 0.0f);
        frame(cat, 0);
        // The facing flips exactly when a turn is expected: facing right past the right end gives
        // true != true, so it must now face left.
        EXPECT_EQ(cat.IsFace2Right(), c.facingRight != c.turns) << c.what;
        const vuz::core::vector2df v =
            c.turns ? vuz::core::vector2df(c.facingRight ? -80.0f : 80.0f, 0.0f) : vuz::core::vector2df(c.vx, 40.0f);
        EXPECT_EQ(cat.GetV(), v) << c.what << (c.turns ? ": walking the other way, its fall stopped" : "");
    }
}

TEST_F(HerculesWalk, AWallStopsItAndItWalksBackOnTheNextFrame)
{
    CHercules& cat = walking();
    b2ContactPoint point{};
    b2Shape* wall = shapeOf();
    point.shape1 = wall;
    // The normal points away from the wall towards the cat, so 3 px of depth push it left.
    point.normal = b2Vec2(-1.0f, 0.0f);
    point.separation = -3.0f;
    cat.CheckCollision(wall, &point);
    EXPECT_EQ(cat.GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_TRUE(cat.IsFace2Right()) << "not before its next frame";
    // The contact only zeroes the speed. The patrol state then finds the cat stopped and turns it,
    // so walls need no turning rule of their own.
    frame(cat, 0);
    EXPECT_FALSE(cat.IsFace2Right());
    EXPECT_EQ(cat.GetV().X, -80.0f);
}

TEST_F(HerculesWalk, LevelGroundPushesItOutFloorsOnlyStopItsFall)
{
    TaggedActor other;
    // The push is the normal times the depth, with Y growing downwards. On a floor only its
    // vertical part counts: the steep floor would give (3, -4), but X stays 1000 and Y becomes
    // 496, with the walking speed kept. The steeper slope gets its whole push, (4, -2.5), and
    // loses both speeds. A vertical normal of -0.8 still makes a floor, -0.5 does not.
    const struct
    {
        const char* what;
        CActor* owner;
        float nx, ny, separation;
        vuz::core::vector2df pos, v;
    } cases[] = {
        // At (1000, 500) moving at (30, 40); separations are negative.
        {"a floor", nullptr, 0.0f, -1.0f, -4.0f, {1000.0f, 496.0f}, {30.0f, 0.0f}},
        {"a steep floor", nullptr, 0.6f, -0.8f, -5.0f, {1000.0f, 496.0f}, {30.0f, 0.0f}},
        {"a slope steeper than a floor", nullptr, 0.8f, -0.5f, -5.0f, {1004.0f, 497.5f}, {0.0f, 0.0f}},
        {"a wall", nullptr, -1.0f, 0.0f, -3.0f, {997.0f, 500.0f}, {0.0f, 0.0f}},
        {"a ceiling", nullptr, 0.0f, 1.0f, -2.0f, {1000.0f, 502.0f}, {0.0f, 0.0f}},
        {"another actor", &other, 0.0f, -1.0f, -4.0f, {1000.0f, 500.0f}, {30.0f, 40.0f}},
        {"no depth", nullptr, 0.0f, -1.0f, 0.0f, {1000.0f, 500.0f}, {30.0f, 40.0f}},
    };
    for (const auto& c : cases) {
        CHercules& cat = active();
        cat.SetV(30.0f, 40.0f);
        b2ContactPoint point{};
        b2Shape* shape = shapeOf(c.owner);
        point.shape1 = shape;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        cat.CheckCollision(shape, &point);
        EXPECT_NEAR(cat.m_pos.X, c.pos.X, 1e-3f) << c.what;
        EXPECT_NEAR(cat.m_pos.Y, c.pos.Y, 1e-3f) << c.what;
        EXPECT_EQ(cat.GetV(), c.v) << c.what;
    }
}

// The limit is 540 + 400 px sideways and 360 + 120 px up or down from the view's centre, measured
// to the near edge of the cat's box. Going right at +989 the left edge is at 939, still in play;
// at +990 it touches 940, which already counts as outside. Below, the box's top is 200 px above
// the position; above, its bottom is the position itself.
TEST_F(HerculesWalk, ItLeavesPlayOutsideTheViewWidenedByItsOwnMarginsAndOnlyThePlasmaAimsAtIt)
{
    // The view is 1080 x 720 about (X, Y); its box 100 x 200 above its position.
    const struct
    {
        float x, y;
        bool leaves;
    } cases[] = {
        {X + 540.0f + 400.0f + 49.0f, Y, false}, {X + 540.0f + 400.0f + 50.0f, Y, true},
        {X - 540.0f - 400.0f - 49.0f, Y, false}, {X - 540.0f - 400.0f - 50.0f, Y, true},
        {X, Y + 360.0f + 120.0f + 199.0f, false}, {X, Y + 360.0f + 120.0f + 200.0f, true},
        {X, Y - 360.0f - 120.0f + 1.0f, false},   {X, Y - 360.0f - 120.0f, true},
    };
    for (const auto& c : cases) {
        CHercules& cat = active();
        cat.SetPosition(c.x, c.y, 0.0f);
        EXPECT_EQ(cat.CheckInActivate(X, Y), c.leaves) << c.x << " " << c.y;
    }
    // A fresh cat at its spawn point, well inside the view, so that only m_bRemoved can make the
    // second answer true.
    CHercules& cat = active();
    EXPECT_FALSE(cat.CheckInActivate(X, Y));
    cat.m_bRemoved = true;
    EXPECT_TRUE(cat.CheckInActivate(X, Y)) << "removed";

    EXPECT_TRUE(cat.HasCollision());
    EXPECT_FALSE(cat.IsAutoAimingTarget(WORM_ATTACK_WHIP));
    EXPECT_FALSE(cat.IsAutoAimingTarget(WORM_ATTACK_SHOOT));
    EXPECT_TRUE(cat.IsAutoAimingTarget(WORM_ATTACK_PLASMA));
    EXPECT_EQ(cat.m_autoAimMask & 7, 7) << "every weapon can hit it";
}

} // namespace
} // namespace test
