/*
 * Puts single attacks on the hero and checks what the hurt state makes of each: the throw, the
 * animation, the damage, and when the hero can be hurt again. hitBy() writes the attack into the
 * mailbox and then enters the state, which reads it on entry; later steps run the braking, a
 * peck's slow damage or the way out. Damage collects in m_pendingDamage, and a hit that finds it
 * above zero adds none, so cases that follow one another clear it. hurtPoint and TotalTime carry a
 * peck's progress and have to be zero when a new one starts.
 */
#include "ai/hero/states/CWormStateHurt.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/ICatBoss.h"
#include "ai/framework/IPlantAttacker.h"
#include "ai/framework/LongTongueTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::PostingActor;

// The equal values are unrelated: one is the number of an animation, the other a kind of attack.
const int KNOCKED = 10;
const int SOME_ENEMY_KIND = 10;

// The thrown speed comes from the interface and not from the actor's velocity: the plant case
// expects exactly the -350 given here.
class PlantDouble : public PostingActor, public IPlantAttacker
{
public:
    PlantDouble() : PostingActor(TQ_MESSAGE_TAG_PLANT) {}
    float GetAttackSpeed() const override { return Speed; }
    float Speed = -350.0f;
};

class CatBossDouble : public PostingActor, public ICatBoss
{
public:
    CatBossDouble() : PostingActor(TQ_MESSAGE_TAG_SKARNIX) {}
    void SetCatchFlag(bool caught) override { Caught = caught; }
    bool Caught = false;
};

// The hero waits at (500, 500) in the air with nothing under it; the
// garbage truck, the raven and the others stand to its right.
class HeroHurt : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        hurtPoint = 0;
        TotalTime = 0;
    }

    void TearDown() override
    {
        // The hero leaves its state before the base class tears down, so that the state's exit
        // runs while the hero still exists.
        if (Hero)
            Hero->ChangeState(nullptr);
        LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X = 0;
        LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y = 0;
        LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE = 0.0f;
        HeroStateTest::TearDown();
    }

    // The attack in the mailbox, the hurt state entered for it, and the
    // mailbox emptied as at the end of the frame.
    void hitBy(CActor* attacker, int damage, int kind)
    {
        Hero->AddAttacker(attacker, damage, kind);
        // The attack has to be in the mailbox before the state is entered, since entry reads it.
        // Emptying the mailbox afterwards keeps the next step from meeting the same hit again,
        // which for a hurt box would restart the state.
        Hero->ChangeState(hurt());
        Hero->m_msgPool->CleanMsgPool();
    }

    // The knock animation runs on, so that the hurt state does.
    void holdTheAnimation() { Hero->SetAnimation(Hero->m_curAnim, -1, false); }

    // Steps until the hero leaves the hurt state; the steps taken.
    int stepUntilItLeaves(unsigned ms = FRAME_MS, int most = 400)
    {
        // Stays zero when the hero is not in the hurt state at all; most caps the loop, by default
        // at 400 steps, so a state that does not end fails a later check.
        int steps = 0;
        while (state() == hurt() && steps < most) {
            step(ms);
            ++steps;
        }
        return steps;
    }

    static CState* hurt() { return CWormStateHurt::GetSingletonPtr(); }
    static CState* wait() { return CWormStateWait::GetSingletonPtr(); }
};

