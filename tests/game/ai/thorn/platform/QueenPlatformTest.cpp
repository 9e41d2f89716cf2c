// The circling platforms: the track they follow from their record, the
// direction they turn, their activation that keeps their phase wherever the
// camera is, which of them wait out of play, and their ground shape.

#include "ai/framework/Physics.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/platform/CQueenPlatformStateCircle.h"
#include "ai/thorn/platform/CQueenPlatformStateInit.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const int CENTRE_X = 1000;
const int CENTRE_Y = 500;
// The platform's body, 120 x 40 about its position.
const contentgen::SpriteRect PLATFORM_BODY{-60, -20, 60, 20};
const unsigned PLATFORM_FRAME_MS = 20;

// The shared path of these tests: make() fills a record, runs Init and LoadRes on a new platform
// and keeps it in the fixture, then a test either calls its methods directly or drives it through
// frame(). The camera is only the pair of coordinates handed to frame(), so moving it needs no
// camera object.
class QueenPlatform : public test::MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite("data/2d/lv_thron/queen.bsprite", test::boxSprite("queen.bmp", 128, 128, PLATFORM_BODY, 1));
        writeClassSprite("data/2d/lv_elect/elect_disk.bsprite",
                         test::boxSprite("disk.bmp", 128, 128, PLATFORM_BODY, 1));
        // The level's centre is the same point that make() writes into each record, so positions,
        // radii and distance() are all measured from one place.
        level.Centre = vuz::core::vector2df(static_cast<float>(CENTRE_X), static_cast<float>(CENTRE_Y));
        step(PLATFORM_FRAME_MS);
    }

    void TearDown() override
    {
        // The platforms go before the base fixture is torn down. Left alone, they would be
        // destroyed only with the fixture object, after MechanismTest::TearDown had run.
        platforms.clear();
        MechanismTest::TearDown();
    }

    // A platform at (x, y) circling the centre at v px/s pulled by a px/s^2.
    CQueenPlatform& make(int classId, int x, int y, bool clockwise, int v, int a)
    {
        std::vector<short> fields = record(classId, x, y);
        fields[CQueenPlatform::RECORD_CENTER_X] = CENTRE_X;
        fields[CQueenPlatform::RECORD_CENTER_Y] = CENTRE_Y;
        // Record fields are shorts, so speeds and accelerations given here have to fit in 16 bits.
        fields[CQueenPlatform::RECORD_VELOCITY] = static_cast<short>(v);
        fields[CQueenPlatform::RECORD_ACCELERATION] = static_cast<short>(a);
        fields[CQueenPlatform::RECORD_CLOCKWISE] = clockwise ? 1 : 0;
        // Each platform lives on the heap behind its own pointer, so the references returned here
        // stay valid when the vector grows. A test that makes two platforms and uses both relies
        // on that.
        platforms.emplace_back(new CQueenPlatform());
        EXPECT_TRUE(platforms.back()->Init(fields.data()));
        EXPECT_TRUE(platforms.back()->LoadRes());
        return *platforms.back();
    }

    // The level's passes of one frame around the camera centre.
    static void frame(CQueenPlatform& platform, float cx, float cy)
    {
        // The order matters: activation, update, deactivation. A platform that is far away but
        // allowed to activate is switched on, moved and switched off again within a single call,
        // so it advances although it is inactive before and after.
        if (platform.CheckActivate(cx, cy))
            platform.Activate();
        // The flag is read after the activation pass, so a platform activated in this frame also
        // gets its first update in it.
        if (platform.m_bActive)
            platform.Update();
        if (platform.CheckInActivate(cx, cy) && platform.m_bActive)
            platform.InActivate();
    }

    static float distance(const CQueenPlatform& p)
    {
        return std::hypot(p.m_pos.X - CENTRE_X, p.m_pos.Y - CENTRE_Y);
    }

    test::FakeLevel level;
    std::vector<std::unique_ptr<CQueenPlatform>> platforms;
};

