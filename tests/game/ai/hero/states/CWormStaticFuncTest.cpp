/*
 * Tests the transition predicates one at a time, by setting up the hero and calling each directly
 * with the state machine. A predicate returns the state to go to, or null for no change, and
 * leaves the switch itself to the caller. Several also act on the hero while answering: they set
 * flags, bind it to a message's sender, turn it, refill hit points or play effects. Messages stay
 * pending after being read, so the tables clear the message pool between rows. Keys are compared
 * between two snapshots, so the number of snapshotKeys() calls decides whether a key counts as
 * pressed or held.
 */
#include "ai/hero/states/CWormStaticFunc.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateSpin.h"
#include "ai/hero/states/CWormStateStandOnVehicle.h"
#include "ai/hero/states/CWormStateWait.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/hero/HeroStateTestSupport.h"
#include "game/common/sound/MixerTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::HolderDouble;
using test::PostingActor;
using test::PulleyDouble;
using test::VehicleDouble;

class HeroPredicates : public test::HeroStateTest
{
};

TEST_F(HeroPredicates, UnlimitedHitPointsRefillInsteadOfDyingAlsoBelowTheLevel)
{
    // The refill is the multiple times 100, so 7 gives the 700 expected in the table.
    WORM_MAX_HP_MULTIPLE = 7;
    const struct
    {
        bool unlimited;
        // A refill does not lower anything: the unlimited hero with 1000 keeps 1000 although the
        // full value is 700. Falling out of the level kills a hero without the option whatever its
        // hit points, and leaves the number as it was.
        int hp;
        bool belowLevel;
        bool dies;
        int hpAfter;
    } cases[] = {
        {false, 0, false, true, 0},      {true, 0, false, false, 700},   {true, 0, true, false, 700},
        {true, 1000, true, false, 1000}, {false, 1000, true, true, 1000}, {false, 1000, false, false, 1000},
    };
    for (const auto& c : cases) {
        g_bUnlimitHP = c.unlimited;
        Hero->SetHP(c.hp);
        // The hero's box spans y 460..500.
        Level.AreaBottom = c.belowLevel ? 450.0f : 10000.0f;
        // The predicate refills the hit points itself, so they are checked after the call and not
        // before.
        CState* next = CWormStaticFunc::IsDead(machine());
        EXPECT_EQ(next, c.dies ? CWormStateDead::GetSingletonPtr() : nullptr)
            << "unlimited " << c.unlimited << " hp " << c.hp << " below " << c.belowLevel;
        EXPECT_EQ(Hero->GetHP(), c.hpAfter) << "unlimited " << c.unlimited << " hp " << c.hp;
    }
}

TEST_F(HeroPredicates, AnUnlimitedHeroBelowTheLevelStaysInItsStateFrameAfterFrame)
{
    g_bUnlimitHP = true;
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    // The hero's box ends at 500, so with the bottom at 450 the hero is out of the level from the
    // first frame on. Its hit points are also taken away before each step, so both reasons to die
    // come up every frame.
    Level.AreaBottom = 450.0f;
    for (int frame = 0; frame < 5; ++frame) {
        Hero->SetHP(0);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr()) << "frame " << frame;
        EXPECT_EQ(Hero->GetHP(), WORM_MAX_HP_MULTIPLE * 100);
    }
}

TEST_F(HeroPredicates, AnInvincibleHeroIsHurtOnlyByAHurtBoxOrAPeck)
{
    PostingActor dog(TQ_MESSAGE_TAG_DOG);
    const struct
    {
        // While the invincible time is above 0, the dog's two attacks and the general one are
        // ignored. The ground's hurt box and the crow's peck go through at the same 1.5.
        int kind;
        float invincible;
        bool hurt;
    } cases[] = {
        {ACTOR_ATTACK_DOGHOP, 0.0f, true},           {ACTOR_ATTACK_DOGBITE, 0.0f, true},
        {ACTOR_ATTACK_DOGHOP, 1.5f, false},          {ACTOR_ATTACK_DOGBITE, 1.5f, false},
        {ACTOR_ATTACK_GENERAL, 1.5f, false},         {ACTOR_ATTACK_GROUND_HURTBOX, 1.5f, true},
        {ACTOR_ATTACK_CROWPECK, 1.5f, true},
    };
    for (const auto& c : cases) {
        // Drops the attack of the previous row, which the "no attack" check would otherwise still
        // find.
        Hero->m_msgPool->CleanMsgPool();
        Hero->m_invincibleTime = c.invincible;
        EXPECT_EQ(CWormStaticFunc::IsHurt(machine()), nullptr) << "no attack";
        Hero->AddAttacker(&dog, 10, c.kind);
        EXPECT_EQ(CWormStaticFunc::IsHurt(machine()), c.hurt ? CWormStateHurt::GetSingletonPtr() : nullptr)
            << "kind " << c.kind << " invincible " << c.invincible;
    }
}