TEST_F(HeroHurt, AGarbageTruckThrowsTheHeroUpAndAwayAndTheThrowBrakesToRest)
{
    for (bool truckFacesRight : {true, false}) {
        SCOPED_TRACE(truckFacesRight ? "truck facing right" : "truck facing left");
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        PostingActor truck(TQ_MESSAGE_TAG_GARBAGE_TRUCK);
        truck.SetPosition(540.0f, 500.0f, 0.0f);
        truck.SetFace2(truckFacesRight);
        hitBy(&truck, 20, SOME_ENEMY_KIND);
        // The way the truck faces decides the direction, not where it stands: it is at x 540 in
        // both rounds, and facing right it throws the hero left.
        const float d = truckFacesRight ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(Hero->GetV().X, d * 2000.0f);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, -1500.0f);
        // The brake is twice the speed, set against it: thrown left at -2000, the hero gets an
        // acceleration of 4000.
        EXPECT_FLOAT_EQ(Hero->GetA().X, -2.0f * d * 2000.0f);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, 490.0f) << "lifted off what it stands on";
        EXPECT_EQ(Hero->m_curAnim, KNOCKED);
        EXPECT_EQ(Hero->m_pendingDamage, 20);
        EXPECT_FALSE(Hero->m_bHurtable);
        EXPECT_TRUE(Hero->m_bInvincibleAfterHurt);

        holdTheAnimation();
        float previous = Hero->GetV().X;
        for (int i = 0; i < 100; ++i) {
            step();
            ASSERT_EQ(state(), hurt());
            const float vx = Hero->GetV().X;
            EXPECT_GE(d * vx, 0.0f) << "never turned round, frame " << i;
            EXPECT_LT(std::fabs(vx), std::fabs(previous)) << "frame " << i;
            EXPECT_FLOAT_EQ(Hero->GetA().X, -2.0f * previous) << "a = -2 v, frame " << i;
            previous = vx;
        }
        // With a = -2 v two seconds leave 2000 x e^-4, about 37 px/s; the bound of e^-3.5, about
        // 60, leaves room for the coarse 20 ms steps.
        EXPECT_LT(std::fabs(previous), 2000.0f * std::exp(-3.5f)) << "about e^-4 after 2 s";

        // Braking that would turn the hero round stops it instead.
        Hero->SetA(d * 10.0f, Hero->GetA().Y);
        // The acceleration now has the sign of the speed and so no longer brakes; the state
        // answers by setting both to zero.
        step();
        EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
        EXPECT_FLOAT_EQ(Hero->GetA().X, 0.0f);

        Hero->ChangeState(wait());
        EXPECT_TRUE(Hero->m_bHurtable);
        // The invincible time starts on leaving the state, not at the hit; until then the cleared
        // m_bHurtable covers the hero.
        EXPECT_FLOAT_EQ(Hero->m_invincibleTime, static_cast<float>(WORM_INVINCIBLE_TIME));
        EXPECT_FLOAT_EQ(Hero->GetA().X, 0.0f);
        Hero->m_invincibleTime = 0.0f;
        // Left standing, this damage would keep the second round's hit from adding its own.
        Hero->m_pendingDamage = 0;
    }
}

// The peck's damage is dealt over 3001 ms: per frame the step of the
// running total, in all N(T x 100 / 3001) where T is the time when it ends.
TEST_F(HeroHurt, ARavensPeckHoldsTheHeroAndDealsItsDamageOutOverThreeSeconds)
{
    // A peck ends at the first frame that brings the time to 3001 ms. At 20 ms, 150 frames make
    // 3000, so a 151st runs and 3020 x 100 / 3001 = 100.63 rounds to 101; at 33 ms, 91 frames make
    // 3003, and 100.07 rounds to 100.
    const struct
    {
        unsigned frameMs;
        int frames;
        int total;
    } cases[] = {{33, 91, 100}, {40, 76, 101}, {20, 151, 101}, {7, 429, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames");
        PostingActor raven(TQ_MESSAGE_TAG_RAVEN);
        raven.SetPosition(520.0f, 480.0f, 0.0f);
        // Held in the air where it is, however long the peck.
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        Hero->SetA(0.0f, 0.0f);
        Hero->SetV(50.0f, 0.0f);
        hitBy(&raven, 100, ACTOR_ATTACK_CROWPECK);
        EXPECT_EQ(Hero->m_curAnim, 72);
        EXPECT_TRUE(Hero->m_hurtFlag);
        EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
        EXPECT_EQ(Hero->m_pendingDamage, 0) << "dealt out, not at once";

        int updates = 0;
        while (state() == hurt() && updates < 1000) {
            const int before = Hero->m_pendingDamage;
            step(c.frameMs);
            if (state() != hurt())
                break;
            ++updates;
            const int added = Hero->m_pendingDamage - before;
            // Steps of a rounded total differ by at most one from frame to frame: at 33 ms the
            // share is about 1.1, so a frame adds 1 or 2; at 7 ms it is about 0.23, so 0 or 1.
            const int most = static_cast<int>(std::ceil(c.frameMs * 100.0f / 3001.0f));
            EXPECT_GE(added, most - 1);
            EXPECT_LE(added, most);
            EXPECT_EQ(Hero->m_curAnim, 72) << "the peck loops";
        }
        EXPECT_EQ(state(), wait());
        EXPECT_EQ(updates, c.frames);
        EXPECT_EQ(Hero->m_pendingDamage, c.total);
        EXPECT_EQ(TotalTime, 0);
        EXPECT_FALSE(Hero->m_hurtFlag);
        EXPECT_FLOAT_EQ(Hero->m_invincibleTime, 0.0f) << "a peck leaves no invincibility";
        Hero->m_pendingDamage = 0;
    }
}

TEST_F(HeroHurt, AHitWhileDamageIsPendingKnocksTheHeroBackButTakesNoMoreHP)
{
    PostingActor gate(TQ_MESSAGE_TAG_GATE);
    gate.SetPosition(540.0f, 500.0f, 0.0f);
    // Damage of 25 not yet taken: the 40 of the new hit is dropped, while its animation and stop
    // still apply.
    Hero->m_pendingDamage = 25;
    Hero->SetV(120.0f, 0.0f);
    hitBy(&gate, 40, SOME_ENEMY_KIND);
    EXPECT_EQ(Hero->m_pendingDamage, 25);
    EXPECT_EQ(Hero->m_curAnim, KNOCKED);
    EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);

    // Nor does a peck that was cut short deal what it still owed in a later hit.
    Hero->ChangeState(wait());
    Hero->m_pendingDamage = 0;
    PostingActor raven(TQ_MESSAGE_TAG_RAVEN);
    hitBy(&raven, 100, ACTOR_ATTACK_CROWPECK);
    for (int i = 0; i < 10; ++i)
        step();
    // Ten 20 ms frames are 200 of the 3001 ms, so about 7 of the 100 have been dealt when the peck
    // is broken off.
    const int pecked = Hero->m_pendingDamage;
    EXPECT_GT(pecked, 0);
    Hero->ChangeState(wait());
    EXPECT_EQ(hurtPoint, 0);
    EXPECT_EQ(TotalTime, 0) << "the next peck runs its full time";
    hitBy(&gate, 40, SOME_ENEMY_KIND);
    holdTheAnimation();
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(state(), hurt());
    // The pecked damage is still pending, so the gate adds none, and an equal value also proves
    // that nothing left of the peck was dealt.
    EXPECT_EQ(Hero->m_pendingDamage, pecked);
}

