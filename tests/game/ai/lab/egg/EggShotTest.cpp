/*
 * Tests the state shared by the birds' eggs and the computer mouse's shot: the owner's message
 * tag, animation and facing pick the start, ground contacts turn flight into rolling, and updates
 * hurt heroes and burst the shot. touch() hands a contact straight to the state's
 * CheckCollision(), without a physics step, so one contact can be looked at alone, while frame()
 * runs the update with its hits. The shot reaches its owner through m_owner, and the owner's
 * m_boundActor is the target a laid egg rolls toward.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/lab/egg/CEggWeaponShotState.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/lab/egg/EggTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::EggHero;
using test::contactAt;

const float SHOT_X = 1000.0f;
const float SHOT_Y = 500.0f;

class EggShot : public test::EggTest
{
protected:
    void SetUp() override
    {
        EggTest::SetUp();
        ASSERT_TRUE(Owner.Load(test::COCK_SPRITE, true));
        Owner.SetPosition(SHOT_X, SHOT_Y, 0.0f);
        // Animation 3 is one that lays the egg, so shoot() gives an egg without speed unless a
        // test picks a throwing animation, 10 or 11.
        Owner.SetAnimation(3, -1, true);
    }

    // An egg the owner launches from where it stands.
    CAttachActor* shoot(bool withBody = false)
    {
        AttachCloneList& eggs = launcherOf(&Owner, withBody);
        CAttachActor* egg = eggs.Launch(vuz::core::vector2df(SHOT_X, SHOT_Y), CEggWeaponShotState::GetSingletonPtr());
        EXPECT_NE(egg, nullptr);
        // Drops the sound of the launch, so that played() counts what the egg does later.
        Played.clear();
        return egg;
    }

    // The egg touches a ground box of that category from above (or, with
    // ny >= 0, from the side) at a separation of -4 px; true when the state
    // took the contact.
    bool touch(CAttachActor& egg, std::uint16_t category, float ny = -1.0f)
    {
        test::GroundContacts contacts(category);
        // The normal points from the ground to the egg and screen y runs down: ny = -1 is a floor
        // under it, ny = 0 leaves no upward part and stands for a wall.
        Contact = contactAt(0.0f, ny, -4.0f);
        return CEggWeaponShotState::GetSingletonPtr()->CheckCollision(&egg, contacts.Other.m_shape, &Contact);
    }

    test::TaggedActor Owner{TQ_MESSAGE_TAG_FLY_CHICKEN};
    // A member, so the pointer given to the state stays valid after touch() returns.
    b2ContactPoint Contact;
};

TEST_F(EggShot, TheOwnersAnimationAndFacingChooseWhereAndHowTheEggLeaves)
{
    struct Case
    {
        int ownerAnim;
        bool ownerLooksLeft;
        // Offset from the owner and starting velocity. The facing mirrors dx and vx; dy and vy
        // belong to the animation.
        float dx, dy, vx, vy;
        const char* sound;
    };
    const Case cases[] = {
        {10, true, -115.0f, -150.0f, -600.0f, 0.0f, "SFX/CHICKEN1"},
        {10, false, 115.0f, -150.0f, 600.0f, 0.0f, "SFX/CHICKEN1"},
        {11, true, -120.0f, -180.0f, -600.0f, -800.0f, "SFX/CHICKEN2"},
        {11, false, 120.0f, -180.0f, 600.0f, -800.0f, "SFX/CHICKEN2"},
        // Laid: 12 px behind the way it looks.
        {4, true, 12.0f, -49.0f, 0.0f, 0.0f, "SFX/CHICKEN1"},
        {3, false, -12.0f, -49.0f, 0.0f, 0.0f, "SFX/CHICKEN1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << c.ownerAnim << " left " << c.ownerLooksLeft);
        Owner.SetAnimation(c.ownerAnim, -1, true);
        Owner.SetFace2(c.ownerLooksLeft);
        AttachCloneList& eggs = launcherOf(&Owner);
        // The launch sound is what this test checks, so the list is cleared before the launch;
        // shoot(), which clears after it, would lose the sound.
        Played.clear();
        CAttachActor* egg = eggs.Launch(vuz::core::vector2df(SHOT_X, SHOT_Y), CEggWeaponShotState::GetSingletonPtr());
        ASSERT_NE(egg, nullptr);
        EXPECT_FLOAT_EQ(egg->m_pos.X, SHOT_X + c.dx);
        EXPECT_FLOAT_EQ(egg->m_pos.Y, SHOT_Y + c.dy);
        EXPECT_FLOAT_EQ(egg->m_v.X, c.vx);
        EXPECT_FLOAT_EQ(egg->m_v.Y, c.vy);
        EXPECT_FLOAT_EQ(egg->m_a.X, 0.0f);
        EXPECT_FLOAT_EQ(egg->m_a.Y, static_cast<float>(G));
        // A laid egg has no sideways speed and so faces left, even when the owner looks right.
        EXPECT_EQ(egg->IsFace2Right(), c.vx > 0.0f);
        EXPECT_EQ(egg->m_curAnim, CEggWeaponShotState::ANIM_EGG);
        // Compares the whole list, so a second sound would fail as well as a wrong one.
        EXPECT_EQ(Played, std::vector<std::string>{c.sound});
    }
}

TEST_F(EggShot, OtherOwnersShotsStayWhereTheyAreLaunchedUnlessTheMouseSendsThem)
{
    struct Case
    {
        TQ_MESSAGE_TAG tag;
        bool ownerLooksLeft;
        float vx;
        int anim;
    };
    const Case cases[] = {
        {TQ_MESSAGE_TAG_COMPUTER_MOUSE, true, -300.0f, CEggWeaponShotState::ANIM_MOUSE_SHOT},
        {TQ_MESSAGE_TAG_COMPUTER_MOUSE, false, 300.0f, CEggWeaponShotState::ANIM_MOUSE_SHOT},
        {TQ_MESSAGE_TAG_DOG, true, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        test::TaggedActor owner(c.tag);
        owner.SetPosition(SHOT_X, SHOT_Y, 0.0f);
        owner.SetFace2(c.ownerLooksLeft);
        AttachCloneList& shots = launcherOf(&owner);
        Played.clear();
        CAttachActor* shot = shots.Launch(vuz::core::vector2df(SHOT_X, SHOT_Y), CEggWeaponShotState::GetSingletonPtr());
        EXPECT_FLOAT_EQ(shot->m_pos.X, SHOT_X);
        EXPECT_FLOAT_EQ(shot->m_pos.Y, SHOT_Y);
        EXPECT_FLOAT_EQ(shot->m_v.X, c.vx);
        EXPECT_FLOAT_EQ(shot->m_v.Y, 0.0f);
        EXPECT_EQ(shot->m_curAnim, c.anim);
        EXPECT_TRUE(Played.empty());
        // The owner lives for this pass while the fixture keeps the list, so the shots go back
        // before their owner is gone.
        shots.InActivateAll();
    }
}

TEST_F(EggShot, ALandingEggRollsTowardTheTargetWhenLaidAndOnTheWayItFlewWhenThrown)
{
    struct Case
    {
        int ownerAnim;
        bool ownerLooksLeft;
        float targetX;
        // Signed speed after landing: 100 px/s for a laid egg, 300 for a thrown one, which left at
        // 600. In the third case the egg is laid at 1000 - 12 = 988, the target's own x, and a
        // distance of 0 rolls it right.
        float roll;
    };
    const Case cases[] = {
        // Laid eggs: toward the target, also one right below it.
        {3, true, SHOT_X + 400.0f, 100.0f},
        {3, true, SHOT_X - 400.0f, -100.0f},
        {3, false, SHOT_X - 12.0f, 100.0f},
        // Thrown eggs keep their way, whatever the target.
        {10, true, SHOT_X + 400.0f, -300.0f},
        {11, false, SHOT_X - 400.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << c.ownerAnim << " target " << c.targetX);
        EggHero& target = hero(c.targetX, SHOT_Y);
        Owner.m_boundActor = &target;
        Owner.SetAnimation(c.ownerAnim, -1, true);
        Owner.SetFace2(c.ownerLooksLeft);
        CAttachActor* egg = shoot();
        // Read after the launch, because the start has already moved the egg above the owner's
        // position.
        const float y = egg->m_pos.Y;
        EXPECT_TRUE(touch(*egg, PHY_BOX_TYPE_GROUND));
        EXPECT_FLOAT_EQ(egg->m_v.X, c.roll);
        EXPECT_FLOAT_EQ(egg->m_v.Y, 0.0f);
        EXPECT_EQ(egg->IsFace2Right(), c.roll > 0.0f);
        EXPECT_TRUE(egg->m_bOnGround);
        // Out of the floor by the separation.
        EXPECT_FLOAT_EQ(egg->m_pos.Y, y - 4.0f);
    }
}

TEST_F(EggShot, ARollingEggKeepsItsSpeedUntilAWallMakesTheNextFloorSetItAgain)
{
    EggHero& target = hero(SHOT_X + 400.0f, SHOT_Y);
    Owner.m_boundActor = &target;
    CAttachActor* egg = shoot();
    ASSERT_TRUE(touch(*egg, PHY_BOX_TYPE_GROUND));
    ASSERT_FLOAT_EQ(egg->m_v.X, 100.0f);

    // The target passes it: a landed egg rolls on.
    target.place(SHOT_X - 400.0f, SHOT_Y);
    // m_bOnGround is still set from the first floor, so this contact does not choose a direction
    // again.
    touch(*egg, PHY_BOX_TYPE_GROUND);
    EXPECT_FLOAT_EQ(egg->m_v.X, 100.0f);

    // A wall clears the landed flag; the next floor rolls it at the thrown
    // speed, the way it goes.
    touch(*egg, PHY_BOX_TYPE_GROUND, 0.0f);
    EXPECT_FALSE(egg->m_bOnGround);
    touch(*egg, PHY_BOX_TYPE_GROUND);
    // The egg still moves right at 100 px/s, so it is treated like a thrown one: 300 to the right,
    // although the target now stands on the left.
    EXPECT_FLOAT_EQ(egg->m_v.X, 300.0f);
}

TEST_F(EggShot, TheCocksEggLandsOnlyOnFloorOfTheFirstGroundKindAndNeverReactsItself)
{
    Owner.SetAnimation(10, -1, true);
    // The last entry contains the ground bit and still does not land the egg: the category has to
    // equal PHY_BOX_TYPE_GROUND, not just include it.
    const std::uint16_t others[] = {PHY_BOX_TYPE_HURT, PHY_BOX_TYPE_MOVING, PHY_BOX_TYPE_GROUND | PHY_BOX_TYPE_HURT};
    for (std::uint16_t category : others) {
        SCOPED_TRACE(category);
        CAttachActor* egg = shoot();
        const vuz::core::vector3df before = egg->m_pos;
        // Taken, so the pooled actor's own ground reaction never runs.
        EXPECT_TRUE(touch(*egg, category));
        EXPECT_FLOAT_EQ(egg->m_pos.Y, before.Y);
        // Speed and height are as at the launch; a landing would have given 300 px/s and lifted
        // the egg by 4 px.
        EXPECT_FLOAT_EQ(egg->m_v.X, 600.0f);
        EXPECT_FALSE(egg->m_bOnGround);
    }
}

TEST_F(EggShot, AnEggTouchingTwoHeroesHurtsBothAndBurstsOnce)
{
    EggHero& first = hero(SHOT_X, SHOT_Y);
    EggHero& second = hero(SHOT_X + 5.0f, SHOT_Y);
    EggHero& far = hero(SHOT_X + 500.0f, SHOT_Y);
    CAttachActor* egg = shoot();
    // Puts the egg on the heroes and stops it, gravity included, so the frame tests the touch at a
    // known place.
    egg->SetPosition(SHOT_X, SHOT_Y, 0.0f);
    egg->SetV(0.0f, 0.0f);
    egg->SetA(0.0f, 0.0f);
    frame(*egg);

    // Both are hurt in the same frame, so the burst must not cut the pass over the heroes short
    // after the first touch.
    for (EggHero* h : {&first, &second}) {
        ASSERT_EQ(h->Hits.size(), 1u);
        EXPECT_EQ(h->Hits[0].attacker, egg);
        EXPECT_EQ(h->Hits[0].damage, 100 + 30);
        EXPECT_EQ(h->Hits[0].kind, 2);
    }
    EXPECT_TRUE(far.Hits.empty());
    EXPECT_FALSE(egg->m_bActive);
    EXPECT_TRUE(egg->m_bRemoved);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_BOMB), 1u);
    EXPECT_EQ(played("SFX/EXPLOSION"), 1);
}

TEST_F(EggShot, OnlyAliveHeroesAreHurtAndAHitBurstsTheEggAnywhere)
{
    EggHero& resting = hero(SHOT_X, SHOT_Y);
    // The hero overlaps the egg but is inactive, and so not alive to the level; unlike the chicken
    // bomb's blast, the egg passes him over.
    resting.m_bActive = false;
    CAttachActor* egg = shoot();
    egg->SetPosition(SHOT_X, SHOT_Y, 0.0f);
    frame(*egg);
    EXPECT_TRUE(resting.Hits.empty());
    ASSERT_TRUE(egg->m_bActive);

    // An inactive hero can still be named as the attacker: the hit on the egg is enough to burst
    // it. frame() clears the heroes' attacks, not the egg's, so the hit lasts until the update.
    egg->AddAttacker(&resting, 30, 0);
    frame(*egg);
    EXPECT_FALSE(egg->m_bActive);
    EXPECT_TRUE(egg->m_bRemoved);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_BOMB), 1u);
}

TEST_F(EggShot, AShotWithoutOwnerOrTargetLandsWithoutRolling)
{
    // No target: a laid egg lies where it landed.
    CAttachActor* laid = shoot();
    EXPECT_TRUE(touch(*laid, PHY_BOX_TYPE_GROUND));
    EXPECT_FLOAT_EQ(laid->m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(laid->m_v.Y, 0.0f);

    // No owner: no ground counts, and nobody is hurt.
    EggHero& h = hero(SHOT_X, SHOT_Y);
    CAttachActor* orphan = shoot();
    // Taken away after the launch, so the start still ran with an owner and the contact and the
    // update run without one.
    orphan->m_owner = nullptr;
    orphan->SetPosition(SHOT_X, SHOT_Y, 0.0f);
    orphan->SetV(0.0f, 100.0f);
    EXPECT_TRUE(touch(*orphan, PHY_BOX_TYPE_GROUND));
    // A landing would have set this to 0, as it did for the laid egg; the contact is reported as
    // taken all the same.
    EXPECT_FLOAT_EQ(orphan->m_v.Y, 100.0f);
    EXPECT_FALSE(orphan->m_bOnGround);
    frame(*orphan);
    EXPECT_TRUE(h.Hits.empty());
    EXPECT_TRUE(orphan->m_bActive);
}

TEST_F(EggShot, TheMouseShotBrushesHeroesRollsFasterAndDiesOnSolidGround)
{
    test::TaggedActor mouse(TQ_MESSAGE_TAG_COMPUTER_MOUSE);
    mouse.SetPosition(SHOT_X, SHOT_Y, 0.0f);
    mouse.SetFace2(false);
    AttachCloneList& shots = launcherOf(&mouse);
    CAttachActor* shot = shots.Launch(vuz::core::vector2df(SHOT_X, SHOT_Y), CEggWeaponShotState::GetSingletonPtr());
    // The mouse's shot starts at the launch point without an offset, so a hero placed there is
    // touched in the first frame; at 300 px/s the shot moves 6 px in it.
    EggHero& h = hero(SHOT_X, SHOT_Y);
    frame(*shot);
    ASSERT_EQ(h.Hits.size(), 1u);
    // Kind 1 where the egg deals 2, and the shot flies on after the touch instead of bursting.
    EXPECT_EQ(h.Hits[0].kind, 1);
    EXPECT_TRUE(shot->m_bActive);

    // Every ground kind but cover stops it.
    EXPECT_TRUE(touch(*shot, PHY_BOX_TYPE_HURT));
    // Landing takes the shot from 300 to 500 px/s, on a category that the cock's egg ignores.
    EXPECT_FLOAT_EQ(shot->m_v.X, 500.0f);
    EXPECT_TRUE(shot->m_bOnGround);
    EXPECT_FALSE(shot->m_bRemoved);
    EXPECT_TRUE(touch(*shot, PHY_BOX_TYPE_COVER, 0.0f));
    // A side contact with cover leaves the landed flag alone; the egg's wall, of the ground kind,
    // cleared it.
    EXPECT_TRUE(shot->m_bOnGround);

    // Solid ground ends it, and it is still pushed out of it.
    const float y = shot->m_pos.Y;
    EXPECT_TRUE(touch(*shot, PHY_BOX_TYPE_SOLID));
    EXPECT_TRUE(shot->m_bRemoved);
    EXPECT_FLOAT_EQ(shot->m_pos.Y, y - 4.0f);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 1u);
}

} // namespace