TEST_F(HeroPredicates, AUfoCatchesOnlyMoreThanHalfASecondAfterARelease)
{
    HolderDouble ufo(TQ_MESSAGE_TAG_UFO);
    // Release times are given relative to this moment. The pause has to be longer than 500 ms: 500
    // is still refused and 501 is caught.
    const float now = static_cast<float>(Timer->GetCurrentTime());
    const struct
    {
        float sinceRelease;
        bool attacking;
        bool caught;
    } cases[] = {
        {100.0f, false, false}, {500.0f, false, false}, {501.0f, false, true}, {2000.0f, true, false},
    };
    for (const auto& c : cases) {
        Hero->m_msgPool->CleanMsgPool();
        Hero->m_bindReleaseTime = now - c.sinceRelease;
        ufo.Attacking = c.attacking;
        ufo.post(*Hero, 1024);
        EXPECT_EQ(CWormStaticFunc::IsCaughtByUfo(machine()), c.caught ? CWormStateBindHurt::GetSingletonPtr() : nullptr)
            << c.sinceRelease << " ms, attacking " << c.attacking;
        // IsBindHurt asks about the separate holders in turn, so a catch by the UFO must come out
        // of it as well.
        EXPECT_EQ(CWormStaticFunc::IsBindHurt(machine()), c.caught ? CWormStateBindHurt::GetSingletonPtr() : nullptr);
    }

    // Never in mid-jump, nor while something else holds the hero.
    ufo.Attacking = false;
    // With the release this far back the pause is over, and the catch message of the last row is
    // still pending. What remains to decide is the hero's state and whether something already
    // holds it, which the middle check proves by succeeding.
    Hero->m_bindReleaseTime = 0.0f;
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    EXPECT_EQ(CWormStaticFunc::IsCaughtByUfo(machine()), nullptr);
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_NE(CWormStaticFunc::IsCaughtByUfo(machine()), nullptr);
    HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    Hero->m_boundActor = &cat;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByUfo(machine()), nullptr);
    // The cat is a local, so the hero must not be left pointing at it.
    Hero->m_boundActor = nullptr;
}

