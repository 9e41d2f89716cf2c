// The door, the switch, the belt, the stair and the stair switch on the
// sprites the build generates, loaded from their records as the level does.

#include "ai/framework/mechanisms/CBlueDoor.h"
#include "ai/framework/mechanisms/CStairSwitch.h"
#include "ai/framework/mechanisms/CSwitch.h"
#include "ai/framework/mechanisms/CTransferBelt.h"
#include "common/draw2d/ASprite.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "scene/meshes/IMeshBuffer.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using vuz::core::rect;

// Loads each mechanism through Init from a record, on copies of the built game data, and owns the
// actors so that a test can keep plain references to them.
class GeneratedTrackAndDoorSprites : public test::TrackTest
{
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        // Each sprite file with its sheets, where the level loads them.
        copy("2d/lv05/track.bsprite");
        copy("2d/lv05/track_belt.png");
        copy("2d/lv05/track_stair_run.png");
        copy("2d/lv05/track_stair_stop.png");
        copy("2d/lv_underwater/bluedoor.bsprite");
        copy("2d/lv_underwater/bluedoor.png");
        copy("2d/lv_underwater/switch.bsprite");
        copy("2d/lv_underwater/switch.png");
    }

    // Releases the sprites first, then the actors, and runs the base teardown last, so nothing
    // loaded here outlives what the base fixture set up.
    void TearDown() override
    {
        for (std::unique_ptr<CActor>& actor : actors)
            actor->m_pSprite.reset();
        actors.clear();
        TrackTest::TearDown();
    }

    // A missing source file fails here but returns only from this helper, so SetUp still goes on
    // to the next name. Binary mode keeps the sheets byte for byte.
    void copy(const std::string& name)
    {
        std::ifstream in(std::string(GAME_DATA_DIR "/") + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        Dir.write("data/" + name, bytes.str());
    }

    // The list owns the actor before Init runs, so it is freed even when Init fails. The returned
    // reference survives later loads, because a growing list moves the pointers and not the
    // actors. The record comes by value, so a caller can change its own and load again.
    template <class T>
    T& load(test::Record record)
    {
        T* actor = new T();
        actors.emplace_back(actor);
        EXPECT_TRUE(actor->Init(record.data())) << record[CActor::RECORD_CLASS_ID];
        return *actor;
    }

    static bool hasArea(const rect<int>& box)
    {
        return box.LowerRightCorner.X > box.UpperLeftCorner.X && box.LowerRightCorner.Y > box.UpperLeftCorner.Y;
    }

    std::vector<std::unique_ptr<CActor>> actors;
};

// The collision box is relative to the anchor and y grows downwards, so a bottom of 0 with a
// height of at least 150 means that the door rises from its place.
TEST_F(GeneratedTrackAndDoorSprites, TheClosedDoorIsATallSolidBoxStandingOnItsPlace)
{
    CBlueDoor& door = load<CBlueDoor>(test::makeRecord(67, 1, 800, 600));
    door.Activate();
    const rect<int> box = door.GetActorColBox();
    EXPECT_EQ(box.LowerRightCorner.Y, 0) << "it stands on its anchor";
    EXPECT_GE(box.getHeight(), 150);
    EXPECT_GE(box.getWidth(), 40);
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    door.CreatePhysics(&world);
    EXPECT_NE(door.m_shape, nullptr);
    // The world is local to the test while the door lives until TearDown, so the body has to go
    // while the world still exists.
    door.DestroyPhysics(&world);
}

// Twelve animations are six languages times two states: a language is an offset from ANIM_ON or
// ANIM_OFF, so language 5 shows ANIM_ON + 5 and ANIM_OFF + 5.
TEST_F(GeneratedTrackAndDoorSprites, TheSwitchHasAnOnAndAnOffPicturePerLanguage)
{
    CSwitch& sign = load<CSwitch>(test::makeRecord(66, 1, 800, 600));
    const ASprite& sprite = *sign.m_pSprite;
    ASSERT_EQ(sprite.GetNumberOfAnims(), 12);
    for (int language = 0; language < 6; ++language) {
        const int on = CSwitch::ANIM_ON + language, off = CSwitch::ANIM_OFF + language;
        for (int anim : {on, off}) {
            ASSERT_GE(sprite.GetNumberOfAFrames(anim), 1) << anim;
            EXPECT_TRUE(hasArea(sprite.GetAnimFrameBoundingRect(anim, 0, 0))) << anim;
        }
        EXPECT_NE(sprite.GetFrameFromAFrame(on, 0), sprite.GetFrameFromAFrame(off, 0)) << language;
    }
}

