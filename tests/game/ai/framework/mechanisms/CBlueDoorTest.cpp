// The door: a solid box owned by nobody until a boss trigger opens it, then
// a fall of 500 px and out of play for good.

#include "ai/framework/mechanisms/CBlueDoor.h"

#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/CBlueDoorInit.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

const float DOOR_X = 2000.0f;
const float DOOR_Y = 600.0f;
// At 2000 px/s^2 one frame of 20 ms adds 2000 * 20 / 1000 = 40 px/s, the speed the fall test
// expects.
const unsigned DOOR_FRAME_MS = 20;
// The door's frame: 60 x 200 standing on its anchor.
const rect<int> DOOR_BOX(-30, -200, 30, 0);

// Holds one door and the world its body lives in. The world is declared before the door, so it is
// destroyed after it.
class BlueDoor : public test::TrackTest
{
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        write("data/2d/lv_underwater/bluedoor.bsprite",
              test::spriteBytes(test::boxAnimationsSprite("door.bmp", 1, DOOR_BOX)));
        writePicture("data/2d/lv_underwater/door.bmp", 64, 64);
        // The door covers y 400 to 600, so a centre 100 px above its anchor is the middle of the
        // box.
        Level.Centre = vector2df(DOOR_X, DOOR_Y - 100.0f);
    }

    void TearDown() override
    {
        // The body and the sprite are given up before the base fixture takes down what its SetUp
        // made.
        door.DestroyPhysics(&world);
        door.m_pSprite.reset();
        TrackTest::TearDown();
    }

    // Loaded and brought into play as the level does it.
    void place(short direction)
    {
        test::Record record = test::makeRecord(67, 3, static_cast<short>(DOOR_X), static_cast<short>(DOOR_Y));
        record[CActor::RECORD_DOOR_DIRECTION] = direction;
        ASSERT_TRUE(door.Init(record.data()));
        activate();
    }

    // Kept apart from place() so that a door put out of play can come back without a second Init,
    // which would set its state afresh and hide what it kept.
    void activate()
    {
        door.InitActorColBox();
        door.Activate();
        door.CreatePhysics(&world);
    }

    void update()
    {
        frame(DOOR_FRAME_MS);
        door.Update();
    }

    b2World world{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    CBlueDoor door;
};

