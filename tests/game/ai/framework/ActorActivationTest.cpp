/*
 * Tests when an actor enters and leaves play, and which boxes it reports for the frame it shows.
 * The fixture loads a small generated sprite into one actor and sets up a fake level whose width
 * and height give the size of the camera rectangle. The activation tests pass a camera centre to
 * CheckActivate() or CheckInActivate() and call Activate() or InActivate() themselves. Both checks
 * measure the gap between the camera rectangle and the actor's box: below 100 px an armed actor
 * may come in, from 200 px on an active one goes. CheckActivate() also changes state, as it arms
 * the actor when it sees the spawn out of range.
 */
#include "ai/framework/CActor.h"
#include "common/draw2d/ASprite.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/draw2d/SpriteFiles.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::rect;

const float SPAWN_X = 1000.0f;
const float SPAWN_Y = 500.0f;

// Frame 0: one collision box 40 x 40 standing on the origin. Frame 1: a
// collision and an attack box. Animation 0 shows frame 1 moved by (5, 0).
contentgen::SpriteData boxSprite()
{
    // The three frames draw the same 40 x 40 module at (-20, -40), so each has the bounds (-20,
    // -40, 20, 0). The attack box of the second frame reaches x = 35, past those bounds, which
    // lets a test tell the bounds from the union of the boxes.
    contentgen::SpriteData s;
    s.Images = {{"box.bmp", 64, 64}};
    s.Modules = {test::spriteModule(0, 40, 40)};
    contentgen::SpriteFrame stand;
    stand.FModules = {{0, -20, -40, 0}};
    stand.Rects = {{-20, -40, 20, 0}};
    contentgen::SpriteFrame strike;
    strike.FModules = {{0, -20, -40, 0}};
    strike.Rects = {{-10, -30, 10, 0}, {0, -20, 35, -10}};
    contentgen::SpriteFrame bare;
    bare.FModules = {{0, -20, -40, 0}};
    s.Frames = {stand, strike, bare};
    // Works on frames already stored in the sprite, so it has to come after Frames is filled.
    for (int i = 0; i < 3; ++i)
        contentgen::fitFrameBox(s, i);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{1, 4, 5, 0, 0}};
    s.Anims = {anim};
    return s;
}

// Sprites loaded as the level loads them, with their textures.
class ActorActivation : public test::TexturingSpriteTest
{
protected:
    void SetUp() override
    {
        TexturingSpriteTest::SetUp();
        write("box.bsprite", test::spriteBytes(boxSprite()));
        actor.Load("box.bsprite", false);
        actor.m_spawnPos = vuz::core::vector2df(SPAWN_X, SPAWN_Y);
        // With -1 there is no spawn animation and the spawn box comes from frame 0, unshifted: 980
        // to 1020 across and 460 to 500 down. The camera positions in the tests are computed from
        // these edges.
        actor.m_spawnAnim = -1;
        actor.m_spawnFrame = 0;
    }

    void TearDown() override
    {
        // The actor is a member and outlives TearDown(), so its sprite is released here, before
        // the base fixture takes down its own state.
        actor.m_pSprite.reset();
        TexturingSpriteTest::TearDown();
    }

    // The camera centre at which the spawn box's left edge lies `beyond`
    // pixels right of the camera rectangle's right edge.
    float cameraLeftOfSpawn(float beyond) const
    {
        // The 20 is half the width of frame 0's box. With beyond = 99 the camera's right edge lies
        // at 980 - 99 = 881. Another spawn frame or animation would need another number here.
        return SPAWN_X - 20.0f - static_cast<float>(level.Width / 2) - beyond;
    }

    test::FakeLevel level;
    test::TaggedActor actor;
};

// InActivate() disarms the actor. Without that, an actor deactivated in view would come back at
// the very next check.
TEST_F(ActorActivation, AnActorDeactivatedInViewComesBackOnlyAfterItsSpawnLeftTheView)
{
    // Armed from the start: in view, it activates at once.
    EXPECT_TRUE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
    actor.Activate();
    EXPECT_FALSE(actor.CheckActivate(SPAWN_X, SPAWN_Y)) << "already active";

    actor.InActivate();
    EXPECT_FALSE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
    // 99 px beyond the camera rectangle is still inside the activation area.
    EXPECT_FALSE(actor.CheckActivate(cameraLeftOfSpawn(99.0f), SPAWN_Y));
    // The look from 99 px away did not arm it, so the actor stays away although its spawn is in
    // full view.
    EXPECT_FALSE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
    // 100 px beyond it is out; seen there once, the actor may come back.
    EXPECT_FALSE(actor.CheckActivate(cameraLeftOfSpawn(100.0f), SPAWN_Y));
    EXPECT_TRUE(actor.m_bActivateArmed);
    // Being armed is not enough: at 150 px the spawn is outside the activation area, so the answer
    // is still no.
    EXPECT_FALSE(actor.CheckActivate(cameraLeftOfSpawn(150.0f), SPAWN_Y));
    EXPECT_TRUE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
}