TEST_F(HeroPredicates, HoldersCatchOnlyWhileTheyHoldNobodyElse)
{
    HolderDouble cat(TQ_MESSAGE_TAG_HERCULES);
    HolderDouble granny(TQ_MESSAGE_TAG_GRANNY);
    HolderDouble snake(TQ_MESSAGE_TAG_USB_SNAKE);
    HolderDouble squirrel(TQ_MESSAGE_TAG_SQUIRREL);
    PostingActor other(TQ_MESSAGE_TAG_DOG);
    CState* held = CWormStateBindHurt::GetSingletonPtr();

    // Each holder has its own catch code: 1024 for the cat, 4096 for the granny and 0x8000 for the
    // snake. Other codes from the same sender, such as 2048 or 0x2000, are not a catch.
    cat.post(*Hero, 2048);
    granny.post(*Hero, 0x2000);
    EXPECT_EQ(CWormStaticFunc::IsBindHurt(machine()), nullptr) << "not their catch codes";

    cat.post(*Hero, 1024);
    // The holder is busy with another actor, so it is refused. Once it is free the same message
    // succeeds without being posted again.
    cat.m_boundActor = &other;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByHercules(machine()), nullptr);
    cat.m_boundActor = nullptr;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByHercules(machine()), held);

    granny.post(*Hero, 4096);
    granny.m_boundActor = &other;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByGranny(machine()), nullptr);
    granny.m_boundActor = nullptr;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByGranny(machine()), held);

    // The snake is taken as the hero's holder as soon as its message is seen.
    snake.post(*Hero, 0x8000);
    snake.m_boundActor = &other;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByUsbSnake(machine()), nullptr);
    // The binding happens even though the catch was refused, so it has to be undone by hand before
    // the second try, which expects a free hero.
    EXPECT_EQ(Hero->m_boundActor, &snake);
    Hero->m_boundActor = nullptr;
    snake.m_boundActor = nullptr;
    EXPECT_EQ(CWormStaticFunc::IsCaughtByUsbSnake(machine()), held);

    // The red monster catches with any sub unless its attack runs, and even
    // a held hero.
    Hero->m_boundActor = &cat;
    squirrel.post(*Hero, 8);
    squirrel.Attacking = true;
    EXPECT_EQ(CWormStaticFunc::IsCaughtBySquirrel(machine()), nullptr);
    squirrel.Attacking = false;
    EXPECT_EQ(CWormStaticFunc::IsCaughtBySquirrel(machine()), held);
    Hero->m_boundActor = nullptr;
}

TEST_F(HeroPredicates, AJumpStartsOnTheFootProbeAFrameBeforeLanding)
{
    const struct
    {
        // Either the real contact or the probe is enough together with a press. Neither of them
        // starts a jump without the key, and the key does nothing in mid-air.
        bool canStand;
        bool preCanStand;
        bool pressed;
        bool jumps;
    } cases[] = {
        {true, false, true, true},  {false, true, true, true},   {false, false, true, false},
        {true, true, false, false}, {false, true, false, false},
    };
    for (const auto& c : cases) {
        Hero->CleanAllFlag();
        Hero->m_bCanStand = c.canStand;
        Hero->m_bPreCanStand = c.preCanStand;
        // No ground flags, which keeps a tyre contact out of the result: flag 4 with upward speed
        // would start a jump without a key.
        Hero->m_groundFlags = 0;
        if (c.pressed)
            press(GAME_KEY_JUMP);
        // Makes the key known to the hero. A press is a key that is down in this snapshot and was
        // up in the one before.
        snapshotKeys();
        EXPECT_EQ(CWormStaticFunc::IsJump(machine()), c.jumps ? CWormStateJump::GetSingletonPtr() : nullptr)
            << "stand " << c.canStand << " probe " << c.preCanStand << " pressed " << c.pressed;
        // The predicate sets the flag itself, and only when it answers with a jump.
        EXPECT_EQ(Hero->IsFlagSet(HERO_FLAG_JUMP), c.jumps);
        // The release needs its own snapshot, or the next row's press would look like a key still
        // held.
        release(GAME_KEY_JUMP);
        snapshotKeys();
    }

    // Held from an earlier frame is no press.
    press(GAME_KEY_JUMP);
    // The first snapshot records the press and the second makes it old, so the key now counts as
    // held.
    snapshotKeys();
    snapshotKeys();
    Hero->m_bCanStand = true;
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), nullptr);
}

TEST_F(HeroPredicates, ASuperJumpOrTheJunkPileLaunchStartsAJump)
{
    CTrigger superJump;
    superJump.m_tag = TQ_MESSAGE_TAG_SUPER_JUMP;
    // In the air and with no key down, an ordinary jump is ruled out, so the trigger alone must
    // cause the one below.
    Hero->m_bCanStand = false;
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), nullptr);
    Hero->AddTrigger(&superJump);
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), CWormStateJump::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_JUMP));

    // Removes the super jump and its flag, so that the second half starts from no reason to jump.
    Hero->m_msgPool->CleanMsgPool();
    Hero->CleanAllFlag();
    PostingActor chunk(TQ_MESSAGE_TAG_CHUNK);
    // 2048 is not the launch code; 1024 is.
    chunk.post(*Hero, 2048);
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), nullptr);
    chunk.post(*Hero, 1024, 300);
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), CWormStateJump::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_JUMP));
}

