/*
 * Checks a platform disk that rides a two-point line, from being stood on to moving, turning and
 * leaving play. The fixture loads the sprite, sets the spawn point and lays the line; start() then
 * sets mode and speed, builds the box and activates the disk, which locks it to the line. From
 * there a test moves a hero about or sets the disk going itself, steps frames and reads the moving
 * flag, the speed and the position. The disk is taken out of play before start() is called on it
 * again.
 */
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/Physics.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace disk_platform_test {

const char* const DISK_SPRITE = "data/2d/lv_elect/elect_disk.bsprite";
// The disk's box: 120 x 40 about its position.
const vuz::core::rect<int> DISK_BOX(-60, -20, 60, 20);

// A disk at (X, Y) on a flat line from X - 100 to X + 200, its sprite loaded
// by hand: no record gives it one.
class DiskPlatform : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        writeClassSprite(DISK_SPRITE, test::framesSprite("disk.bmp", 1, DISK_BOX, {{0, 0}}));
        Line2DInfo* line = Level.Lines.CreateLine(4);
        Level.Lines.AddPoint(static_cast<float>(X - 100), static_cast<float>(Y), 0, line);
        Level.Lines.AddPoint(static_cast<float>(X + 200), static_cast<float>(Y), 1, line);
        Level.Lines.AddLine(line);
        Disk.reset(new CSoftwareDiskPlatform());
        ASSERT_TRUE(Disk->TryLoad(DISK_SPRITE, true));
        Disk->m_spawnPos = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
    }

    void TearDown() override
    {
        // The disk leaves play and is freed while the level still stands; the base TearDown has to
        // come last.
        if (Disk->m_bActive)
            Disk->InActivate();
        Disk.reset();
        ElectTest::TearDown();
    }

    // The speed goes into both fields because the disk sets one against the other: m_fStartSpeed
    // keeps the way it first headed, while m_fSpeed changes sign at a turn. Fields and box are set
    // before Activate.
    void start(unsigned mode, float speed)
    {
        Disk->m_nMode = mode;
        Disk->m_fSpeed = speed;
        Disk->m_fStartSpeed = speed;
        Disk->InitActorColBox();
        Disk->Activate();
        ASSERT_TRUE(Level.Lines.IsActorLocked(Disk.get()));
    }

    // A hero standing on the disk's top, or `up` px above it.
    void standOn(test::MechanismHero& h, int up = 0)
    {
        // The box reaches 20 px above the disk's position and y grows downwards, so the top is at
        // Y - 20.
        test::LevelHeroes::Move(h, Disk->m_pos.X, Disk->m_pos.Y - 20.0f - static_cast<float>(up));
    }

    std::unique_ptr<CSoftwareDiskPlatform> Disk;
};

TEST_F(DiskPlatform, NoRecordLoadsIt)
{
    CSoftwareDiskPlatform disk;
    EXPECT_FALSE(disk.Init(record(CSoftwareDiskPlatform::CLASS_ID, X, Y).data()));
    EXPECT_EQ(disk.GetType(), TQ_MESSAGE_TAG_SOFTWARE_DISK_PLATFORM);
    EXPECT_EQ(disk.m_autoAimMask, 0);
    EXPECT_EQ(disk.m_nMode, 0u);
    EXPECT_EQ(disk.m_fSpeed, 0.0f);
}