// The limits for coming in and going out differ on purpose of stability: with a single limit, a
// camera hovering at it would switch the actor on and off again and again. Between 100 and 200 px
// the actor keeps whichever state it has.
TEST_F(ActorActivation, NothingChangesInTheBandBetweenTheMargins)
{
    const float band = cameraLeftOfSpawn(150.0f);
    EXPECT_FALSE(actor.CheckActivate(band, SPAWN_Y)) << "inactive stays inactive";

    actor.Activate();
    EXPECT_FALSE(actor.CheckInActivate(band, SPAWN_Y)) << "active stays active";
    EXPECT_FALSE(actor.CheckInActivate(cameraLeftOfSpawn(199.0f), SPAWN_Y));
    EXPECT_TRUE(actor.CheckInActivate(cameraLeftOfSpawn(200.0f), SPAWN_Y));

    // The same on the other axes: above, below and to the left.
    const float aboveBand = SPAWN_Y + static_cast<float>(level.Height / 2) + 150.0f;
    // Y grows downwards. The camera's top edge is at 500 + 150 = 650 and the box ends at 500, a
    // gap of 150 px; the 60 px added next make it 210, past the limit of 200.
    EXPECT_FALSE(actor.CheckInActivate(SPAWN_X, aboveBand));
    EXPECT_TRUE(actor.CheckInActivate(SPAWN_X, aboveBand + 60.0f));
    // The 40 is the height of the box, whose top edge is at 460; the camera's bottom edge lies at
    // 310.
    const float belowBand = SPAWN_Y - 40.0f - static_cast<float>(level.Height / 2) - 150.0f;
    EXPECT_FALSE(actor.CheckInActivate(SPAWN_X, belowBand));
    EXPECT_TRUE(actor.CheckInActivate(SPAWN_X, belowBand - 60.0f));
    const float rightBand = SPAWN_X + 20.0f + static_cast<float>(level.Width / 2) + 150.0f;
    EXPECT_FALSE(actor.CheckInActivate(rightBand, SPAWN_Y));
    EXPECT_TRUE(actor.CheckInActivate(rightBand + 60.0f, SPAWN_Y));

    // Deactivation follows where the actor is now, not its spawn point.
    actor.SetPosition(SPAWN_X + 5000.0f, SPAWN_Y, 0.0f);
    // The camera looks straight at the spawn point, but the actor's own box is 5000 px to the
    // right of it.
    EXPECT_TRUE(actor.CheckInActivate(SPAWN_X, SPAWN_Y));
}

TEST_F(ActorActivation, ARemovedActorLeavesEvenInViewAndStaysAwayUntilReset)
{
    actor.Activate();
    actor.m_bRemoved = true;
    EXPECT_TRUE(actor.CheckInActivate(SPAWN_X, SPAWN_Y));
    actor.InActivate();
    // From 500 px away this check would arm an actor that is not removed. The result is ignored;
    // what counts is that the next check, in view, still refuses.
    actor.CheckActivate(cameraLeftOfSpawn(500.0f), SPAWN_Y);
    EXPECT_FALSE(actor.CheckActivate(SPAWN_X, SPAWN_Y));

    // Reset() clears the removed flag and arms the actor, so it may come in without its spawn
    // leaving the view first.
    actor.Reset();
    EXPECT_TRUE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
}

TEST_F(ActorActivation, WithoutALevelNothingIsInView)
{
    // The current level is held statically, not by the actor, so the test has to put the fixture's
    // level back before it ends.
    IActorLevel::SetCurrent(nullptr);
    EXPECT_FALSE(actor.CheckActivate(SPAWN_X, SPAWN_Y));
    // Setting the flag directly makes the actor active without running Activate() while there is
    // no level.
    actor.m_bActive = true;
    EXPECT_TRUE(actor.CheckInActivate(SPAWN_X, SPAWN_Y));
    IActorLevel::SetCurrent(&level);
}