TEST_F(HeroPredicates, TheFirstShootPressAfterThePlasmaRanOutIsSwallowed)
{
    CWeaponInfo& weapons = Hero->m_weaponInfo;
    CState* shoot = CWormStateShoot::GetSingletonPtr();

    // With plasma only a press shoots.
    weapons.m_ammo[WORM_ATTACK_PLASMA] = 3;
    press(GAME_KEY_SHOOT);
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), shoot);
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), nullptr) << "held";
    release(GAME_KEY_SHOOT);
    snapshotKeys();

    // The last charge is gone: the next press is swallowed, holding fires the gun.
    weapons.m_ammo[WORM_ATTACK_PLASMA] = 0;
    weapons.m_ammo[WORM_ATTACK_SHOOT] = 100;
    // Marks that the plasma has just run out. The flag survives frames without the key and is
    // cleared by the press it swallows, so that a key still down from the last charge does not go
    // straight on to the gun.
    weapons.m_bShootFlag2 = true;
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), nullptr) << "no key";
    EXPECT_TRUE(weapons.m_bShootFlag2);
    press(GAME_KEY_SHOOT);
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), nullptr) << "the swallowed press";
    EXPECT_FALSE(weapons.m_bShootFlag2);
    // A second snapshot with the key still down: the gun fires while held, where plasma needed a
    // new press.
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), shoot) << "held";

    // Nothing to fire, or no suit.
    weapons.m_ammo[WORM_ATTACK_SHOOT] = 0;
    // The key stays down from here on, so the missing ammunition is what stops the shot, and after
    // that the missing suit.
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), nullptr);
    weapons.m_ammo[WORM_ATTACK_SHOOT] = 100;
    Hero->m_bBare = true;
    EXPECT_EQ(CWormStaticFunc::IsShoot(machine()), nullptr);
}

// The bounce sound from a test bank, mixed by the test itself.
class HeroBounce : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Four mixer buffers long, so the sound is still playing after the test has mixed one. The
        // file must exist before the manager loads the bank below.
        Dir.write("data/sounds/SFX/BOINK.wav", test::wavFile(test::constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 900)));
        // The sound manager brings its own script state; the hero's comes back after.
        heroScript = L;
        // A minimal sound script: the ALL_LEVEL group holds one file, and any other group is
        // empty.
        sound.reset(new test::StartedSoundManager(Dir.root(), R"(
            function GetSFXCount(name) if name == "ALL_LEVEL" then return 1 end return 0 end
            function GetSFXFileNames(name, index) return "SFX/BOINK" end
            function GetInfoByName(name) return {} end
        )"));
        sound->manager->LoadSound("ALL_LEVEL");
    }

    void TearDown() override
    {
        // Undone in reverse order: the manager goes first, then the hero's script state is put
        // back, so that the base class tears down with the state it set up.
        sound.reset();
        L = heroScript;
        HeroStateTest::TearDown();
    }

    // Bytes of the bounce sound mixed since it last started; -1 while silent.
    static long bounceMixed()
    {
        for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i) {
            const SDLAudioVoice& voice = SDLPlayer->voice(i);
            if (voice.active && voice.slot >= 0)
                return voice.position - SDLPlayer->slotEntry(voice.slot).data;
        }
        return -1;
    }

    // The tyre contact of the last physics step has thrown the hero up.
    void bounceOffATyre()
    {
        // All three are needed for a bounce: contact, the tyre's ground flag 4 and an upward
        // speed, which is negative here.
        Hero->m_bCanStand = true;
        Hero->m_groundFlags = 4;
        Hero->SetV(0.0f, -600.0f);
    }

    std::unique_ptr<test::StartedSoundManager> sound;
    lua_State* heroScript = nullptr;
};

