/*
 * Checks how a suit of armour falls, slides, is carried and thrown, and how a bare hero puts it
 * on. Each test makes its suits with load() or place() and moves time by hand: the suit's Update()
 * integrates its speed, the physics world's Update() resolves contacts, and step() runs the hero.
 * Suits and hero meet through the level, which holds plain pointers to both while the fixture owns
 * them. Tearing down therefore has an order: suits out of the world, suits deleted, world deleted,
 * then the base fixture.
 */
#include "ai/hero/CArmor.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vuz::core::rect;
using vuz::core::vector2df;

// The base fixture's FRAME_MS of 20 in seconds. The expected speeds and distances are worked out
// with it, so the two must change together.
const float ARMOR_FRAME_S = 0.02f;
// Top edge of the ground in the physics map; y grows downwards, so a resting suit's position is 8
// less, at 592.
const float ARMOR_FLOOR_Y = 600.0f;
// The suit's body circle: radius 20, centred 12 above its position.
const float SUIT_BODY_BOTTOM = 8.0f;

// A suit of three animations whose frame's box is 60 x 24 resting on the
// body circle's bottom.
contentgen::SpriteData suitSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"suit.bmp", 64, 32}};
    s.Modules = {test::spriteModule(0, 60, 24)};
    contentgen::SpriteFrame lying;
    lying.FModules = {{0, -30, -16, 0}};
    // The box is the module's 24 px high, from -16 to 8, and its lower edge has to equal
    // SUIT_BODY_BOTTOM, 20 - 12.
    lying.Rects = {{-30, -16, 30, 8}};
    s.Frames = {lying};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 2, 0, 0, 0}};
    s.Anims.assign(3, anim);
    return s;
}

// A level's suits as the level has them: loaded from their records with
// the class's sprite, activated into a physics world of a floor (0 to 2000
// at y 600), a conveyor (2100 to 2300, 200 px/s) and a box belonging to an
// actor (2500 to 2700); and the hero as the level's main player.
class Armour : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Has to be on disk before load() calls LoadRes(), which is expected to succeed.
        write("data/2d/qel_body.bsprite", test::spriteBytes(suitSprite()));
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 32});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/suit.bmp"));
        image->drop();

        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 600, 2000, 700),
                       contentgen::physicsRect(PHY_BOX_TYPE_TRANSFER, 64, 200, 2100, 600, 2300, 700)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        // A fatal failure in SetUp() makes gtest skip the test's body, so no test runs without its
        // floor.
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(Physics::GetSingleton()->Create(write("level/map.bin", bytes).c_str()));
        Level.Players.push_back(Hero.get());
    }

    void TearDown() override
    {
        // The world was handed plain pointers, so the suits leave it before they are deleted. The
        // loop also covers suits that were only loaded or were already removed by their test.
        for (auto& suit : Suits)
            Physics::GetSingleton()->RemoveActor(suit.get());
        Suits.clear();
        SAFE_DELETE(Physics::Instance());
        HeroStateTest::TearDown();
    }

    // Read from its record and loaded as the level loads a CLASS_ID 54.
    CArmor& load(float x, float y, short attachedTo = -1)
    {
        short record[CActor::RECORD_FIELD_COUNT];
        // Fields not set below stay -1; in the attach field that value is what makes a suit free.
        for (short& field : record)
            field = -1;
        record[CActor::RECORD_CLASS_ID] = 54;
        // Taken before the suit is stored, so the ids run 10, 11, 12 and no two suits of a test
        // share one.
        record[CActor::RECORD_ID] = static_cast<short>(10 + Suits.size());
        record[CActor::RECORD_POSX] = static_cast<short>(x);
        record[CActor::RECORD_POSY] = static_cast<short>(y);
        record[CActor::RECORD_POSZ] = 11;
        record[CArmor::RECORD_ATTACH_ACTOR_ID] = attachedTo;
        Suits.emplace_back(new CArmor());
        // The reference stays good when Suits grows, since the vector moves its pointers and not
        // the suits.
        CArmor& suit = *Suits.back();
        EXPECT_TRUE(suit.Init(record));
        EXPECT_TRUE(suit.LoadRes());
        Level.Actors.push_back(&suit);
        return suit;
    }

    // Brought into play as the level does when the camera nears it.
    CArmor& place(float x, float y)
    {
        // Goes past CheckActivate(), so the suit comes into play wherever the camera is.
        CArmor& suit = load(x, y);
        suit.InitActorColBox();
        suit.Activate();
        Physics::GetSingleton()->AddActor(&suit);
        return suit;
    }

    // One frame of a suit: its update, then the physics world's step.
    void frame(CArmor& suit)
    {
        // The suit moves first, so a step that takes it into the floor is put right by the world
        // within the same frame.
        suit.Update();
        Physics::GetSingleton()->Update();
    }

    std::vector<std::unique_ptr<CArmor>> Suits;
};