// A hurt box has no attacker: the hero blinks from the hit on, stays
// hurtable, and gets no second spell when the hurt state ends; another
// attacker's spell starts only then.
TEST_F(HeroHurt, AHitWithoutAttackerBlinksAtOnceAndGrantsNoSecondInvincibility)
{
    PostingActor dog(TQ_MESSAGE_TAG_DOG);
    dog.SetPosition(540.0f, 500.0f, 0.0f);
    const struct
    {
        CActor* attacker;
        int kind;
        float blinkAtOnce;
        float blinkAfter;
    } cases[] = {
        {nullptr, ACTOR_ATTACK_GROUND_HURTBOX, 2.0f, 0.0f},
        {&dog, ACTOR_ATTACK_GENERAL, 0.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attacker ? "a dog" : "no attacker");
        Hero->m_bCanStand = true;
        hitBy(c.attacker, 30, c.kind);
        EXPECT_FLOAT_EQ(Hero->m_invincibleTime, c.blinkAtOnce);
        EXPECT_EQ(Hero->m_bHurtable, c.attacker == nullptr);
        EXPECT_EQ(Hero->m_bCanStand, c.attacker != nullptr);
        EXPECT_EQ(Hero->m_pendingDamage, 30);
        EXPECT_EQ(Hero->m_curAnim, KNOCKED);
        // The spell ran out meanwhile.
        Hero->m_invincibleTime = 0.0f;
        Hero->m_pendingDamage = 0;
        step();
        stepUntilItLeaves();
        EXPECT_NE(state(), hurt());
        EXPECT_TRUE(Hero->m_bHurtable);
        EXPECT_FLOAT_EQ(Hero->m_invincibleTime, c.blinkAfter);
        Hero->ChangeState(wait());
        Hero->m_invincibleTime = 0.0f;
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        Hero->SetV(0.0f, 0.0f);
    }

    // A hit without damage leaves the hero unblinking.
    hitBy(nullptr, 0, ACTOR_ATTACK_GROUND_HURTBOX);
    EXPECT_FLOAT_EQ(Hero->m_invincibleTime, 0.0f);
}

TEST_F(HeroHurt, ASecondHurtBoxOrPeckHitRestartsTheHurtState)
{
    hitBy(nullptr, 30, ACTOR_ATTACK_GROUND_HURTBOX);
    holdTheAnimation();
    // This and the invincible time are cleared so that the second hit can add damage and the 2.0
    // below can only be its own.
    Hero->m_pendingDamage = 0;
    Hero->m_invincibleTime = 0.0f;
    // hitBy() is not used here because it would change the state itself; the running hurt state
    // has to react to the mailbox in its step.
    Hero->AddAttacker(nullptr, 12, ACTOR_ATTACK_GROUND_HURTBOX);
    step();
    EXPECT_EQ(state(), hurt());
    EXPECT_EQ(Hero->m_pendingDamage, 12) << "entered anew and hurt again";
    EXPECT_FLOAT_EQ(Hero->m_invincibleTime, 2.0f);
    // Any other attack in the hurt state is not another hit.
    PostingActor dog(TQ_MESSAGE_TAG_DOG);
    Hero->m_pendingDamage = 0;
    holdTheAnimation();
    Hero->AddAttacker(&dog, 12, ACTOR_ATTACK_GENERAL);
    step();
    EXPECT_EQ(Hero->m_pendingDamage, 0);
}