TEST_F(DiskPlatform, AHeroCountsAsStandingOnlyOnItsTopAndNotRising)
{
    start(CSoftwareDiskPlatform::MODE_RETURN, 100.0f);
    test::MechanismHero& h = hero(0.0f, 0.0f);
    // Offsets are from the disk's middle. Sideways the limit is half the width, 59 in and 60 out.
    // Above the top there is a slack of less than 20 px, so -39 counts and -40 does not. A
    // negative vy is upwards, and even -1 rules the hero out.
    const struct
    {
        const char* what;
        float dx, dy, vy;
        bool stands;
    } cases[] = {
        {"on its top", 0.0f, -20.0f, 0.0f, true},
        {"falling onto it", 0.0f, -20.0f, 300.0f, true},
        {"rising through it", 0.0f, -20.0f, -1.0f, false},
        {"20 px above it", 0.0f, -40.0f, 0.0f, false},
        {"19 px above it", 0.0f, -39.0f, 0.0f, true},
        {"near its right end", 59.0f, -20.0f, 0.0f, true},
        {"half a disk aside", 60.0f, -20.0f, 0.0f, false},
        {"beside it", 200.0f, -20.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        test::LevelHeroes::Move(h, Disk->m_pos.X + c.dx, Disk->m_pos.Y + c.dy);
        h.m_v.Y = c.vy;
        EXPECT_EQ(Disk->IsCollisionWithWorm(&h), c.stands) << c.what;
    }
}

TEST_F(DiskPlatform, StandingTimeMustRunUnbrokenToStartIt)
{
    const struct
    {
        unsigned mode;
        unsigned needed;
    } modes[] = {{CSoftwareDiskPlatform::MODE_RETURN, 400}, {CSoftwareDiskPlatform::MODE_JUMP_BACK, 200}};
    for (const auto& m : modes) {
        // hero() adds a new hero for each mode, so the last one is first taken out of these three
        // lists.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        if (Disk->m_bActive)
            Disk->InActivate();
        Disk->m_nStandTime = 0;
        start(m.mode, 100.0f);
        test::MechanismHero& h = hero(0.0f, 0.0f);
        standOn(h);
        // With 400 needed, frames of 379 and 20 ms add up to 399 and the disk still rests. One
        // frame in the air sets the count to 0, so the next 399 are again 1 ms short and the final
        // 1 ms frame starts it.
        levelFrame(*Disk, m.needed - 21);
        levelFrame(*Disk, 20);
        EXPECT_EQ(Disk->m_nStandTime, static_cast<int>(m.needed) - 1);
        EXPECT_FALSE(Disk->m_bMoving) << m.mode << ": 1 ms short";
        standOn(h, 100);
        levelFrame(*Disk, 20);
        EXPECT_EQ(Disk->m_nStandTime, 0) << "a jump starts the count again";
        standOn(h);
        levelFrame(*Disk, m.needed - 1);
        EXPECT_FALSE(Disk->m_bMoving) << m.mode << ": from 0 again";
        levelFrame(*Disk, 1);
        EXPECT_TRUE(Disk->m_bMoving) << m.mode;
    }
}

TEST_F(DiskPlatform, EachModeRidesAndEndsItsWayAsItsOwn)
{
    // Mode 1 goes to the line's end and back to the start end, where it
    // stops; mode 2 is put back on its spawn point at the end; mode 0 goes
    // back and forth for good.
    const struct
    {
        unsigned mode;
        float furthest;
        bool stopsAtSpawn;
    } cases[] = {{CSoftwareDiskPlatform::MODE_RETURN, 200.0f, false},
                 {CSoftwareDiskPlatform::MODE_JUMP_BACK, 200.0f, true},
                 {CSoftwareDiskPlatform::MODE_SHUTTLE, 200.0f, false}};
    for (const auto& c : cases) {
        if (Disk->m_bActive)
            Disk->InActivate();
        // 1000 px/s is 20 px in a 20 ms frame: 10 frames from the spawn point to the right end, 15
        // for the whole 300 px line.
        start(c.mode, 1000.0f);
        if (c.mode == CSoftwareDiskPlatform::MODE_SHUTTLE)
            Disk->ActivateByTrigger();
        else
            Disk->m_bMoving = true;
        float furthest = 0.0f;
        float nearest = 0.0f;
        int turns = 0;
        float lastSpeed = Disk->m_fSpeed;
        int frames = 0;
        // A shuttle does not stop, so for it the 200 frames are the end: 4000 px, the first 200 to
        // the right end and then about 12 more lengths of 300.
        for (; frames < 200 && Disk->m_bMoving; ++frames) {
            levelFrame(*Disk);
            furthest = std::max(furthest, Disk->m_pos.X - static_cast<float>(X));
            nearest = std::min(nearest, Disk->m_pos.X - static_cast<float>(X));
            // A turn is a change of sign in the speed. Mode 1 makes two, one at the far end and
            // one at the start end, where its start speed is restored. Mode 2 makes none, as it is
            // put back without riding.
            turns += (Disk->m_fSpeed > 0.0f) != (lastSpeed > 0.0f) ? 1 : 0;
            lastSpeed = Disk->m_fSpeed;
        }
        EXPECT_NEAR(furthest, c.furthest, 1.0f) << c.mode;
        if (c.mode == CSoftwareDiskPlatform::MODE_SHUTTLE) {
            EXPECT_TRUE(Disk->m_bMoving);
            EXPECT_GE(turns, 4) << "back and forth";
            EXPECT_NEAR(nearest, -100.0f, 1.0f);
            EXPECT_FALSE(Disk->CheckInActivate(-10000.0f, -10000.0f)) << "mode 0 never leaves play";
        } else if (c.stopsAtSpawn) {
            EXPECT_FALSE(Disk->m_bMoving);
            EXPECT_EQ(Disk->m_pos.X, static_cast<float>(X));
            EXPECT_EQ(turns, 0);
        } else {
            EXPECT_FALSE(Disk->m_bMoving);
            EXPECT_NEAR(Disk->m_pos.X, static_cast<float>(X - 100), 1.0f) << "stopped at the start end";
            EXPECT_EQ(Disk->m_fSpeed, Disk->m_fStartSpeed);
            EXPECT_EQ(turns, 2);
        }
    }
}

TEST_F(DiskPlatform, AModeZeroDiskWaitsForItsTriggerAndMovesTheHeroByItsStep)
{
    start(CSoftwareDiskPlatform::MODE_SHUTTLE, 500.0f);
    test::MechanismHero& h = hero(0.0f, 0.0f);
    standOn(h);
    // 50 frames of 20 ms are 1000 ms, well past the 400 ms of standing that start mode 1.
    for (int i = 0; i < 50; ++i)
        levelFrame(*Disk);
    EXPECT_FALSE(Disk->m_bMoving) << "standing does not start mode 0";
    EXPECT_EQ(Disk->GetFrameMovement(), vuz::core::vector2df(0.0f, 0.0f));
    Disk->ActivateByTrigger();
    levelFrame(*Disk);
    EXPECT_EQ(Disk->GetFrameMovement(), vuz::core::vector2df(10.0f, 0.0f)) << "500 px/s for 20 ms";
    EXPECT_EQ(Disk->m_pos.X, static_cast<float>(X + 10));
    const IMovingPlatform* platform = Disk.get();
    EXPECT_EQ(platform->GetFrameMovement().X, 10.0f);
}

// Out of the camera's reach it leaves play only at rest in its start
// direction, and never in mode 0.
TEST_F(DiskPlatform, ItLeavesPlayOnlyAtRestHeadingItsStartWay)
{
    const float far = static_cast<float>(X + 5000);
    // A step of 0.09 px still counts as rest and 0.2 does not. A speed of -100 against a start
    // speed of 100 is a disk on its way back, which stays in play even with no step.
    const struct
    {
        unsigned mode;
        float speed;
        float stepX;
        bool leaves;
    } cases[] = {
        {CSoftwareDiskPlatform::MODE_RETURN, 100.0f, 0.0f, true},
        {CSoftwareDiskPlatform::MODE_JUMP_BACK, 100.0f, 0.0f, true},
        {CSoftwareDiskPlatform::MODE_RETURN, -100.0f, 0.0f, false},
        {CSoftwareDiskPlatform::MODE_RETURN, 100.0f, 0.2f, false},
        {CSoftwareDiskPlatform::MODE_RETURN, 100.0f, 0.09f, true},
        {CSoftwareDiskPlatform::MODE_SHUTTLE, 100.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        if (Disk->m_bActive)
            Disk->InActivate();
        start(c.mode, 100.0f);
        Disk->m_fSpeed = c.speed;
        Disk->m_step = vuz::core::vector2df(c.stepX, 0.0f);
        EXPECT_EQ(Disk->CheckInActivate(far, static_cast<float>(Y)), c.leaves)
            << c.mode << " " << c.speed << " " << c.stepX;
        EXPECT_FALSE(Disk->CheckInActivate(static_cast<float>(X), static_cast<float>(Y))) << "in view it stays";
    }
}

TEST_F(DiskPlatform, ItsBodyIsANarrowingLowerHalfAndAStripAboveTheMiddle)
{
    // An empty box and no gravity are enough, as the world is not stepped; it only has to make the
    // shapes.
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    Disk->InitActorColBox();
    Disk->CreatePhysics(&world);
    ASSERT_NE(Disk->m_body, nullptr);
    // w = 120, M = 0, w / 3 = 40.
    const std::set<test::Corners> expected = {
        test::sorted({{-60.0f, 0.0f}, {60.0f, 0.0f}, {20.0f, 20.0f}, {-20.0f, 20.0f}}),
        test::sorted({{-60.0f, -20.0f}, {60.0f, -20.0f}, {60.0f, -1.0f}, {-60.0f, -1.0f}})};
    // Kept as sets, so the order in which Box2D lists the shapes does not matter. The strip ends
    // at -1 and the lower half starts at 0, which leaves 1 px between them.
    std::set<test::Corners> got;
    std::set<int> categories;
    for (b2Shape* s = Disk->m_body->GetShapeList(); s; s = s->GetNext()) {
        got.insert(test::cornersOf(s));
        categories.insert(s->GetFilterData().categoryBits);
        EXPECT_TRUE(s->IsSensor());
        const ShapeProperties* p = static_cast<const ShapeProperties*>(s->GetUserData());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_owner, Disk.get());
        EXPECT_EQ(p->m_direction, 0);
        EXPECT_EQ(p->m_damage, 0);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(categories, (std::set<int>{1, PHY_BOX_TYPE_GROUND}));
    // The world is a local and the disk outlives it, so the body has to go while the world still
    // exists.
    Disk->DestroyPhysics(&world);
}

} // namespace disk_platform_test