TEST_F(ActorActivation, ActivationRestoresTheSpawnStateAndDeactivationStopsTheMachine)
{
    actor.m_spawnAnim = 0;
    actor.m_spawnFaceRight = true;
    // Position, speed, playing and visibility are spoiled first, so the expectations hold only if
    // Activate() writes each of them back. Z, for one, returns from 9 to 0.
    actor.SetPosition(3.0f, 4.0f, 9.0f);
    actor.SetV(5.0f, 5.0f);
    actor.m_playing = false;
    actor.m_visible = false;
    actor.Activate();
    EXPECT_TRUE(actor.m_bActive);
    EXPECT_EQ(actor.m_pos, vuz::core::vector3df(SPAWN_X, SPAWN_Y, 0.0f));
    EXPECT_TRUE(actor.IsFace2Right());
    EXPECT_EQ(actor.m_curAnim, 0);
    EXPECT_EQ(actor.m_loops, -1);
    EXPECT_EQ(actor.GetHP(), actor.GetMaxHP());
    EXPECT_EQ(actor.GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_TRUE(actor.m_playing);
    EXPECT_TRUE(actor.m_visible);

    actor.SetAnimationTime(500.0f);
    actor.m_visible = false;
    actor.InActivate();
    EXPECT_FALSE(actor.m_bActive);
    EXPECT_FALSE(actor.m_bActivateArmed);
    EXPECT_EQ(actor.m_curAnim, 0);
    EXPECT_EQ(actor.m_animTime, 0.0f) << "the spawn animation starts again";
    EXPECT_TRUE(actor.m_visible);
}

// ---- boxes --------------------------------------------------------------------

TEST_F(ActorActivation, BoxesFollowTheFrameShownAndItsMirroring)
{
    actor.SetCurrentFrameID(0);
    EXPECT_EQ(actor.GetActorColBox(), rect<int>(-20, -40, 20, 0));
    EXPECT_EQ(actor.GetAttackBox(), rect<int>(-20, -40, 20, 0)) << "no attack box: the frame's bounds";
    EXPECT_FALSE(actor.HasAttackBox());

    // Animation 0 adds its (5, 0) to everything in frame 1: the collision box -10 to 10 becomes -5
    // to 15, the attack box 0 to 35 becomes 5 to 40, and the bounds -20 to 20 become -15 to 25.
    actor.SetAnimation(0, -1, true);
    EXPECT_EQ(actor.GetActorColBox(), rect<int>(-5, -30, 15, 0));
    EXPECT_EQ(actor.GetAttackBox(), rect<int>(5, -20, 40, -10));
    EXPECT_TRUE(actor.HasAttackBox());
    EXPECT_EQ(actor.GetFrameBoundingBox(), rect<int>(-15, -40, 25, 0)) << "the whole frame, not one of its boxes";
    actor.SetFace2(false);
    // Mirroring is about x = 0 and applies after the animation's offset. Left and right change
    // sign and swap, so 5 to 40 becomes -40 to -5 and the rectangle stays in order.
    EXPECT_EQ(actor.GetAttackBox(), rect<int>(-40, -20, -5, -10));

    // Placed at the position, each edge truncated after the move.
    actor.SetPosition(10.7f, -3.5f, 0.0f);
    // Truncation goes towards zero, not down: the mirrored left edge gives -15 + 10.7 = -4.3,
    // hence -4, and the top gives -30 - 3.5 = -33.5, hence -33.
    EXPECT_EQ(actor.GetActorColBoxInWorld(), rect<int>(-4, -33, 15, -3));
    EXPECT_EQ(actor.GetAttackBoxInWorld(), rect<int>(-29, -23, 5, -13));

    // Choosing a frame takes the actor off its animation, so the offset no longer counts. With it,
    // the mirrored bounds would run from -25 to 15.
    actor.SetCurrentFrameID(2);
    EXPECT_EQ(actor.GetActorColBox(), rect<int>(-20, -40, 20, 0)) << "bounds of a frame without boxes";
}

TEST_F(ActorActivation, AFrameOrAnimationTheSpriteLacksHasNoBox)
{
    const rect<int> none(0, 0, 0, 0);
    // The sprite has the frames 0 to 2, so 3 is the first index past the end.
    for (int frame : {-1, 3, 1000}) {
        actor.SetCurrentFrameID(frame);
        EXPECT_EQ(actor.GetActorColBox(), none) << frame;
        EXPECT_EQ(actor.GetFrameBoundingBox(), none) << frame;
        EXPECT_FALSE(actor.HasAttackBox()) << frame;
    }
    // Written directly, as the sprite has animation 0 only; the box queries must check the index
    // themselves.
    actor.m_curAnim = 7;
    EXPECT_EQ(actor.GetAttackBox(), none);
    EXPECT_EQ(actor.GetFrameBoundingBox(), none);
    EXPECT_FALSE(actor.HasAttackBox());

    test::TaggedActor spriteless;
    EXPECT_EQ(spriteless.GetActorColBox(), none);
    EXPECT_EQ(spriteless.GetFrameBoundingBox(), none);
    EXPECT_FALSE(spriteless.HasAttackBox());
}

TEST_F(ActorActivation, TheRecordNamesTheSpriteOfTheClass)
{
    write("data/2d/lv_scrapvale/dog.bsprite", test::spriteBytes(boxSprite()));
    // The sprite names its texture box.bmp, and the image is written to the same directory as the
    // sprite file. createImage() hands over a reference, which drop() gives back after the file is
    // written.
    vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
    ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_scrapvale/box.bmp"));
    image->drop();
    short record[CActor::RECORD_FIELD_COUNT] = {};
    // Class 13 selects dog.bsprite in data/2d/lv_scrapvale, so the file written above must have
    // exactly that path.
    record[CActor::RECORD_CLASS_ID] = 13;
    record[CActor::RECORD_POSX] = 70;
    record[CActor::RECORD_FRAME_ID] = 1;
    test::TaggedActor dog;
    ASSERT_TRUE(dog.Init(record));
    ASSERT_NE(dog.m_pSprite, nullptr);
    EXPECT_EQ(dog.m_pSprite->GetNumberOfFrames(), 3);
    EXPECT_NE(dog.m_pSprite->GetTex(0), nullptr) << "with its texture";
    EXPECT_EQ(dog.m_pos.X, 70.0f);
    dog.m_pSprite.reset();
}

} // namespace