TEST_F(HeroHurt, OnlyInTheOrganLevelAboveY1160DoesJumpLeaveTheKnockBack)
{
    // y grows downwards, so 500 is above the limit and 1200 below it; the third row changes only
    // the level's name.
    const struct
    {
        const char* level;
        float y;
        bool jumps;
    } cases[] = {{"organ", 500.0f, true}, {"organ", 1200.0f, false}, {"newScrapvale", 500.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " at y " + std::to_string(c.y));
        Level.LevelName = c.level;
        Hero->SetPosition(500.0f, c.y + 10.0f, 0.0f);
        PostingActor gate(TQ_MESSAGE_TAG_GATE);
        hitBy(&gate, 5, SOME_ENEMY_KIND);
        holdTheAnimation();
        // One step without the key shows that the state holds by itself, so leaving it in the next
        // is the jump's doing.
        step();
        ASSERT_EQ(state(), hurt());
        press(GAME_KEY_JUMP);
        step();
        EXPECT_EQ(state() == CWormStateJump::GetSingletonPtr(), c.jumps);
        EXPECT_EQ(state() == hurt(), !c.jumps);
        release(GAME_KEY_JUMP);
        step();
        Hero->ChangeState(wait());
        Hero->m_pendingDamage = 0;
        Hero->m_invincibleTime = 0.0f;
        Hero->SetV(0.0f, 0.0f);
    }
}

// What the neighbours of other worlds do to the hero, and what it tells them.
TEST_F(HeroHurt, EachAttackerThrowsTheHeroItsOwnWay)
{
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X = 0;
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y = 0;
    LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE = 0.0f;
    PlantDouble plant;
    CatBossDouble cat;
    PostingActor tongue(TQ_MESSAGE_TAG_LONG_TONGUE), chicken(TQ_MESSAGE_TAG_FLY_CHICKEN),
        pushBack(TQ_MESSAGE_TAG_PUSH_BACK), pushAlong(TQ_MESSAGE_TAG_PUSH_ALONG),
        electric(TQ_MESSAGE_TAG_ELECTRIC), dog(TQ_MESSAGE_TAG_DOG), organ(TQ_MESSAGE_TAG_ORGAN_BOSS);
    // The hero takes over this actor's own velocity: -260 comes back as the expected vx, where
    // push back gives 400 away from itself.
    pushAlong.SetV(-260.0f, 0.0f);
    // The hero comes in at (70, 30), so a 70 or 30 in a row means that part of the velocity was
    // left alone: the dog's bite stops x only, the cat boss stops both. A lift is the 10 px from y
    // 500 to 490. The long tongue's -0.0 compares equal to 0.
    const struct
    {
        const char* name;
        CActor* attacker;
        int kind;
        float attackerX;
        float vx;
        float vy;
        bool lifted;
        int anim;
        bool invincibleAfter;
    } cases[] = {
        {"plant", &plant, SOME_ENEMY_KIND, 540.0f, -350.0f, 30.0f, false, KNOCKED, false},
        {"cat boss", &cat, SOME_ENEMY_KIND, 540.0f, 0.0f, 0.0f, false, 78, true},
        {"untuned long tongue", &tongue, SOME_ENEMY_KIND, 540.0f, -0.0f, -0.0f, true, KNOCKED, true},
        {"fly chicken on the left", &chicken, SOME_ENEMY_KIND, 460.0f, 400.0f, 30.0f, false, KNOCKED, true},
        {"push back on the right", &pushBack, SOME_ENEMY_KIND, 540.0f, -400.0f, 30.0f, false, KNOCKED, false},
        {"push along on the right", &pushAlong, SOME_ENEMY_KIND, 540.0f, -260.0f, 30.0f, true, KNOCKED, false},
        {"any kind 46", &dog, 46, 500.0f, 400.0f, 30.0f, false, KNOCKED, false},
        {"electric", &electric, SOME_ENEMY_KIND, 540.0f, 70.0f, 30.0f, false, 11, true},
        {"dog's bite", &dog, ACTOR_ATTACK_DOGBITE, 540.0f, 0.0f, 30.0f, false, 73, false},
        {"organ boss", &organ, SOME_ENEMY_KIND, 540.0f, 70.0f, 30.0f, false, KNOCKED, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
        Hero->SetV(70.0f, 30.0f);
        Hero->SetAnimation(4, -1, true);
        c.attacker->SetPosition(c.attackerX, 500.0f, 0.0f);
        hitBy(c.attacker, 10, c.kind);
        EXPECT_FLOAT_EQ(Hero->GetV().X, c.vx);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, c.vy);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, c.lifted ? 490.0f : 500.0f);
        EXPECT_EQ(Hero->m_curAnim, c.anim);
        EXPECT_EQ(Hero->m_bInvincibleAfterHurt, c.invincibleAfter);
        EXPECT_EQ(Hero->m_pendingDamage, 10);
        Hero->ChangeState(wait());
        Hero->m_pendingDamage = 0;
        Hero->m_invincibleTime = 0.0f;
    }
    EXPECT_TRUE(cat.Caught);

    // A tuned long tongue throws the hero away from itself and brakes the throw.
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X = 600;
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y = 800;
    LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE = -1.5f;
    tongue.SetPosition(540.0f, 500.0f, 0.0f);
    hitBy(&tongue, 10, SOME_ENEMY_KIND);
    EXPECT_FLOAT_EQ(Hero->GetV().X, -600.0f);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -800.0f);
    // The brake is rate times speed: -1.5 x -600 = 900, against the throw to the left.
    EXPECT_FLOAT_EQ(Hero->GetA().X, 900.0f);
}

