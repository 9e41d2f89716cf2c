/*
 * Checks how a holder catches, keeps and releases the hero, by posting messages from HolderDouble
 * actors and stepping one frame at a time. The hero starts out waiting, so the first step after a
 * catch message enters the held state and binds the sender. What a sub does depends on the
 * sender's tag: 4096 catches from a granny, lets go from a muscle cat and hurts from a squirrel. A
 * release clears m_boundActor, though a thrown hero stays in the state until his flight is over.
 */
#include "ai/hero/states/CWormStateBindHurt.h"

#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::HolderDouble;

// The hero waits, and a holder catches it in the next frame.
class HeroHeld : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    }

    void TearDown() override
    {
        // The holders are locals of the test body and are destroyed by now, so the hero leaves his
        // state before the base fixture cleans up.
        if (Hero)
            Hero->ChangeState(nullptr);
        HeroStateTest::TearDown();
    }

    // Posts the catch and spends one frame on it. A failed ASSERT leaves only this helper, so the
    // calling test still runs on.
    void caughtBy(HolderDouble& holder, int sub, int param1 = 0)
    {
        holder.post(*Hero, sub, param1);
        step();
        ASSERT_EQ(state(), held());
        ASSERT_EQ(Hero->m_boundActor, &holder);
    }

    static CState* held() { return CWormStateBindHurt::GetSingletonPtr(); }
    static CState* wait() { return CWormStateWait::GetSingletonPtr(); }

    // The only message the holder got, by its sub; -1 without exactly one.
    int replyTo(const HolderDouble& holder) const
    {
        if (holder.Received.size() != 1)
            return -1;
        const TQ_MESSAGE_PACK& reply = holder.Received[0];
        EXPECT_EQ(reply.tag, TQ_MESSAGE_TAG_WORM);
        EXPECT_EQ(reply.sender, static_cast<CActor*>(Hero.get()));
        EXPECT_EQ(reply.param1, 0);
        return reply.sub;
    }
};

TEST_F(HeroHeld, EachHolderIsAnsweredAndHoldsTheHeroItsOwnWay)
{
    // The squirrel catches with 16 but is answered with 1024, so the reply is not just the catch's
    // sub sent back.
    const struct
    {
        TQ_MESSAGE_TAG tag;
        int catchSub;
        int reply;
        int anim;
    } holders[] = {
        {TQ_MESSAGE_TAG_HERCULES, 1024, 1024, 75}, {TQ_MESSAGE_TAG_UFO, 1024, 1024, 72},
        {TQ_MESSAGE_TAG_SQUIRREL, 16, 1024, 74},   {TQ_MESSAGE_TAG_GRANNY, 4096, 4096, 4},
        {TQ_MESSAGE_TAG_USB_SNAKE, 0x8000, 0x8000, 72},
    };
    for (const auto& h : holders) {
        HolderDouble holder(h.tag);
        holder.SetPosition(620.0f, 480.0f, 0.0f);
        holder.SetFace2(false);
        Hero->SetFace2(true);
        Hero->SetV(30.0f, 40.0f);
        caughtBy(holder, h.catchSub);
        EXPECT_EQ(replyTo(holder), h.reply) << std::hex << h.tag;
        EXPECT_EQ(Hero->m_curAnim, h.anim) << std::hex << h.tag;
        EXPECT_FALSE(Hero->m_bHurtable);
        EXPECT_EQ(Hero->m_bCollide, h.tag == TQ_MESSAGE_TAG_GRANNY) << "only the granny's bundle lands";
        EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
        // Drag returns true although nothing moves; the X check below would read 900 if the drag
        // had worked.
        EXPECT_TRUE(Hero->Drag(900.0f, 900.0f)) << "asked, and refused";
        // The red monster pulls the hero to itself and turns it.
        const bool squirrel = h.tag == TQ_MESSAGE_TAG_SQUIRREL;
        EXPECT_FLOAT_EQ(Hero->m_pos.X, squirrel ? 620.0f : 500.0f) << std::hex << h.tag;
        EXPECT_EQ(Hero->IsFace2Right(), !squirrel);

        Hero->ChangeState(wait());
        EXPECT_TRUE(Hero->m_bHurtable);
        EXPECT_TRUE(Hero->m_bCollide);
        EXPECT_EQ(Hero->m_boundActor, nullptr);
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        // After a UFO's release a new catch is refused for a time, between 480 and 520 ms in a
        // later test; a whole second is well past that.
        Timer->SetCurrentTime(Timer->GetCurrentTime() + 1000);
    }
}