TEST_F(HeroBounce, EveryBounceOffATyrePlaysTheSoundAndTheTyresOnce)
{
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(bounceMixed(), -1);
    bounceOffATyre();
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), CWormStateJump::GetSingletonPtr());
    // A bounce leads to the same state as a jump but sets its own flag, which is how the two are
    // told apart.
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_BOUNCE));
    EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_JUMP));
    // 0 means started with nothing mixed yet, where -1 would mean silence.
    EXPECT_EQ(bounceMixed(), 0);
    ASSERT_EQ(Level.plays(CEffect::TQ_EFFECT_TYRE).size(), 1u);
    // The effect is played at the hero's own position, (500, 500), at the bottom of its box.
    EXPECT_FLOAT_EQ(Level.plays(CEffect::TQ_EFFECT_TYRE)[0].x, 500.0f);
    EXPECT_FLOAT_EQ(Level.plays(CEffect::TQ_EFFECT_TYRE)[0].y, 500.0f);

    // Falling back, and standing on the tyre, are no bounce: the sound plays on.
    test::mixBuffers(1);
    // A position above 0 to compare with: a restart would put it back to 0, so an unchanged value
    // proves that the sound was left alone.
    const long mixed = bounceMixed();
    EXPECT_GT(mixed, 0);
    // Contact and tyre flag are still set, so the speed alone makes the difference: 300 is
    // downwards and 0 is at rest.
    Hero->SetV(0.0f, 300.0f);
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), nullptr);
    Hero->SetV(0.0f, 0.0f);
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), nullptr);
    EXPECT_EQ(bounceMixed(), mixed);
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_TYRE).size(), 1u);

    // The next bounce starts it again while it still plays.
    bounceOffATyre();
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), CWormStateJump::GetSingletonPtr());
    EXPECT_EQ(bounceMixed(), 0);
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_TYRE).size(), 2u);
}

TEST_F(HeroBounce, ALevelWithoutTheTyresStillBounces)
{
    // The level now has no effects to give, and the jump and the sound must not depend on them.
    Level.WithEffects = false;
    bounceOffATyre();
    EXPECT_EQ(CWormStaticFunc::IsJump(machine()), CWormStateJump::GetSingletonPtr());
    EXPECT_EQ(bounceMixed(), 0);
}

TEST_F(HeroPredicates, AVehicleIsBoardedByItsKindsRule)
{
    CState* jump = CWormStateJump::GetSingletonPtr();
    CState* wait = CWormStateWait::GetSingletonPtr();
    CState* ride = CWormStateStandOnVehicle::GetSingletonPtr();
    const struct
    {
        // The mouse takes a hero that is jumping, moving down and finds it available. The
        // submarine also wants a jump and an available vehicle, but takes a rising hero too. The
        // cage takes a standing hero even while not available. The last tag is not boarded here:
        // it has its own predicate, which carries the hero off.
        TQ_MESSAGE_TAG tag;
        CState* from;
        float vy;
        bool available;
        bool boards;
    } cases[] = {
        {TQ_MESSAGE_TAG_BIG_MOUSE, jump, 50.0f, true, true},    {TQ_MESSAGE_TAG_BIG_MOUSE, jump, -50.0f, true, false},
        {TQ_MESSAGE_TAG_BIG_MOUSE, wait, 50.0f, true, false},   {TQ_MESSAGE_TAG_BIG_MOUSE, jump, 50.0f, false, false},
        {TQ_MESSAGE_TAG_IRON_CAGE, wait, 0.0f, false, true},    {TQ_MESSAGE_TAG_SUBMARINE, jump, -50.0f, true, true},
        {TQ_MESSAGE_TAG_SUBMARINE, jump, 50.0f, false, false},  {TQ_MESSAGE_TAG_SUBMARINE, wait, 50.0f, true, false},
        {TQ_MESSAGE_TAG_WOFFEL, jump, 50.0f, true, false},
    };
    for (const auto& c : cases) {
        VehicleDouble vehicle(c.tag);
        vehicle.Available = c.available;
        // The state is changed before the speed is set, because entering the idle state from a
        // jump takes the speed away.
        Hero->ChangeState(c.from);
        Hero->SetV(0.0f, c.vy);
        Hero->m_msgPool->CleanMsgPool();
        // 2048 is the code for letting the hero go and must not be read as the boarding code 1024.
        vehicle.post(*Hero, 2048);
        EXPECT_EQ(CWormStaticFunc::IsCanStandOnVehicle(machine()), nullptr) << "not a boarding";
        vehicle.post(*Hero, 1024);
        EXPECT_EQ(CWormStaticFunc::IsCanStandOnVehicle(machine()), c.boards ? ride : nullptr)
            << std::hex << c.tag << std::dec << " vy " << c.vy << " available " << c.available;
        EXPECT_EQ(CWormStaticFunc::IsCaptureByWoffel(machine()), c.tag == TQ_MESSAGE_TAG_WOFFEL ? ride : nullptr);
    }
    // The vehicles were locals of the loop, so the last one's messages are dropped now that their
    // sender is gone.
    Hero->m_msgPool->CleanMsgPool();
}