TEST_F(HeroHurt, ASnowballTellsItsThrowerThatItHit)
{
    PostingActor snowman(TQ_MESSAGE_TAG_SNOWMAN), dog(TQ_MESSAGE_TAG_DOG);
    for (PostingActor* thrower : {&snowman, &dog}) {
        // The attacker is the ball; the hero has to look through it to the actor it was made with
        // to find whom to tell.
        CAttachActor ball(thrower, 0.5f);
        ball.SetPosition(540.0f, 500.0f, 0.0f);
        hitBy(&ball, 10, SOME_ENEMY_KIND);
        Hero->ChangeState(wait());
        Hero->m_pendingDamage = 0;
        Hero->m_invincibleTime = 0.0f;
    }
    EXPECT_TRUE(dog.Received.empty()) << "only the snowman and the office worker are told";
    ASSERT_EQ(snowman.Received.size(), 1u);
    EXPECT_EQ(snowman.Received[0].tag, TQ_MESSAGE_TAG_WORM);
    EXPECT_EQ(snowman.Received[0].sub, -1);
    EXPECT_EQ(snowman.Received[0].sender, static_cast<CActor*>(Hero.get()));
}

// Cut in two by the centipede, the hero hides while its halves fly off, and
// is dead once they have left the screen.
TEST_F(HeroHurt, ACentipedesCutHidesTheHeroUntilTheHalvesAreGone)
{
    // Beside the sprite, where its image names are looked up.
    write("data/2d/qel_hurt_05.bsprite", test::spriteBytes(test::heroSprite()));
    vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
    ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/hero.bmp"));
    image->drop();
    PostingActor centipede(TQ_MESSAGE_TAG_CENTIPEDE);
    Hero->SetAnimation(4, -1, true);
    hitBy(&centipede, 10, SOME_ENEMY_KIND);
    EXPECT_TRUE(Hero->m_bCut);
    EXPECT_FALSE(Hero->m_visible);
    EXPECT_EQ(Hero->m_curAnim, 4) << "the animation is not changed";
    EXPECT_FALSE(Hero->m_bInvincibleAfterHurt);
    ASSERT_TRUE(Hero->m_cutUpper && Hero->m_cutLower);
    for (AnimObject2D* half : {Hero->m_cutUpper, Hero->m_cutLower}) {
        EXPECT_TRUE(half->m_visible);
        // Both halves start at the same point, (500, 468), which is 32 px up for a box 40 px high.
        EXPECT_FLOAT_EQ(half->m_pos.X, 500.0f);
        EXPECT_FLOAT_EQ(half->m_pos.Y, 500.0f - 40.0f * 4.0f / 5.0f) << "4/5 of the box up";
    }
    step();
    EXPECT_EQ(state(), hurt()) << "the halves are still on the screen";
    // Set by hand in place of waiting for the halves to leave the screen; the next step then goes
    // to the dead state.
    Hero->m_bCutGone = true;
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
}

} // namespace