TEST_F(Armour, ItComesIntoPlayLyingUnderItsOwnGravityAndNoAimPicksIt)
{
    // Dropped from 50 px it lands too slowly to slide.
    CArmor& suit = place(500.0f, ARMOR_FLOOR_Y - SUIT_BODY_BOTTOM - 50.0f);
    EXPECT_EQ(suit.GetType(), TQ_MESSAGE_TAG_ARMOR);
    EXPECT_EQ(suit.GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_EQ(suit.m_curAnim, 0);
    EXPECT_EQ(suit.GetA(), vector2df(0.0f, 2200.0f));
    EXPECT_TRUE(suit.m_playing && suit.m_visible);
    for (int weapon : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
        EXPECT_FALSE(suit.IsAutoAimingTarget(weapon));
    frame(suit);
    // 44 px/s after one frame; the suit is still far above the floor, so the world's step leaves
    // the speed alone.
    EXPECT_FLOAT_EQ(suit.GetV().Y, 2200.0f * ARMOR_FRAME_S);

    // A fall of 50 px takes about 0.21 s and ends at about 469 px/s; 60 frames are 1.2 s, long
    // enough to come to rest.
    for (int i = 0; i < 60; ++i)
        frame(suit);
    EXPECT_NEAR(suit.m_pos.Y + SUIT_BODY_BOTTOM, ARMOR_FLOOR_Y, 2.0f);
    EXPECT_FLOAT_EQ(suit.m_pos.X, 500.0f);
    EXPECT_FALSE(suit.IsDead());
}

// The landing speed is turned into sideways speed, and the friction factor depends on it: -4.8 at
// 800 but -4.0 at 1000.
TEST_F(Armour, AFastLandingOnFreeGroundTurnsIntoASlideToTheRightThatFrictionSlows)
{
    const struct
    {
        float fall;
        float slide;
        float friction;
    } cases[] = {{800.0f, 800.0f, -4.8f}, {1000.0f, 1000.0f, -4.0f}, {400.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fall);
        // 3 px into the floor, falling.
        CArmor& suit = place(500.0f, ARMOR_FLOOR_Y - SUIT_BODY_BOTTOM + 3.0f);
        suit.SetV(0.0f, c.fall);
        // Only the world steps here, so no gravity is added and the speed at contact is just the
        // one set above.
        Physics::GetSingleton()->Update();
        EXPECT_EQ(suit.GetV(), vector2df(c.slide, 0.0f));
        EXPECT_FLOAT_EQ(suit.m_slideFriction, c.friction);
        // True for the fall of 400 as well: that landing enters the slide with neither speed nor
        // friction, so the suit stays at x 500.
        EXPECT_TRUE(suit.m_bSliding);
        EXPECT_NEAR(suit.m_pos.Y + SUIT_BODY_BOTTOM, ARMOR_FLOOR_Y, 0.05f) << "lifted out of the floor";

        suit.Update();
        // Friction is a negative factor on the speed: -4.8 x 800 gives an acceleration of -3840.
        EXPECT_FLOAT_EQ(suit.GetA().X, c.friction * c.slide);
        EXPECT_FLOAT_EQ(suit.GetV().X, c.slide + c.friction * c.slide * ARMOR_FRAME_S);
        // The distance uses the mean of the speeds before and after the frame: for 800 that is
        // (800 - 38.4) x 0.02, which ends at x 515.232.
        EXPECT_FLOAT_EQ(suit.m_pos.X, 500.0f + (c.slide + c.friction * c.slide * ARMOR_FRAME_S / 2.0f) * ARMOR_FRAME_S);
        // Clears the spot for the next case's suit. The object itself lives on in Suits until
        // TearDown().
        Physics::GetSingleton()->RemoveActor(&suit);
    }
}

TEST_F(Armour, AConveyorCarriesTheSuitAlongAtItsSpeed)
{
    CArmor& suit = place(2200.0f, ARMOR_FLOOR_Y - SUIT_BODY_BOTTOM + 3.0f);
    Physics::GetSingleton()->Update();
    // 200 px/s over one frame is 4 px. The suit's Update() is not called, so the move comes from
    // the world alone.
    EXPECT_FLOAT_EQ(suit.m_pos.X, 2200.0f + 200.0f * ARMOR_FRAME_S);
    EXPECT_FLOAT_EQ(suit.m_pos.Y, ARMOR_FLOOR_Y - SUIT_BODY_BOTTOM + 3.0f) << "carried, not lifted";
}

// Up is negative, so 0 and the downward 300 both fall back to -1200, while -900 is used as given.
TEST_F(Armour, ASuperJumpThrowsTheSuitUpAtItsOwnUpwardSpeedOrAt1200)
{
    const struct
    {
        int speed;
        float throwV;
    } cases[] = {{0, -1200.0f}, {300, -1200.0f}, {-900, -900.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        CArmor& suit = place(500.0f, 400.0f);
        CTriggerSuperJump jump;
        jump.m_rect = rect<int>(450, 350, 550, 450);
        jump.m_bActive = true;
        jump.m_speed = c.speed;
        // The trigger runs before the suit, whose next update takes up the throw and adds a
        // frame's gravity: -1200 + 44 = -1156.
        jump.Update();
        suit.Update();
        EXPECT_EQ(suit.GetV(), vector2df(0.0f, c.throwV + 2200.0f * ARMOR_FRAME_S));
        suit.Update();
        // Gravity alone acts in the second frame, giving -1112; a repeated throw would show -1156
        // again.
        EXPECT_FLOAT_EQ(suit.GetV().Y, c.throwV + 2.0f * 2200.0f * ARMOR_FRAME_S) << "thrown once";
        // The level's active list leaves out actors without this flag, so the next case's trigger
        // meets only its own suit.
        suit.m_bActive = false;
    }
    // A suit already worn is not thrown.
    CArmor& worn = place(500.0f, 400.0f);
    worn.PutOnArmor();
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SUPER_JUMP;
    // Handed over directly, without a trigger, so it is the worn suit itself that has to ignore
    // the message.
    worn.ReceiveMsg(pack);
    EXPECT_EQ(worn.m_jumpV, 0.0f);
}

TEST_F(Armour, ASuitWithAnAttachedActorNeverActivatesByItself)
{
    CArmor& free = load(500.0f, 500.0f);
    CArmor& attached = load(500.0f, 500.0f, 7);
    EXPECT_EQ(attached.m_attachActorId, 7);
    EXPECT_EQ(attached.m_bAttached, 1);
    EXPECT_EQ(free.m_bAttached, 0);
    // The first round tests the state after loading, the second the state after Reset(). The last
    // Reset() also leaves the free suit ready for the distance checks below.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "loaded" : "after a reset");
        EXPECT_TRUE(free.CheckActivate(500.0f, 500.0f));
        EXPECT_FALSE(attached.CheckActivate(500.0f, 500.0f));
        EXPECT_TRUE(attached.m_bRemoved);
        EXPECT_FALSE(attached.m_playing);
        EXPECT_TRUE(attached.IsDead());
        free.Reset();
        attached.Reset();
    }

    // The free one activates twice as far to the sides, and once active it
    // stays at any distance until it is worn.
    const float reach = -ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT;
    const float halfWidth = 1080.0f / 2.0f;
    // Half the width, 540, and half the suit's 60 px box, 30, come off first. With the reach
    // doubled, 1.5 times is still inside and 2.5 times is outside.
    EXPECT_TRUE(free.CheckActivate(500.0f + halfWidth + 30.0f + 1.5f * reach, 500.0f));
    EXPECT_FALSE(free.CheckActivate(500.0f + halfWidth + 30.0f + 2.5f * reach, 500.0f));
    free.InitActorColBox();
    free.Activate();
    EXPECT_FALSE(free.CheckActivate(500.0f, 500.0f)) << "already active";
    EXPECT_FALSE(free.CheckInActivate(90000.0f, 90000.0f));
    EXPECT_TRUE(free.PutOnArmor());
    EXPECT_FALSE(free.PutOnArmor()) << "worn once";
    // Asked at the suit's own position, so being worn is the reason here and not distance.
    EXPECT_TRUE(free.CheckInActivate(500.0f, 500.0f));
    EXPECT_FALSE(free.m_visible);
}

TEST_F(Armour, KnockedOffByTheFanTheSuitFallsAndCanBePutOnAgain)
{
    // What the fan's spin does to the suit the hero wears.
    CArmor& suit = load(100.0f, 100.0f, 3);
    // An attached suit is loaded as removed and not playing, so both flags are turned round by
    // hand before it is activated.
    suit.m_playing = true;
    suit.m_bRemoved = false;
    suit.InitActorColBox();
    suit.Activate();
    Physics::GetSingleton()->AddActor(&suit);
    suit.SetPosition(700.0f, ARMOR_FLOOR_Y - 100.0f, 0.0f);
    EXPECT_FALSE(suit.CheckInActivate(500.0f, 500.0f));
    // The body has 92 px to fall, about 0.29 s or 15 frames; the rest of the 60 let it settle.
    for (int i = 0; i < 60; ++i)
        frame(suit);
    EXPECT_NEAR(suit.m_pos.Y + SUIT_BODY_BOTTOM, ARMOR_FLOOR_Y, 2.0f);
    EXPECT_FLOAT_EQ(suit.m_pos.X, 700.0f) << "no slide: it belongs to the hero";
    EXPECT_FALSE(suit.m_bSliding);
    EXPECT_TRUE(suit.PutOnArmor());
    suit.Reset();
    EXPECT_TRUE(suit.m_bRemoved) << "attached, out of play again";
}

TEST_F(Armour, OnlyABareHeroComingDownIntoTheSuitIsTold)
{
    // The suit's box in the world is x 470 to 530, y 484 to 508. A hero at (510, 520) covers 490
    // to 530 by 480 to 520 and overlaps it; at y 484 the edges only meet, and at x 560 his box
    // starts at 540.
    CArmor& suit = place(500.0f, 500.0f);
    // The hero's box: 40 x 40 standing on its position.
    const struct
    {
        const char* what;
        bool bare;
        vector2df at;
        float vy;
        bool told;
    } cases[] = {{"bare, falling into it", true, {510.0f, 520.0f}, 300.0f, true},
                 {"suited", false, {510.0f, 520.0f}, 300.0f, false},
                 {"bare, rising", true, {510.0f, 520.0f}, -300.0f, false},
                 {"bare, touching its top only", true, {510.0f, 484.0f}, 300.0f, false},
                 {"bare, beside it", true, {560.0f, 520.0f}, 300.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A message left by an earlier case would otherwise be found again and count for this one.
        Hero->m_msgPool->CleanMsgPool();
        Hero->SetBareState(c.bare);
        Hero->SetPosition(c.at.X, c.at.Y, 0.0f);
        Hero->SetV(0.0f, c.vy);
        suit.CheckAndSendArmorNotify();
        TQ_MESSAGE_PACK* told = Hero->GetFirstMsg(TQ_MESSAGE_TAG_ARMOR, -1);
        ASSERT_EQ(told != nullptr, c.told);
        if (told) {
            // The sender is kept as void*, so the suit is cast to CActor* first; comparing its own
            // address could differ from that of the base.
            EXPECT_EQ(told->sender, static_cast<void*>(static_cast<CActor*>(&suit)));
        }
    }
}

TEST_F(Armour, ABareHeroJumpingOntoAFreeSuitPutsItOnAndTheSuitLeavesPlay)
{
    CArmor& suit = place(500.0f, ARMOR_FLOOR_Y - SUIT_BODY_BOTTOM);
    step();
    Hero->SetBareState(true);
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    Hero->m_bCanStand = false;
    // His box, y 550 to 590, reaches into the suit's, which spans 576 to 600.
    Hero->SetPosition(505.0f, ARMOR_FLOOR_Y - 10.0f, 0.0f);
    Hero->SetV(0.0f, 400.0f);

    // The suit goes first and leaves its message in the hero's mailbox; step() lets the hero act
    // on it and only then empties the mailbox.
    frame(suit);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bBare);
    EXPECT_EQ(Hero->m_curAnim, 4);
    // Put where the suit lay, then one frame's fall under gravity.
    EXPECT_FLOAT_EQ(Hero->m_pos.X, suit.m_pos.X);
    // WORM_G of 1000 adds 20 px/s in a frame, at most 0.4 px of fall from rest, which the
    // tolerance covers.
    EXPECT_NEAR(Hero->m_pos.Y, suit.m_pos.Y, 0.5f);
    EXPECT_TRUE(suit.IsDead());
    EXPECT_FALSE(suit.m_visible);
    EXPECT_TRUE(suit.CheckInActivate(500.0f, 500.0f)) << "the level takes it out of play";
    EXPECT_FALSE(suit.CheckActivate(500.0f, 500.0f));

}

} // namespace