TEST_F(QueenPlatform, ItsDirectionOnTheCircleFollowsItsSense)
{
    struct Case
    {
        bool clockwise;
        // Y grows downwards, so (0, -100) is the top of the circle and a negative vy is upward
        // motion.
        int dx, dy;    // spawn point from the centre, radius 100
        float vx, vy;  // at 200 px/s
    };
    // The velocity is the offset turned by a quarter and scaled by 200 / 100. Counter-clockwise,
    // (dx, dy) gives (2 * dy, -2 * dx): (100, 0) becomes (0, -200) and (0, -100) becomes (-200,
    // 0). Clockwise flips both signs.
    const Case cases[] = {
        {false, 100, 0, 0.0f, -200.0f}, // counter-clockwise, right of the centre: up
        {true, 100, 0, 0.0f, 200.0f},   // clockwise: down
        {false, 0, -100, -200.0f, 0.0f}, // counter-clockwise on top: left
        {true, 0, -100, 200.0f, 0.0f},
        {false, -100, 0, 0.0f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clockwise << " " << c.dx << "," << c.dy);
        // 200 * 200 / 100 is 400, so the record's acceleration is just what holds this speed on
        // this radius.
        CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + c.dx, CENTRE_Y + c.dy, c.clockwise, 200, 400);
        EXPECT_FLOAT_EQ(p.m_radius, 100.0f);
        p.Activate();
        EXPECT_FLOAT_EQ(p.m_v.X, c.vx);
        EXPECT_FLOAT_EQ(p.m_v.Y, c.vy);
        // Pulled towards the centre by the record's 400 px/s^2.
        EXPECT_FLOAT_EQ(p.m_a.X, -4.0f * c.dx);
        // 400 px/s^2 spread over a radius of 100 is 4 per pixel of offset, and the minus sign
        // points it at the centre.
        EXPECT_FLOAT_EQ(p.m_a.Y, -4.0f * c.dy);
        p.Update();
        EXPECT_EQ(p.GetCurrentState(), CQueenPlatformStateCircle::GetSingletonPtr());
        EXPECT_EQ(p.m_curAnim, CQueenPlatform::ANIM_CIRCLE);
        // A dot product of the displacement and the expected velocity: above zero means the step
        // went forward along the heading. The exact position is left open because the inward pull
        // bends the step as well.
        EXPECT_GT((p.m_pos.X - (CENTRE_X + c.dx)) * c.vx + (p.m_pos.Y - (CENTRE_Y + c.dy)) * c.vy, 0.0f)
            << "it moved the way it heads";
    }
}

TEST_F(QueenPlatform, WithAEqualToVSquaredOverRItGoesRoundOnItsCircle)
{
    // 300 px/s on a radius of 150: a full turn in pi seconds.
    CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + 150, CENTRE_Y, false, 300, 600);
    // The names go by value, not by looks: lowest is the smallest y, the top of the circle on
    // screen. The starting values lie far outside the track, so the first frame replaces all
    // three.
    float lowest = 1e9f, highest = -1e9f, leftmost = 1e9f;
    // 160 frames of 20 ms are 3.2 s, slightly more than the 3.14 s of a full turn, so each extreme
    // is passed. The rightmost point needs no tracking since the platform starts there.
    for (int i = 0; i < 160; ++i) {
        frame(p, CENTRE_X, CENTRE_Y);
        EXPECT_NEAR(distance(p), 150.0f, 1.0f) << "frame " << i;
        lowest = std::min(lowest, p.m_pos.Y);
        highest = std::max(highest, p.m_pos.Y);
        leftmost = std::min(leftmost, p.m_pos.X);
    }
    // At 6 px a frame, some sample falls within about 3 px of arc from each extreme, which on this
    // radius costs far less than a pixel in height.
    EXPECT_NEAR(lowest, CENTRE_Y - 150.0f, 3.0f);
    EXPECT_NEAR(highest, CENTRE_Y + 150.0f, 3.0f);
    EXPECT_NEAR(leftmost, CENTRE_X - 150.0f, 3.0f);
}