TEST_F(HeroPredicates, AVehicleLetsTheHeroGoByItsKindsRule)
{
    CState* wait = CWormStateWait::GetSingletonPtr();
    const struct
    {
        TQ_MESSAGE_TAG tag;
        // A 3 here makes the submarine's release deadly, where 0 lets the hero idle. A squirrel
        // already waiting takes the hero over as it leaves the mouse.
        int param1;
        bool squirrelWaits;
        CState* next;
    } cases[] = {
        {TQ_MESSAGE_TAG_BIG_MOUSE, 0, false, wait},
        {TQ_MESSAGE_TAG_BIG_MOUSE, 0, true, CWormStateBindHurt::GetSingletonPtr()},
        {TQ_MESSAGE_TAG_SUBMARINE, 0, false, wait},
        {TQ_MESSAGE_TAG_SUBMARINE, 3, false, CWormStateDead::GetSingletonPtr()},
        {TQ_MESSAGE_TAG_IRON_CAGE, 0, false, wait},
        {TQ_MESSAGE_TAG_WOFFEL, 0, false, CWormStateJump::GetSingletonPtr()},
    };
    for (const auto& c : cases) {
        VehicleDouble vehicle(c.tag);
        HolderDouble squirrel(TQ_MESSAGE_TAG_SQUIRREL);
        Hero->m_msgPool->CleanMsgPool();
        Hero->CleanAllFlag();
        // Both parts are nonzero, so that the checks below can tell a speed that was kept from one
        // that was set.
        Hero->SetV(100.0f, 70.0f);
        EXPECT_EQ(CWormStaticFunc::IsLeaveVehicle(machine()), nullptr) << "no message";
        vehicle.post(*Hero, 2048, c.param1);
        if (c.squirrelWaits)
            squirrel.post(*Hero, 1);
        EXPECT_EQ(CWormStaticFunc::IsLeaveVehicle(machine()), c.next) << std::hex << c.tag;
        const bool companion = c.tag == TQ_MESSAGE_TAG_WOFFEL;
        // This one throws the hero off: it sets the fall flag and replaces the sideways speed of
        // 100 by -200, leaving the 70 downwards as it was. The other vehicles change neither.
        EXPECT_EQ(Hero->IsFlagSet(HERO_FLAG_FALL), companion);
        EXPECT_FLOAT_EQ(Hero->GetV().X, companion ? -200.0f : 100.0f);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, 70.0f);
    }
    Hero->m_msgPool->CleanMsgPool();
}