TEST_F(BlueDoor, TheClosedDoorIsASolidBoxOfItsFrameThatOnlyItsDirectionsPass)
{
    // Value 1 gives mask 3 (bits 0 and 1); 0, -1 and 2 share mask 24 (bits 3 and 4), so 1 is the
    // special value among those tried.
    const struct
    {
        short direction;
        int mask;
    } cases[] = {{1, 3}, {0, 24}, {-1, 24}, {2, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DOOR_DIRECTION " << c.direction);
        place(c.direction);
        ASSERT_NE(door.m_shape, nullptr);
        const ShapeProperties* properties = static_cast<ShapeProperties*>(door.m_shape->GetUserData());
        ASSERT_EQ(properties, &door.m_shapeProperties);
        EXPECT_EQ(properties->m_owner, nullptr) << "ground to everyone";
        EXPECT_EQ(properties->m_direction, c.mask);
        EXPECT_EQ(properties->m_damage, 0);
        // The next round's place() builds a new body for the same door, so this one has to go
        // first.
        door.DestroyPhysics(&world);
        EXPECT_EQ(door.m_body, nullptr);
    }

    EXPECT_EQ(door.GetCurrentState(), CBlueDoorInit::GetSingletonPtr());
    EXPECT_EQ(door.m_curAnim, 0);
    EXPECT_EQ(door.GetHP(), 1);
    // The loop ended with the body destroyed; the shape checks below need a new one.
    door.CreatePhysics(&world);
    EXPECT_EQ(door.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_SOLID);
    EXPECT_EQ(door.m_shape->GetFilterData().maskBits, 0xFFFF);
    EXPECT_TRUE(door.m_shape->IsSensor());
    ASSERT_EQ(door.m_shape->GetType(), b2compat::e_polygonShape);
    const b2PolygonShape* box = static_cast<b2PolygonShape*>(door.m_shape);
    EXPECT_TRUE(test::sameCorners(test::cornersOf(*box), {{-30, -200}, {30, -200}, {30, 0}, {-30, 0}}));
    EXPECT_EQ(door.m_body->GetPosition().x, DOOR_X);
    EXPECT_EQ(door.m_body->GetPosition().y, DOOR_Y);
    EXPECT_EQ(door.m_body->GetUserData(), static_cast<void*>(&door));
    for (int weapon = 0; weapon < 3; ++weapon)
        EXPECT_FALSE(door.IsAutoAimingTarget(weapon));
}

TEST_F(BlueDoor, AnOpenedDoorFallsOutOfViewAndIsGoneOnceMoreThan500PxBelowItsStart)
{
    place(1);
    update();
    EXPECT_EQ(door.GetA(), vector2df(0.0f, 0.0f)) << "closed, it stands";
    EXPECT_FLOAT_EQ(door.m_pos.Y, DOOR_Y);

    door.ActivateByTrigger();
    // Far from the camera it goes on falling.
    Level.Centre = vector2df(DOOR_X, DOOR_Y - 5000.0f);
    // The bound of 200 frames makes a door that is never removed fail at the assertion after the
    // loop instead of hanging the test.
    int frames = 0;
    while (!door.m_bRemoved && frames < 200) {
        EXPECT_FALSE(door.CheckInActivate(Level.Centre.X, Level.Centre.Y)) << "never deactivated while falling";
        EXPECT_LE(door.m_pos.Y - DOOR_Y, 500.0f) << "removed at the first update past 500 px";
        update();
        ++frames;
        // Two updates give one frame's worth of speed, 40 px/s: one of them adds none.
        if (frames == 2) {
            EXPECT_FLOAT_EQ(door.GetV().Y, 2000.0f * DOOR_FRAME_MS / 1000.0f) << "one frame of 2000 px/s^2";
        }
    }
    ASSERT_TRUE(door.m_bRemoved);
    EXPECT_GT(door.m_pos.Y - DOOR_Y, 500.0f);
    // sqrt(0.5) is about 0.707 s, or 35.4 frames of 20 ms; the rest of the 37 goes to the update
    // that adds no speed, whole-frame rounding and the update that removes the door.
    EXPECT_EQ(frames, 37) << "sqrt(2 * 500 / 2000) s, then the update that sees it";
    EXPECT_EQ(door.GetHP(), 0);
    EXPECT_TRUE(door.IsDead());
    EXPECT_EQ(door.GetA(), vector2df(0.0f, 0.0f));
    EXPECT_TRUE(Level.Scores.empty()) << "no one scores a door";

    EXPECT_TRUE(door.CheckInActivate(DOOR_X, DOOR_Y));
    door.InActivate();
    // The camera leaves and returns twice. The same move away and back revives a closed door in
    // the next test, so here it shows that removal outlasts it.
    for (float cy : {DOOR_Y - 5000.0f, DOOR_Y, DOOR_Y - 5000.0f, DOOR_Y})
        EXPECT_FALSE(door.CheckActivate(DOOR_X, cy)) << "not restored by a later activation";
}

TEST_F(BlueDoor, ADoorLeavingPlayWhileFallingIsRemovedButAClosedOneComesBack)
{
    place(0);
    const float startY = door.m_startY;
    EXPECT_FLOAT_EQ(startY, DOOR_Y);

    // Closed: the actor's own rule, and back in play when seen again.
    EXPECT_TRUE(door.CheckInActivate(DOOR_X, DOOR_Y + 5000.0f));
    door.InActivate();
    door.DestroyPhysics(&world);
    EXPECT_FALSE(door.m_bRemoved);
    EXPECT_FALSE(door.CheckActivate(DOOR_X, DOOR_Y + 5000.0f));
    EXPECT_TRUE(door.CheckActivate(DOOR_X, DOOR_Y));
    activate();
    // The fall is measured from the start height, so a return to play must not change it.
    EXPECT_FLOAT_EQ(door.m_startY, startY);

    door.ActivateByTrigger();
    // Two updates are needed for the door to move at all; it is then far short of the 500 px
    // limit, so the removal below comes from InActivate alone.
    update();
    update();
    EXPECT_GT(door.m_pos.Y, DOOR_Y);
    door.InActivate();
    EXPECT_TRUE(door.m_bRemoved);
    EXPECT_TRUE(door.CheckInActivate(DOOR_X, DOOR_Y));
    EXPECT_FALSE(door.CheckActivate(DOOR_X, DOOR_Y));
}

} // namespace