TEST_F(QueenPlatform, OneDriftedOutsideIsPulledBackOntoTheCircleOneInsideIsNot)
{
    CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + 100, CENTRE_Y, false, 0, 200);
    // 200 px out along (3, 4): back to 100 px out the same way.
    p.SetPosition(CENTRE_X + 120, CENTRE_Y + 160, 0.0f);
    // The track is computed directly, without activation or update, so only the correction itself
    // shows and no movement is mixed in.
    p.ComputeTrack();
    EXPECT_NEAR(p.m_pos.X, CENTRE_X + 60.0f, 1e-3f);
    EXPECT_NEAR(p.m_pos.Y, CENTRE_Y + 80.0f, 1e-3f);
    // Without speed along the circle it is only pulled inwards.
    EXPECT_FLOAT_EQ(p.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(p.m_v.Y, 0.0f);
    // The record's 200 px/s^2 along the inward direction (-0.6, -0.8) gives (-120, -160).
    EXPECT_NEAR(p.m_a.X, -120.0f, 1e-3f);
    EXPECT_NEAR(p.m_a.Y, -160.0f, 1e-3f);

    // Inside the circle the position is left alone and the pull shrinks with the distance: 200 *
    // 30 / 100 is 60, not the full 200.
    p.SetPosition(CENTRE_X + 30, CENTRE_Y, 0.0f);
    p.ComputeTrack();
    EXPECT_FLOAT_EQ(p.m_pos.X, CENTRE_X + 30.0f);
    EXPECT_FLOAT_EQ(p.m_a.X, -60.0f);
}

TEST_F(QueenPlatform, OneSpawnedOnItsCentreStaysStill)
{
    // With a radius of zero there is no direction to head in or be pulled along. Speed and
    // acceleration must come out as plain zeros; a NaN from a division by the radius would fail
    // the comparisons below, as it equals nothing.
    CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X, CENTRE_Y, true, 200, 400);
    EXPECT_FLOAT_EQ(p.m_radius, 0.0f);
    for (int i = 0; i < 5; ++i)
        frame(p, CENTRE_X, CENTRE_Y);
    ASSERT_TRUE(p.m_bActive);
    EXPECT_FLOAT_EQ(p.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(p.m_v.Y, 0.0f);
    EXPECT_FLOAT_EQ(p.m_a.X, 0.0f);
    EXPECT_FLOAT_EQ(p.m_a.Y, 0.0f);
    EXPECT_FLOAT_EQ(p.m_pos.X, static_cast<float>(CENTRE_X));
    EXPECT_FLOAT_EQ(p.m_pos.Y, static_cast<float>(CENTRE_Y));
}

TEST_F(QueenPlatform, TheQueensWaitOutOfPlayTheDiskIsInPlayAndAResetKeepsThat)
{
    // Both platforms get the same geometry and speed, so the class id alone accounts for the
    // difference in m_bRemoved.
    CQueenPlatform& queens = make(CQueenPlatform::CLASS_ID_QUEEN, CENTRE_X + 100, CENTRE_Y, false, 100, 100);
    CQueenPlatform& disk = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + 100, CENTRE_Y, false, 100, 100);
    EXPECT_TRUE(queens.m_bRemoved);
    EXPECT_FALSE(disk.m_bRemoved);
    EXPECT_EQ(queens.GetMaxHP(), 1);
    EXPECT_EQ(queens.GetHP(), 1);
    EXPECT_FALSE(queens.IsAutoAimingTarget(0));
    EXPECT_FALSE(queens.IsAutoAimingTarget(1));
    for (int i = 0; i < 3; ++i) {
        frame(queens, CENTRE_X, CENTRE_Y);
        frame(disk, CENTRE_X, CENTRE_Y);
    }
    EXPECT_FALSE(queens.m_bActive) << "never activated before the maggot dies";
    EXPECT_FLOAT_EQ(queens.m_pos.X, CENTRE_X + 100.0f);
    EXPECT_TRUE(disk.m_bActive);

    queens.Reset();
    disk.SetHP(0);
    disk.Reset();
    EXPECT_TRUE(queens.m_bRemoved);
    EXPECT_FALSE(disk.m_bRemoved);
    EXPECT_EQ(disk.GetHP(), 0) << "a reset leaves the HP";

    // The maggot's death puts the queen's platforms in play.
    queens.m_bRemoved = false;
    // With the flag cleared, the same call that left the platform untouched three times now
    // activates it.
    frame(queens, CENTRE_X, CENTRE_Y);
    EXPECT_TRUE(queens.m_bActive);
    // The reset keeps the flag as it stands now. It does not go back to the waiting state that
    // Init gave this class, so platforms once put in play stay in play.
    queens.Reset();
    EXPECT_FALSE(queens.m_bRemoved);
}