TEST_F(HeroPredicates, AFallingHeroTakesHoldOfAFreePulleyOrAHangLine)
{
    PulleyDouble pulley;
    CState* hang = CWormStateHang::GetSingletonPtr();
    const struct
    {
        // Taking hold needs a downward speed, a free pulley and the suit. Each later row takes one
        // of these away from the first.
        float vy;
        bool free;
        bool bare;
        bool hangs;
    } cases[] = {
        {100.0f, true, false, true},
        {0.0f, true, false, false},
        {100.0f, false, false, false},
        {100.0f, true, true, false},
    };
    for (const auto& c : cases) {
        Hero->m_msgPool->CleanMsgPool();
        pulley.Free = c.free;
        Hero->m_bBare = c.bare;
        Hero->SetV(0.0f, c.vy);
        pulley.post(*Hero, 2);
        EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), nullptr) << "a let-go is no hold";
        pulley.post(*Hero, 1);
        EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), c.hangs ? hang : nullptr)
            << "vy " << c.vy << " free " << c.free << " bare " << c.bare;
    }

    // A hang line under the hand: line type 4 as the sub, on the line.
    Hero->m_bBare = false;
    // Rising on purpose: a pulley would refuse this, but a hang line takes the hero at -100 as
    // well.
    Hero->SetV(0.0f, -100.0f);
    Hero->m_msgPool->CleanMsgPool();
    PostingActor lines(TQ_MESSAGE_TAG_LINE);
    // The last argument tells where the hand is: 2 is above the line and 1 is on it, and only the
    // second is a hold.
    lines.post(*Hero, 4, 0, 2);
    EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), nullptr) << "above the line";
    Hero->m_msgPool->CleanMsgPool();
    lines.post(*Hero, 4, 0, 1);
    EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), hang);
    // The message is still pending, so this flag alone now prevents the hold.
    Hero->m_bCanHang = false;
    EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), nullptr);
}

TEST_F(HeroPredicates, RunningFacesTheHeldDirection)
{
    const struct
    {
        bool left;
        bool right;
        bool canStand;
        bool runs;
        bool facesRight;
    } cases[] = {
        {false, true, true, true, true},   {true, false, true, true, false},   {true, true, true, false, false},
        {false, false, true, false, false}, {true, false, false, false, true},
    };
    // A run needs ground under the hero and exactly one direction key; both keys together cancel
    // out. In the rows that run, the hero starts facing the wrong way, so that the turn is seen to
    // come from the predicate.
    for (const auto& c : cases) {
        // A run turns the hero; anything else leaves its facing.
        Hero->SetFace2(c.runs ? !c.facesRight : c.facesRight);
        Hero->m_bCanStand = c.canStand;
        if (c.left)
            press(GAME_KEY_LEFT);
        if (c.right)
            press(GAME_KEY_RIGHT);
        snapshotKeys();
        EXPECT_EQ(CWormStaticFunc::IsRun(machine()), c.runs ? CWormStateRun::GetSingletonPtr() : nullptr)
            << "left " << c.left << " right " << c.right << " stand " << c.canStand;
        EXPECT_EQ(Hero->IsFace2Right(), c.facesRight) << "left " << c.left << " right " << c.right;
        release(GAME_KEY_LEFT);
        release(GAME_KEY_RIGHT);
        // Takes the release in, so that the next row starts with no direction held.
        snapshotKeys();
    }
}

TEST_F(HeroPredicates, LandingAfterARunningJumpRaisesDustOnGroundOnly)
{
    CState* wait = CWormStateWait::GetSingletonPtr();
    Hero->m_bCanStand = true;
    // Flag 2 is ground that can be passed from below, so contact alone is no landing there: the
    // hero must also be moving down.
    Hero->m_groundFlags = 2;
    Hero->SetV(0.0f, -10.0f);
    EXPECT_EQ(CWormStaticFunc::IsLand(machine()), nullptr) << "rising through the ground";
    Hero->SetV(0.0f, 10.0f);
    EXPECT_EQ(CWormStaticFunc::IsLand(machine()), wait);
    EXPECT_TRUE(Level.plays(CEffect::TQ_EFFECT_SMOKE).empty()) << "no running jump";
    // Dust depends on this flag: the same landing just before raised none.
    Hero->SetFlag(HERO_FLAG_RUN_JUMP);
    EXPECT_EQ(CWormStaticFunc::IsLand(machine()), wait);
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_SMOKE).size(), 1u);
    // Flag 16 is a solid box. It counts as a landing even at an upward speed, and the dust count
    // stays at 1.
    Hero->m_groundFlags = 16;
    Hero->SetV(0.0f, -10.0f);
    EXPECT_EQ(CWormStaticFunc::IsLand(machine()), wait) << "a solid box is no ground to pass";
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_SMOKE).size(), 1u);
    Hero->m_bCanStand = false;
    EXPECT_EQ(CWormStaticFunc::IsLand(machine()), nullptr);
}