TEST_F(HeroHeld, AMuscleCatPunchOutWaitsForItsAnimationThenWaits)
{
    HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    cat.HasHoldPoint = true;
    cat.HoldPoint = vuz::core::vector2df(540.0f, 470.0f);
    caughtBy(cat, 1024);
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 540.0f) << "held at the punch point";
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, 470.0f);
    cat.HoldPoint = vuz::core::vector2df(560.0f, 470.0f);
    step();
    EXPECT_FLOAT_EQ(Hero->m_pos.X, 560.0f) << "every frame";

    Hero->m_visible = false;
    cat.SetFace2(false);
    cat.post(*Hero, 2048, 35);
    // With no time passing, the message is handled before the acceleration can change the
    // velocity, so the launch values compare exactly.
    step(0);
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_pendingDamage, 35);
    EXPECT_EQ(Hero->m_curAnim, 76);
    EXPECT_TRUE(Hero->m_visible);
    EXPECT_FALSE(Hero->IsFace2Right()) << "the cat's facing";
    EXPECT_FLOAT_EQ(Hero->GetV().X, -WORM_HERCULES_PUNCH_OUT_SPEED_X);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, WORM_HERCULES_PUNCH_OUT_SPEED_Y);
    EXPECT_FLOAT_EQ(Hero->GetA().X, -WORM_HERCULES_PUNCH_OUT_ACCE_X);
    EXPECT_FLOAT_EQ(Hero->GetA().Y, WORM_HERCULES_PUNCH_OUT_ACCE_Y);

    // The flight's animation lasts two ticks, about 94 ms.
    int frames = 0;
    // The cat is already unbound, yet the state lasts until the flight's animation ends. At 20 ms
    // a frame, 94 ms take 5 frames, and one either way is allowed. The cap of 20 ends the loop if
    // the state never changes.
    while (state() == held() && frames < 20) {
        step();
        ++frames;
    }
    EXPECT_EQ(state(), wait());
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 6);
    EXPECT_LT(Hero->m_pos.X, 560.0f) << "the hero flew";
    EXPECT_FLOAT_EQ(Hero->GetA().X, 0.0f);
}

TEST_F(HeroHeld, AMuscleCatThatLetsGoSendsTheHeroToWaitAtOnce)
{
    HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    caughtBy(cat, 1024);
    step();
    EXPECT_EQ(state(), held());
    cat.post(*Hero, 4096);
    step();
    EXPECT_EQ(state(), wait());
    EXPECT_EQ(Hero->m_pendingDamage, 0);
}

TEST_F(HeroHeld, ASecondUfoIsTurnedAwayAndTheFirstKeepsTheHero)
{
    HolderDouble first(TQ_MESSAGE_TAG_UFO);
    HolderDouble second(TQ_MESSAGE_TAG_UFO);
    caughtBy(first, 1024);
    first.Received.clear();

    // Both UFOs ask in the same frame. The refused one is told 2048, while the one that already
    // holds the hero gets no answer.
    second.post(*Hero, 1024);
    first.post(*Hero, 1024);
    step();
    EXPECT_EQ(state(), held());
    EXPECT_EQ(Hero->m_boundActor, &first);
    EXPECT_EQ(replyTo(second), 2048);
    EXPECT_TRUE(first.Received.empty()) << "its own holder is not turned away";
}

TEST_F(HeroHeld, AUfoReleasesOnItsOwnThrowOrItsDeathAndCannotCatchAgainAtOnce)
{
    HolderDouble ufo(TQ_MESSAGE_TAG_UFO);
    HolderDouble other(TQ_MESSAGE_TAG_UFO);
    caughtBy(ufo, 1024);
    other.post(*Hero, 2048, 50);
    step();
    EXPECT_EQ(state(), held()) << "another UFO's throw";

    ufo.post(*Hero, 2048, 25);
    step();
    EXPECT_EQ(state(), wait());
    EXPECT_EQ(Hero->m_pendingDamage, 25);
    EXPECT_FLOAT_EQ(Hero->m_bindReleaseTime, static_cast<float>(Timer->GetCurrentTime()));
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G)) << "under gravity again";

    // 480 ms later it is still too soon; 520 ms after the release it catches.
    for (int frame = 0; frame < 24; ++frame) {
        ufo.post(*Hero, 1024);
        step();
        ASSERT_EQ(state(), wait()) << "frame " << frame;
    }
    // The loop's 24 frames of 20 ms made 480. This frame reaches 500 without a catch message, so
    // the exact edge is not tested, and the next one lands on 520.
    step();
    ufo.post(*Hero, 1024);
    step();
    EXPECT_EQ(state(), held());

    // No message is posted here: the state notices by itself that its holder has died and lets go
    // in the next frame.
    ufo.Dead = true;
    step();
    EXPECT_EQ(state(), wait());
}