TEST_F(QueenPlatform, OnceActivatedItCirclesOnFarFromTheCameraAndKeepsItsPhase)
{
    CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + 100, CENTRE_Y, false, 200, 400);
    EXPECT_FALSE(p.CheckActivate(CENTRE_X + 5000.0f, CENTRE_Y)) << "not before it was near once";
    frame(p, CENTRE_X, CENTRE_Y);
    frame(p, CENTRE_X, CENTRE_Y);
    ASSERT_TRUE(p.m_bActive);
    const float before = p.m_pos.Y;
    // Counter-clockwise from the right-hand side means upwards, hence a y below the centre's.
    EXPECT_LT(before, CENTRE_Y + 0.0f);

    // The camera far away: activated, updated and deactivated every frame.
    for (int i = 0; i < 10; ++i) {
        frame(p, CENTRE_X + 5000.0f, CENTRE_Y);
        EXPECT_FALSE(p.m_bActive);
        EXPECT_TRUE(p.m_visible);
        EXPECT_TRUE(p.m_playing);
    }
    EXPECT_TRUE(p.m_bInactivatedOnce);
    // Ten frames at 200 px/s are 40 px along the arc, most of it upwards this close to the
    // starting side, so 20 px is a cautious bound. A platform frozen while away would not have
    // moved at all.
    EXPECT_LT(p.m_pos.Y, before - 20.0f) << "it went on up its circle";
    EXPECT_NEAR(distance(p), 100.0f, 1.0f);

    // Hidden by the queen's death, it shows again once it leaves the view.
    frame(p, CENTRE_X, CENTRE_Y);
    p.m_visible = false;
    frame(p, CENTRE_X, CENTRE_Y);
    EXPECT_FALSE(p.m_visible) << "near the camera it stays hidden";
    frame(p, CENTRE_X + 5000.0f, CENTRE_Y);
    EXPECT_TRUE(p.m_visible);
}

TEST_F(QueenPlatform, ItsBodyIsATrapezoidForTheDiskAndAWideFlatBoxForTheQueens)
{
    struct Case
    {
        int classId;
        // The disk's lower edge is a third of the 120 px width, 40, centred as -20..20. For the
        // queen's platform 38 / 4 is a whole-number 9, which puts the bottom at 25 - 9 = 16.
        test::Corners corners;
    };
    // Box (-60, -20, 60, 20). Disk: middle 0, a third 40. Queen's: moved
    // down 5 to -15..25, top -15 + 40 / 20, bottom 25 - 38 / 4, 12 wider.
    const Case cases[] = {
        {CQueenPlatform::CLASS_ID_DISK, {{-60, 0}, {60, 0}, {20, 20}, {-20, 20}}},
        {CQueenPlatform::CLASS_ID_QUEEN, {{-72, -13}, {72, -13}, {72, 16}, {-72, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        CQueenPlatform& p = make(c.classId, CENTRE_X + 100, CENTRE_Y, false, 100, 100);
        // The queen's platform starts out removed. Clearing the flag lets one sequence serve both
        // classes.
        p.m_bRemoved = false;
        p.Activate();
        b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
        p.CreatePhysics(&world);
        ASSERT_NE(p.m_shape, nullptr);
        // Both sides are sorted, so the order in which the shape lists its vertices does not
        // matter.
        EXPECT_EQ(test::cornersOf(p.m_shape), test::sorted(c.corners));
        EXPECT_TRUE(p.m_shape->IsSensor());
        EXPECT_EQ(p.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_MOVING);
        // The user data is an untyped pointer, so this cast holds only while the shape carries a
        // ShapeProperties. The body, checked below, carries the platform itself.
        const ShapeProperties* properties = static_cast<const ShapeProperties*>(p.m_shape->GetUserData());
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->m_owner, &p);
        EXPECT_EQ(p.m_body->GetUserData(), &p);
        // The world is local to this iteration while the platform lives until TearDown, so the
        // body has to be given up here or m_body would point into a destroyed world.
        p.DestroyPhysics(&world);
        EXPECT_EQ(p.m_body, nullptr);
    }
}

TEST_F(QueenPlatform, ItsMirroringFollowsItsFacing)
{
    CQueenPlatform& p = make(CQueenPlatform::CLASS_ID_DISK, CENTRE_X + 100, CENTRE_Y, false, 100, 100);
    p.Activate();
    EXPECT_TRUE(p.IsFace2Right());
    EXPECT_EQ(p.m_drawFlags, 1);
    // Activate alone leaves the platform in its Init state. It takes an Update to reach Circle, as
    // the direction test above shows.
    EXPECT_EQ(p.GetCurrentState(), CQueenPlatformStateInit::GetSingletonPtr());
}

} // namespace