TEST_F(HeroPredicates, AFallingLevelWaitsInTheFlyState)
{
    // Besides choosing the state, the call gives the hero normal gravity, as the next check shows.
    EXPECT_EQ(CWormStaticFunc::InitToWait(machine()), CWormStateWait::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G));
    Level.LevelType = LEVEL_TYPE_FALLING;
    EXPECT_EQ(CWormStaticFunc::InitToWait(machine()), CQelFallStateFly::GetSingletonPtr());
    // The falling level is decided before standing is looked at, so the hero goes to the fly state
    // with nothing under its feet.
    Hero->m_bCanStand = false;
    EXPECT_EQ(CWormStaticFunc::IsWait(machine()), CQelFallStateFly::GetSingletonPtr());
    Level.LevelType = LEVEL_TYPE_NORMAL;
    EXPECT_EQ(CWormStaticFunc::IsWait(machine()), nullptr) << "not standing";
    Hero->m_bCanStand = true;
    EXPECT_EQ(CWormStaticFunc::IsWait(machine()), CWormStateWait::GetSingletonPtr());
    // The hero still stands, so the key that is down is what refuses the idle state.
    press(GAME_KEY_DOWN);
    snapshotKeys();
    EXPECT_EQ(CWormStaticFunc::IsWait(machine()), nullptr) << "a key is down";
}

TEST_F(HeroPredicates, AFanSpinsTheHeroAndBecomesWhatItIsBoundTo)
{
    PostingActor fan(TQ_MESSAGE_TAG_FAN);
    EXPECT_EQ(CWormStaticFunc::IsWormSpin(machine()), nullptr);
    fan.post(*Hero, 1);
    EXPECT_EQ(CWormStaticFunc::IsWormSpin(machine()), CWormStateSpin::GetSingletonPtr());
    // The binding is made by the predicate itself, before any state is changed. It is undone below
    // because the fan is a local.
    EXPECT_EQ(Hero->m_boundActor, &fan);
    Hero->m_boundActor = nullptr;
}

TEST_F(HeroPredicates, MessagesWithoutASenderNeverCrashAPredicate)
{
    for (TQ_MESSAGE_TAG tag : {TQ_MESSAGE_TAG_UFO, TQ_MESSAGE_TAG_HERCULES, TQ_MESSAGE_TAG_SQUIRREL,
                               TQ_MESSAGE_TAG_GRANNY, TQ_MESSAGE_TAG_USB_SNAKE, TQ_MESSAGE_TAG_WHEEL,
                               TQ_MESSAGE_TAG_SUBMARINE, TQ_MESSAGE_TAG_FAN, TQ_MESSAGE_TAG_ARMOR,
                               TQ_MESSAGE_TAG_ROLL_UP}) {
        TQ_MESSAGE_PACK pack;
        pack.tag = tag;
        // -1 has every bit set, so it matches any code tested as a bit and leads the predicates on
        // to the sender, which is not filled in here.
        pack.sub = -1;
        Hero->ReceiveMsg(pack);
    }
    // Bare, since a suit is put on by a hero without one.
    Hero->m_bBare = true;
    Hero->SetV(0.0f, -100.0f);
    EXPECT_EQ(CWormStaticFunc::IsBindHurt(machine()), nullptr);
    EXPECT_EQ(CWormStaticFunc::IsWormSpin(machine()), nullptr);
    EXPECT_EQ(CWormStaticFunc::IsPutOnArmor(machine()), nullptr);
    EXPECT_EQ(CWormStaticFunc::IsCanStandOnVehicle(machine()), nullptr);
    EXPECT_FALSE(CWormStaticFunc::IsOnRollUp(machine()));
    // Letting go does not depend on the sender, so the hero still goes back to idling.
    EXPECT_EQ(CWormStaticFunc::IsLeaveVehicle(machine()), CWormStateWait::GetSingletonPtr());
    // Hanging needs the suit and a downward speed, so both are turned round. Otherwise the
    // predicate would refuse for those reasons before it came to the sender.
    Hero->m_bBare = false;
    Hero->SetV(0.0f, 100.0f);
    EXPECT_EQ(CWormStaticFunc::IsCanHang(machine()), nullptr);
}

} // namespace