TEST_F(HeroHeld, AGrannyReleaseHurtsOnlyByANonZeroDamage)
{
    for (int damage : {0, 40}) {
        HolderDouble granny(TQ_MESSAGE_TAG_GRANNY);
        granny.HasHoldPoint = true;
        granny.HoldPoint = vuz::core::vector2df(450.0f, 300.0f);
        // Both passes share one hero, so the first pass's damage and its recent release must not
        // carry over into the second.
        Hero->m_pendingDamage = 0;
        Timer->SetCurrentTime(Timer->GetCurrentTime() + 1000);
        caughtBy(granny, 4096);
        EXPECT_FLOAT_EQ(Hero->m_pos.X, 450.0f);
        EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G)) << "the bundle falls";

        // 0x2000 hurts without letting go. Its 12 is cleared afterwards so that the damage of the
        // release is seen alone.
        granny.post(*Hero, 0x2000, 12);
        step();
        EXPECT_EQ(Hero->m_pendingDamage, 12);
        Hero->m_pendingDamage = 0;

        granny.post(*Hero, 0x4000, damage);
        step();
        EXPECT_EQ(state(), wait());
        EXPECT_EQ(Hero->m_pendingDamage, damage);
        EXPECT_EQ(Hero->m_boundActor, nullptr);
    }
}

TEST_F(HeroHeld, TheRedMonsterHurtsFromItsOwnMessagesAndThrowsTheHero)
{
    HolderDouble squirrel(TQ_MESSAGE_TAG_SQUIRREL);
    HolderDouble stranger(TQ_MESSAGE_TAG_SQUIRREL);
    stranger.Attacking = true;
    caughtBy(squirrel, 1, 15);
    EXPECT_EQ(Hero->m_pendingDamage, 15);

    const struct
    {
        int param2;
        int anim;
    } hurts[] = {{1, 74}, {2, 77}};
    for (const auto& h : hurts) {
        Hero->m_pendingDamage = 0;
        // Animation 4 is neither 74 nor 77, so the check below proves that the holder's message
        // set the animation, chosen by param2.
        Hero->SetAnimation(4, -1, true);
        stranger.post(*Hero, 4096, 99, h.param2);
        step();
        EXPECT_EQ(Hero->m_pendingDamage, 0) << "not its holder";
        squirrel.post(*Hero, 4096, 20, h.param2);
        step();
        EXPECT_EQ(Hero->m_pendingDamage, 20);
        EXPECT_EQ(Hero->m_curAnim, h.anim);
        EXPECT_EQ(state(), held());
    }

    Hero->m_pendingDamage = 0;
    squirrel.SetFace2(true);
    // This is the same flight as after the cat's punch, to the right because the squirrel faces
    // right, but the 10 is ignored where the cat's 35 hurt.
    squirrel.post(*Hero, 2048, 10);
    step(0);
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_curAnim, 76);
    EXPECT_EQ(Hero->m_pendingDamage, 0) << "a throw does not hurt";
    EXPECT_FLOAT_EQ(Hero->GetV().X, WORM_HERCULES_PUNCH_OUT_SPEED_X);
    for (int frame = 0; frame < 20 && state() == held(); ++frame)
        step();
    EXPECT_EQ(state(), wait());
}

TEST_F(HeroHeld, AUsbSnakeReleasesWithItsDamage)
{
    HolderDouble snake(TQ_MESSAGE_TAG_USB_SNAKE);
    caughtBy(snake, 0x8000);
    // 2048 is a throw from a UFO but does not free the hero from a snake. The snake lets go with
    // 0x10000, which would become 0 if a sub were cut to 16 bits.
    snake.post(*Hero, 2048, 30);
    step();
    EXPECT_EQ(state(), held());
    snake.post(*Hero, 0x10000, 30);
    step();
    EXPECT_EQ(state(), wait());
    EXPECT_EQ(Hero->m_pendingDamage, 30);
}

TEST_F(HeroHeld, AHeldHeroStillDiesFirst)
{
    HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    caughtBy(cat, 1024);
    // Death and the cat's release fall in the same frame. Death has to be asked first, or the hero
    // would go on waiting with no health.
    Hero->SetHP(0);
    cat.post(*Hero, 4096);
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
}

TEST_F(HeroHeld, ACatchWithoutAHolderLetsTheHeroGoAtOnce)
{
    // Entered directly, the state has no catch message to name a holder, so it must cope with a
    // null m_boundActor.
    Hero->ChangeState(held());
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    step();
    EXPECT_EQ(state(), wait());
}

} // namespace