TEST_F(GeneratedTrackAndDoorSprites, TheBeltRunsOverItsSlicesAndTheStairHasBothPictures)
{
    test::Record record = test::makeRecord(74, 1, 1000, 500);
    record[CActor::RECORD_FRAME_ID] = 0;
    record[CActor::RECORD_TRANSFER_BELT_TYPE] = 1;
    record[CActor::RECORD_TRANSFER_BELT_LENGTH] = 300;
    CTransferBelt& belt = load<CTransferBelt>(record);
    ASSERT_NE(belt.m_node, nullptr);
    const ASprite& sprite = *belt.m_pSprite;
    const int slice = sprite.GetModuleWidth(0);
    // The length is rounded up to whole slices. A slice of 64 gives 299 / 64 + 1 = 5 slices, 320
    // px; a slice of 100 gives exactly 3, where 300 / 100 + 1 would be one too many.
    EXPECT_FLOAT_EQ(belt.GetAABBBox()[2] - belt.GetAABBBox()[0], static_cast<float>(((300 - 1) / slice + 1) * slice));
    EXPECT_FLOAT_EQ(belt.GetAABBBox()[3] - belt.GetAABBBox()[1], static_cast<float>(sprite.GetModuleHeight(0)));
    // Every step of the running animation names a module that is a slice.
    ASSERT_GE(sprite.GetNumberOfAFrames(0), 2) << "the belt moves";
    // The step number serves as the module number, so there must be at least as many modules as
    // steps, all of the size the length was computed from.
    for (int step = 0; step < sprite.GetNumberOfAFrames(0); ++step) {
        ASSERT_LT(step, sprite.GetNumberOfModules());
        EXPECT_EQ(sprite.GetModuleWidth(step), slice) << step;
        EXPECT_EQ(sprite.GetModuleHeight(step), sprite.GetModuleHeight(0)) << step;
    }
    belt.Activate();
    // Nothing is compared here: 300 ms of updating and drawing only have to run through.
    for (int i = 0; i < 10; ++i) {
        frame(30);
        belt.Update();
        belt.Draw();
    }

    // The same record with type 0 makes a stair; the belt above was loaded from its own copy.
    record[CActor::RECORD_TRANSFER_BELT_TYPE] = 0;
    CTransferBelt& stair = load<CTransferBelt>(record);
    ASSERT_NE(stair.m_node, nullptr);
    // Taken before the state changes, since the same material is asked again afterwards.
    vuz::video::ITexture* stopped = stair.m_node->GetMeshBuffer()->getMaterial().getTexture(0);
    EXPECT_NE(stopped, nullptr);
    stair.SetStairState(STAIR_STATE_RUNNING);
    vuz::video::ITexture* running = stair.m_node->GetMeshBuffer()->getMaterial().getTexture(0);
    EXPECT_NE(running, nullptr);
    EXPECT_NE(running, stopped);
    EXPECT_EQ(running->getSize(), stopped->getSize()) << "one stair, two states";
}

TEST_F(GeneratedTrackAndDoorSprites, TheStairSwitchHasAReadyAndAHitAnimationThatEnd)
{
    CStairSwitch& button = load<CStairSwitch>(test::makeRecord(82, 1, 800, 600));
    const ASprite& sprite = *button.m_pSprite;
    ASSERT_GE(sprite.GetNumberOfAnims(), 4);
    for (int anim : {CStairSwitch::ANIM_READY, CStairSwitch::ANIM_HIT}) {
        ASSERT_GE(sprite.GetNumberOfAFrames(anim), 1) << anim;
        // Hit by a weapon, so it has a box to be hit in.
        for (int step = 0; step < sprite.GetNumberOfAFrames(anim); ++step) {
            // GetAnimFrameRect must come first: it fills the box that hasArea then judges.
            rect<int> box;
            EXPECT_TRUE(sprite.GetAnimFrameRect(box, anim, step, 0, 0) && hasArea(box)) << anim << " " << step;
        }
    }
    button.Activate();
    button.SetAnimation(CStairSwitch::ANIM_HIT, 1, true);
    // At most 100 frames of 30 ms, three seconds, so an animation that loops fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 100 && !button.HasEnded(); ++i) {
        frame(30);
        button.Update();
    }
    EXPECT_TRUE(button.HasEnded());
}

} // namespace
