/*
 * Checks the whip attack in the air: which animation entry picks, how presses during a lash queue
 * another, whom a lash strikes and where the hero goes afterwards. The fixture takes the hero from
 * waiting through the jump into the attack with the fall flag set, since that flag decides the
 * animation. Lashes are counted by watching animation 23 start between two steps, so a test that
 * counts them has to step through the counting helpers and not through step() alone.
 */
#include "ai/hero/states/CWormStateJumpAttack.h"

#include "ai/hero/states/CWormStateBlownWhip.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hero falling with its whip ready (animation 18); every frame of its
// sprite reaches 60 px ahead with the whip.
class HeroJumpAttack : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        contentgen::SpriteData sprite = test::heroSprite();
        sprite.Frames[0].Rects.push_back({20, -40, 80, 0});
        write("hero.bsprite", test::spriteBytes(sprite));
    }

    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Hero->SetFace2(true);
        // Has to be set before the attack is entered: with the flag the hero gets animation 18,
        // without it 14, the first lash of a jump.
        Hero->SetFlag(HERO_FLAG_FALL);
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        Hero->ChangeState(CWormStateJumpAttack::GetSingletonPtr());
        // Takes the ground away, so that landing does not end the attack in the next step.
        Hero->m_bCanStand = false;
        ASSERT_EQ(Hero->m_curAnim, 18);
    }

    // One step, counting a lash when animation 23 starts (again).
    void stepCountingLashes(unsigned ms)
    {
        const bool lashing = Hero->m_curAnim == 23 && !Hero->HasEnded();
        const float time = Hero->m_animTime;
        step(ms);
        // A restart of the same animation shows only as its time running backwards: from 90 ms to
        // 15 ms within a step is a new lash, from 15 ms to 20 ms is not.
        if (Hero->m_curAnim == 23 && !Hero->HasEnded() && (!lashing || Hero->m_animTime < time))
            ++Lashes;
    }

    // The release gets a step of its own so that the next tap counts as a new press. A tap
    // therefore lasts twice ms.
    void tapWhip(unsigned ms)
    {
        press(GAME_KEY_WHIP);
        stepCountingLashes(ms);
        release(GAME_KEY_WHIP);
        stepCountingLashes(ms);
    }

    int Lashes = 0;
};

TEST_F(HeroJumpAttack, TheTransitionsAreAskedInTheirOrder)
{
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,       CWormStaticFunc::IsCanStandOnVehicle,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsClimbUp,
        CWormStaticFunc::IsSwing,      CWormStaticFunc::IsCanHang,
        CWormStateJumpAttack::IsFall,  CWormStaticFunc::IsLand,
        CWormStateJumpAttack::IsBlown, CWormStaticFunc::IsHurt,
        CWormStaticFunc::IsTransfer};
    EXPECT_EQ(CWormStateJumpAttack::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateJumpAttack::GetSingletonPtr()->m_stateId, 4);
}

TEST_F(HeroJumpAttack, ThreeQuickPressesAddOnlyOneLash)
{
    tapWhip(5);
    EXPECT_EQ(Lashes, 1);
    // Three taps within the lash of about 94 ms queue one more.
    for (int tap = 0; tap < 3; ++tap)
        tapWhip(5);
    // Four taps of 10 ms make 40 ms, so the first lash is still playing and the queued one has not
    // begun.
    EXPECT_EQ(Lashes, 1);
    int frames = 0;
    while (state() == CWormStateJumpAttack::GetSingletonPtr() && frames < 40) {
        stepCountingLashes(20);
        ++frames;
    }
    // One lash from the first tap and one from the queue; if each of the three taps were kept
    // there would be four.
    EXPECT_EQ(Lashes, 2);
    // The whip ready again, run out: falling on.
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL));
    EXPECT_EQ(Hero->m_curAnim, 6) << "no impulse, the fall";
}

TEST_F(HeroJumpAttack, TheFirstLashOfAJumpIsFollowedByAnother)
{
    Hero->CleanFlag(HERO_FLAG_FALL);
    Hero->ChangeState(CWormStateJumpAttack::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 14);
    // Presses during the first lash are not kept.
    tapWhip(5);
    // The second loop goes on with this count, so both loops together take at most 40 steps.
    int frames = 0;
    while (Hero->m_curAnim == 14 && frames < 40) {
        stepCountingLashes(20);
        ++frames;
    }
    // Animation 14 is not counted. The lash counted here follows it unasked; had the tap been
    // kept, the count would reach 2 by the end.
    EXPECT_EQ(Lashes, 1);
    while (state() == CWormStateJumpAttack::GetSingletonPtr() && frames < 40) {
        stepCountingLashes(20);
        ++frames;
    }
    EXPECT_EQ(Lashes, 1);
}

TEST_F(HeroJumpAttack, ALashStrikesATargetOnce)
{
    test::BoxTarget dog(TQ_MESSAGE_TAG_DOG, vuz::core::rect<int>(530, 450, 570, 490));
    dog.m_bActive = true;
    dog.m_visible = true;
    // Shares the dog's box and differs only in being invisible. The third target mirrors that box
    // about x = 500, 430 to 470 against 530 to 570, so there the side makes the difference.
    test::BoxTarget hidden(TQ_MESSAGE_TAG_DOG, vuz::core::rect<int>(530, 450, 570, 490));
    hidden.m_bActive = true;
    hidden.m_visible = false;
    test::BoxTarget behind(TQ_MESSAGE_TAG_DOG, vuz::core::rect<int>(430, 450, 470, 490));
    behind.m_bActive = true;
    behind.m_visible = true;
    Level.Actors.push_back(&dog);
    Level.Actors.push_back(&hidden);
    Level.Actors.push_back(&behind);

    step();
    EXPECT_EQ(dog.m_attacker.kind, 0) << "the whip";
    EXPECT_EQ(dog.m_attacker.damage, CWeaponInfo::GetDamage(WORM_ATTACK_WHIP, &dog));
    EXPECT_GT(dog.m_attacker.damage, 0);
    EXPECT_EQ(hidden.m_attacker.attacker, nullptr);
    EXPECT_EQ(behind.m_attacker.attacker, nullptr);
    // Cleared so that a second strike by the same lash would show.
    dog.CleanAttackerInfo();
    step();
    EXPECT_EQ(dog.m_attacker.attacker, nullptr) << "already struck by this lash";

    press(GAME_KEY_WHIP);
    step(5);
    ASSERT_EQ(Hero->m_curAnim, 23);
    EXPECT_EQ(dog.m_attacker.attacker, Hero.get()) << "a new lash strikes again";
}

TEST_F(HeroJumpAttack, TheWindTakesTheLashOn)
{
    test::PostingActor fan(TQ_MESSAGE_TAG_ELECT_FAN);
    fan.post(*Hero, 1);
    // Asked directly instead of through a step, so the hero stays in the attack and the same
    // question can be put again without the message.
    EXPECT_EQ(CWormStateJumpAttack::IsBlown(machine()), CWormStateBlownWhip::GetSingletonPtr());
    Hero->m_msgPool->CleanMsgPool();
    EXPECT_EQ(CWormStateJumpAttack::IsBlown(machine()), nullptr);
}

} // namespace
