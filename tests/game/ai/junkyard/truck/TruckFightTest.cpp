// The garbage truck's fight: its phases by HP, the hits each phase takes or
// loses, the man's shake and the difficulty's part in it.

#include "ai/junkyard/truck/CGarbageTruckDie.h"
#include "ai/junkyard/truck/CGarbageTruckJump.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"
#include "ai/junkyard/truck/CGarbageTruckManShake.h"
#include "ai/junkyard/truck/CGarbageTruckManStamp.h"
#include "ai/junkyard/truck/CGarbageTruckRun.h"

#include "TruckTestSupport.h"

#include <algorithm>

namespace test {
namespace {

// Walks the garbage truck through its whole fight and checks which state it is in after each hit
// or frame. The helpers at the top fetch each state's singleton, so a test can compare it by
// pointer with the truck's current state. A test gets a truck in the phase it needs, changes its
// HP or hits it, steps it with frames, and then reads its state, HP, speed, facing, sounds and
// camera shakes. Sounds and shakes pile up across steps, so tests clear them just before the step
// they measure. Heroes stay in the level until moved or cleared and can set off a shake at any
// later frame.
CState* IdleState() { return CGarbageTruckManIdle::GetSingletonPtr(); }
CState* ShakeState() { return CGarbageTruckManShake::GetSingletonPtr(); }
CState* StampState() { return CGarbageTruckManStamp::GetSingletonPtr(); }
CState* JumpState() { return CGarbageTruckJump::GetSingletonPtr(); }
CState* RunState() { return CGarbageTruckRun::GetSingletonPtr(); }
CState* DieState() { return CGarbageTruckDie::GetSingletonPtr(); }

// Compares by text, since std::find matches std::string elements against the C string. Nothing
// played gives false, which is what the plasma test relies on.
bool playedAny(const std::vector<std::string>& played, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (std::find(played.begin(), played.end(), name) != played.end())
            return true;
    return false;
}

TEST_F(TruckTest, IsBuiltAtFullHPWithItsTuningAndWaitsForItsTrigger)
{
    // The script and the difficulty are changed before the truck is built, because the HP, limits
    // and speed checked below are already expected right after makeTruck.
    lua("TRUCK.TRUCK_RUN_SPEED = 80; FACTORS.hard = 1.5");
    Level.Difficulty = 2;
    CGarbageTruckBoss* truck = makeTruck();
    EXPECT_EQ(truck->GetType(), static_cast<int>(TQ_MESSAGE_TAG_GARBAGE_TRUCK));
    EXPECT_EQ(truck->GetMaxHP(), 150) << "100 at the hard factor";
    EXPECT_EQ(truck->m_hpBase, 150);
    // The stamp limit of 80 grows by the same factor as the HP: 80 x 1.5 = 120. It is a class-wide
    // value, not one of this truck alone.
    EXPECT_FLOAT_EQ(CGarbageTruckBoss::BOSS_STAMP_HP, 120.0f) << "the thresholds scale with the HP";
    // With the HP base equal to the maximum, 150, the limit comes back unchanged. The base differs
    // only after a shake on the easiest difficulty.
    EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_STAMP_HP), 120);
    EXPECT_FLOAT_EQ(CGarbageTruckBoss::TRUCK_RUN_SPEED, 80.0f);
    EXPECT_FLOAT_EQ(CGarbageTruckBoss::G_ACCELERATE, 2200.0f) << "the heroes' gravity";
    EXPECT_FLOAT_EQ(truck->m_leftEnd, static_cast<float>(LEFT_END));
    EXPECT_FLOAT_EQ(truck->m_rightEnd, static_cast<float>(RIGHT_END));
    ASSERT_NE(truck->m_attachActor, nullptr);
    EXPECT_TRUE(truck->m_bHasAttachActor);
    EXPECT_EQ(truck->m_attachActor->m_owner, truck);
    EXPECT_FLOAT_EQ(truck->m_attachActor->m_bounce, 0.1f);
    EXPECT_EQ(truck->m_attachActor->m_collideType, static_cast<int>(CAttachActor::COLLIDE_BOUNCE_UP));

    // Only the boss trigger brings it into play; removed, it leaves.
    EXPECT_FALSE(truck->CheckActivate(static_cast<float>(X), static_cast<float>(Y)));
    truck->Activate();
    EXPECT_EQ(state(*truck), IdleState());
    EXPECT_FALSE(truck->CheckInActivate(-5000.0f, -5000.0f)) << "wherever the camera goes";
    // Set by hand in place of a played-out wreck. The truck's own position now gives true where a
    // far camera gave false, so the flag decides and not the distance.
    truck->m_bRemoved = true;
    EXPECT_TRUE(truck->CheckInActivate(static_cast<float>(X), static_cast<float>(Y)));
}

TEST_F(TruckTest, ASpriteWithoutTheWreckIsRefusedAndTheJunkGoesBackToThePool)
{
    contentgen::SpriteData sprite = garbageTruckSprite();
    // The wreck is the last animation, so dropping one from the end is enough to make the sprite
    // incomplete.
    sprite.Anims.pop_back();
    writeClassSprite(TRUCK_SPRITE, sprite);
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    std::unique_ptr<CGarbageTruckBoss> truck(new CGarbageTruckBoss());
    // A plain pointer is kept because the junk belongs to the pool and is still read after the
    // truck has been deleted.
    CAttachActor* junk = truck->m_attachActor;
    ASSERT_NE(junk, nullptr);
    EXPECT_TRUE(junk->m_bInUse);
    const std::vector<short> fields = record(CGarbageTruckBoss::CLASS_ID, X, Y);
    EXPECT_FALSE(truck->Init(fields.data()));
    // The loader deletes it.
    truck.reset();
    EXPECT_FALSE(junk->m_bInUse);
    EXPECT_EQ(pool->CreateAttachActor(), junk) << "free for the next user";
}

TEST_F(TruckTest, ThePhasesFollowAtEightySixtyAndThirtyHPAndTheWreckAtZero)
{
    // This truck must have its first hit behind it, or the man would not still be waiting at 81
    // HP.
    CGarbageTruckBoss* truck = waitingTruck();
    struct Step
    {
        int above;
        int at;
        CState* before;
        CState* after;
    };
    // Each row checks both sides of a limit, which is inclusive: at 81 HP the man still waits, at
    // 80 he stamps; at 61 he stamps, at 60 the truck jumps.
    const Step steps[] = {{81, 80, IdleState(), StampState()}, {61, 60, StampState(), JumpState()}};
    for (const Step& s : steps) {
        lowerTo(*truck, s.above);
        EXPECT_EQ(state(*truck), s.before) << "HP " << s.above;
        lowerTo(*truck, s.at);
        EXPECT_EQ(state(*truck), s.after) << "HP " << s.at;
    }
    // The run waits for the throwing, which follows the jump.
    lowerTo(*truck, 30);
    EXPECT_EQ(state(*truck), JumpState());
    // The jump state plays two animations, the jump and then the throwing. Only during the second
    // does the limit of 30 count.
    frameWhile(*truck, [truck] { return truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
    // This raises the HP from 30 to 31, one above the limit; left at 30, the truck would start to
    // drive at once.
    lowerTo(*truck, 31);
    EXPECT_EQ(state(*truck), JumpState());
    lowerTo(*truck, 30);
    EXPECT_EQ(state(*truck), RunState());
    lowerTo(*truck, 1);
    EXPECT_EQ(state(*truck), RunState());
    lowerTo(*truck, 0);
    EXPECT_EQ(state(*truck), DieState());
}

TEST_F(TruckTest, TheFirstHitOfAnyKindStartsTheStampingAtFullHPLaterHitsAboveEightyDoNot)
{
    // The bare 2 is the plasma hit, as in the last test. One point of damage leaves 99 HP, far
    // above 80, so only the first-hit rule can start the stamping.
    for (int kind : {static_cast<int>(WORM_ATTACK_WHIP), static_cast<int>(WORM_ATTACK_SHOOT), 2}) {
        SCOPED_TRACE(kind);
        CGarbageTruckBoss* truck = activeTruck();
        hit(*truck, kind, 1);
        EXPECT_EQ(truck->GetHP(), 99);
        EXPECT_EQ(state(*truck), StampState());
        EXPECT_FALSE(truck->m_bNeverStamped);
    }

    // After a shake the man waits again, and hits above 80 leave him waiting.
    CGarbageTruckBoss* truck = Trucks.back().get();
    DogHero& hero = addHero(static_cast<float>(X), static_cast<float>(Y));
    // A frame of 0 ms runs the update, and with it the change of state, without moving the clock
    // on.
    frame(*truck, 0);
    ASSERT_EQ(state(*truck), ShakeState());
    // The hero has to leave, since the shake goes on for as long as somebody touches the truck.
    hero.place(2000.0f, static_cast<float>(Y));
    frameWhile(*truck, [&] { return state(*truck) == ShakeState(); });
    ASSERT_EQ(state(*truck), IdleState());
    hit(*truck, WORM_ATTACK_SHOOT, 5);
    EXPECT_EQ(state(*truck), IdleState());
    // 99 - 5 = 94: the shake in between has not refilled the HP here.
    EXPECT_EQ(truck->GetHP(), 94);

    // After a level reset the first hit counts again.
    truck->InActivate();
    truck->Reset();
    EXPECT_TRUE(truck->m_bNeverStamped);
    truck->Activate();
    hit(*truck, WORM_ATTACK_SHOOT, 1);
    EXPECT_EQ(state(*truck), StampState());
}

TEST_F(TruckTest, AWhipOnTheManLiftsTheTruckHopsItShakesTheCameraAndCostsHP)
{
    for (bool stamping : {false, true}) {
        SCOPED_TRACE(stamping ? "stamping" : "waiting");
        CGarbageTruckBoss* truck = waitingTruck();
        if (stamping) {
            lowerTo(*truck, 75);
            ASSERT_EQ(state(*truck), StampState());
        }
        // Cleared only after the stamping has begun, so that the one shake expected below is the
        // whip's.
        Level.Shakes.clear();
        const int hp = truck->GetHP();
        hit(*truck, WORM_ATTACK_WHIP, 4);
        // Y grows downwards, so 10 px less is a lift and -500 a launch upwards.
        EXPECT_FLOAT_EQ(truck->m_pos.Y, static_cast<float>(Y) - 10.0f);
        EXPECT_FLOAT_EQ(truck->GetV().Y, -500.0f);
        EXPECT_EQ(Level.Shakes, std::vector<int>{1});
        EXPECT_EQ(truck->GetHP(), hp - 4);
    }

    // The driving truck only loses HP to the whip.
    CGarbageTruckBoss* truck = throwingTruck(40);
    lowerTo(*truck, 30);
    ASSERT_EQ(state(*truck), RunState());
    // The jump and the drive may have moved the truck; a known position makes the check for no
    // lift exact.
    truck->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    Level.Shakes.clear();
    hit(*truck, WORM_ATTACK_WHIP, 4);
    EXPECT_EQ(truck->GetHP(), 26);
    EXPECT_FLOAT_EQ(truck->m_pos.Y, static_cast<float>(Y));
    EXPECT_TRUE(Level.Shakes.empty());
}

TEST_F(TruckTest, ShotsIntoTheDrivingTrucksBackBounceOffShotsFromTheFrontRingOnMetal)
{
    CGarbageTruckBoss* truck = throwingTruck(40);
    lowerTo(*truck, 30);
    ASSERT_EQ(state(*truck), RunState());
    // Driving right: its back is on the left.
    truck->SetV(50.0f, 0.0f);
    // The facing flag runs against the motion of the driving truck: false goes with driving right,
    // true with driving left.
    truck->SetFace2(false);
    truck->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    // The attacker's position tells the back from the front: 800 lies left of the truck at 1000,
    // behind it, and 1200 lies ahead.
    TaggedActor behind(TQ_MESSAGE_TAG_WORM);
    behind.m_pos = vuz::core::vector3df(800.0f, 500.0f, 0.0f);
    TaggedActor ahead(TQ_MESSAGE_TAG_WORM);
    ahead.m_pos = vuz::core::vector3df(1200.0f, 500.0f, 0.0f);

    Played.clear();
    hit(*truck, WORM_ATTACK_SHOOT, 6, &behind);
    EXPECT_EQ(truck->GetHP(), 30);
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/PYOONG"});

    const char* const metal[] = {"SFX/TRASH", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3"};
    // The draw is looked at in advance and the seed set again, so the hit draws the same number.
    // This holds only while the choice of sound is the hit's first draw.
    Math::SetRandomSeed(5);
    const int draw = Math::Rand();
    Math::SetRandomSeed(5);
    Played.clear();
    hit(*truck, WORM_ATTACK_SHOOT, 6, &ahead);
    EXPECT_EQ(truck->GetHP(), 24);
    ASSERT_FALSE(Played.empty());
    EXPECT_EQ(Played.front(), metal[draw % 4]);
}

TEST_F(TruckTest, HitsDuringTheJumpTheShakeAndTheWreckAreLost)
{
    CGarbageTruckBoss* truck = waitingTruck();
    lowerTo(*truck, 50);
    // Each update moves the truck on by one phase at most: at 50 HP lowerTo brings the stamping,
    // and this frame the jump.
    frame(*truck, 0);
    ASSERT_EQ(state(*truck), JumpState());
    ASSERT_EQ(truck->m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_TRUCK_JUMP));
    hit(*truck, WORM_ATTACK_SHOOT, 10);
    EXPECT_EQ(truck->GetHP(), 50) << "in the jump";

    frameWhile(*truck, [truck] { return truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
    DogHero& hero = addHero(static_cast<float>(X), static_cast<float>(Y));
    frame(*truck, 0);
    ASSERT_EQ(state(*truck), ShakeState());
    hit(*truck, WORM_ATTACK_SHOOT, 10);
    EXPECT_EQ(truck->GetHP(), 50) << "in the shake";
    // Moved away before the next truck is made, which would otherwise be touched and go into its
    // shake.
    hero.place(3000.0f, static_cast<float>(Y));

    CGarbageTruckBoss* wreck = throwingTruck(20);
    lowerTo(*wreck, 0);
    frame(*wreck, 0);
    ASSERT_EQ(state(*wreck), DieState());
    // Given some HP again, so that a hit that counted would show.
    wreck->SetHP(5);
    hit(*wreck, WORM_ATTACK_SHOOT, 10);
    EXPECT_EQ(wreck->GetHP(), 5) << "in the wreck";
}

TEST_F(TruckTest, ATouchingHeroIsShakenOffAndThrownTheShakeEndsOnceNobodyTouches)
{
    CGarbageTruckBoss* truck = waitingTruck();
    DogHero& far = addHero(1500.0f, static_cast<float>(Y));
    // The truck's box is 200 px wide, 900 to 1100, so 950 touches it and 1500 does not. This hero
    // is added last, which decides the facing below.
    DogHero& near = addHero(950.0f, static_cast<float>(Y));
    frame(*truck, 0);
    ASSERT_EQ(state(*truck), ShakeState());
    EXPECT_EQ(truck->m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_MAN_SHAKE));
    ASSERT_EQ(near.Hits.size(), 1u);
    EXPECT_EQ(near.Hits[0].attacker, truck);
    EXPECT_EQ(near.Hits[0].kind, static_cast<int>(ACTOR_ATTACK_GARBAGE_SHAKE));
    EXPECT_EQ(near.Hits[0].damage, 7);
    EXPECT_TRUE(far.Hits.empty());
    EXPECT_TRUE(truck->IsFace2Right()) << "the last hero, left of the truck, decides";

    // Still touched when the shake ends: it goes on.
    frameWhile(*truck, [truck] { return !truck->HasEnded(); });
    frame(*truck);
    EXPECT_EQ(state(*truck), ShakeState());
    near.place(3000.0f, static_cast<float>(Y));
    // One frame is enough once the hero is gone; the shake does not play another full pass.
    frame(*truck);
    EXPECT_EQ(state(*truck), IdleState());
}

TEST_F(TruckTest, OnTheEasiestDifficultyAShakeRebasesThePhasesOnOthersItRestoresFullHP)
{
    struct Case
    {
        int difficulty;
        int hp;
        int stamp;
        int jump;
        int run;
    };
    // On difficulty 0 the 50 HP left become the new base, and the limits shrink by 50/100: 80, 60
    // and 30 turn into 40, 30 and 15. On the others the HP returns to 100 and the limits stay.
    const Case cases[] = {{0, 50, 40, 30, 15}, {1, 100, 80, 60, 30}, {3, 100, 80, 60, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Level.Difficulty = c.difficulty;
        CGarbageTruckBoss* truck = waitingTruck();
        // Set directly, so no phase changes yet. 50 is below the stamp limit, but the next frame
        // still goes to the shake: a touch comes before the HP.
        truck->SetHP(50);
        DogHero& hero = addHero(static_cast<float>(X), static_cast<float>(Y));
        frame(*truck, 0);
        ASSERT_EQ(state(*truck), ShakeState());
        hero.place(3000.0f, static_cast<float>(Y));
        frameWhile(*truck, [&] { return state(*truck) == ShakeState(); });
        ASSERT_EQ(state(*truck), IdleState());
        EXPECT_EQ(truck->GetHP(), c.hp);
        EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_STAMP_HP), c.stamp);
        EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_JUMP_HP), c.jump);
        EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_RUN_HP), c.run);
        lowerTo(*truck, c.stamp + 1);
        EXPECT_EQ(state(*truck), IdleState());
        lowerTo(*truck, c.stamp);
        EXPECT_EQ(state(*truck), StampState());
        // The next case brings its own hero, and this one must not count there.
        Level.Players.clear();
    }
}

TEST_F(TruckTest, AMaxHPOfZeroDividesByNothingAndTheTruckStampsAtOnce)
{
    lua("MAXHP.GARBAGE_TRUCK = 0");
    CGarbageTruckBoss* truck = makeTruck();
    EXPECT_LE(truck->GetMaxHP(), 0);
    // The limit is scaled by a share of the maximum HP, so a maximum of 0 needs its own answer: 0.
    // With 0 HP the limit is then already met, and the stamping starts in the first frame.
    EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_STAMP_HP), 0);
    EXPECT_EQ(truck->Threshold(CGarbageTruckBoss::BOSS_RUN_HP), 0);
    truck->Activate();
    EXPECT_EQ(truck->GetHP(), 0);
    frame(*truck, 0);
    EXPECT_EQ(state(*truck), StampState());
}

TEST_F(TruckTest, AtZeroHPWhileWaitingTheTruckStillStampsJumpsAndDrivesOneFrameBeforeTheWreck)
{
    CGarbageTruckBoss* truck = waitingTruck();
    lowerTo(*truck, 0);
    EXPECT_EQ(state(*truck), StampState());
    frame(*truck, 0);
    EXPECT_EQ(state(*truck), JumpState());
    // Hit in every frame of the jump, then the throwing starts.
    float jumpMs = 0.0f;
    // The 100 only keeps a failing test from running for ever. The loop leaves before the frame is
    // stepped, so jumpMs counts jump frames alone.
    for (int i = 0; i < 100; ++i) {
        hit(*truck, WORM_ATTACK_SHOOT, 10);
        if (truck->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_JUMP)
            break;
        frame(*truck);
        jumpMs += 20.0f;
    }
    EXPECT_GE(jumpMs, 3 * TRUCK_STEP_MS) << "the whole jump";
    EXPECT_EQ(state(*truck), JumpState());
    // The last hit lands after the throwing has begun, when hits count again, and still the HP
    // stays at 0 and does not go below.
    EXPECT_EQ(truck->GetHP(), 0);
    // At 0 HP the limits of the drive and of the wreck are both met, yet the truck passes through
    // the driving state first, one update for each.
    frame(*truck, 0);
    EXPECT_EQ(state(*truck), RunState());
    frame(*truck, 0);
    EXPECT_EQ(state(*truck), DieState());
}

TEST_F(TruckTest, TheWaitingManTurnsWithAThumpOnEveryUpdateOfHisLastStep)
{
    CGarbageTruckBoss* truck = waitingTruck();
    frameWhile(*truck, [truck] { return truck->m_curAFrame != TRUCK_STEPS[0] - 1; });
    // The clock starts at 10000, so more than two steps have really been played before the last
    // one is reached.
    EXPECT_GT(Timer->GetCurrentTime(), 10000u + 2 * static_cast<unsigned>(TRUCK_STEP_MS));
    const bool facing = truck->IsFace2Right();
    Level.Shakes.clear();
    Played.clear();
    // With 0 ms the animation stays on its last step, so the second update turns the man back
    // again.
    frame(*truck, 0);
    EXPECT_NE(truck->IsFace2Right(), facing);
    frame(*truck, 0);
    EXPECT_EQ(truck->IsFace2Right(), facing) << "turned again";
    EXPECT_EQ(Level.Shakes, (std::vector<int>{1, 1}));
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/BONK8"), 2);
}

TEST_F(TruckTest, TheStampingShakesTheViewOnEveryPassOfTheAnimation)
{
    CGarbageTruckBoss* truck = waitingTruck();
    lowerTo(*truck, 80);
    ASSERT_EQ(state(*truck), StampState());
    Level.Shakes.clear();
    Played.clear();
    const float pass = truck->GetCurrentAnimationTotalTime();
    // Rounds up to whole 20 ms frames: a pass of 188 ms would give 9 + 1 = 10 frames, or 200 ms.
    // Two such runs cover two passes without reaching the end of a third.
    const int frames = static_cast<int>(pass / 20.0f) + 1;
    for (int i = 0; i < 2 * frames; ++i)
        frame(*truck);
    EXPECT_EQ(Level.Shakes.size(), 2u);
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/BONK8"), 2);
}

TEST_F(TruckTest, TheDrivingTruckTurnsAtItsEndsAndHeadsForTheNearerOneWhenTheyCross)
{
    CGarbageTruckBoss* truck = throwingTruck(40);
    // The facing is set before the drive starts because the first speed is taken from it: true
    // gives -50, to the left.
    truck->SetFace2(true);
    lowerTo(*truck, 30);
    ASSERT_EQ(state(*truck), RunState());
    EXPECT_EQ(truck->m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_TRUCK_DRIVE));

    EXPECT_FLOAT_EQ(truck->GetV().X, -50.0f) << "the way it looked";

    struct Case
    {
        float x;
        float vx;
        float expected;
        bool turns;
    };
    // Turning points 700 and 1300; standing, it heads for the farther one.
    const Case cases[] = {{700.0f, -50.0f, 50.0f, true},   {1300.0f, 50.0f, -50.0f, true},
                          {1100.0f, 0.0f, -50.0f, true},   {900.0f, 0.0f, 50.0f, true},
                          {1000.0f, -50.0f, -50.0f, false}, {1000.0f, 50.0f, 50.0f, false}};
    for (const Case& c : cases) {
        truck->SetPosition(c.x, static_cast<float>(Y), 0.0f);
        truck->SetV(c.vx, 0.0f);
        // Set the wrong way round for the expected speed, so that a turn shows as a flip: at 700
        // the flag starts true and must be false once the speed is 50.
        truck->SetFace2(c.expected > 0.0f);
        frame(*truck, 0);
        EXPECT_FLOAT_EQ(truck->GetV().X, c.expected) << c.x << " " << c.vx;
        if (c.turns) {
            EXPECT_EQ(truck->IsFace2Right(), c.expected < 0.0f) << c.x << " " << c.vx;
        }
    }

    // Ends that cross: it turns towards the nearer one on every frame.
    CGarbageTruckBoss* crossed = activeTruck(1200, 800);
    // Without the first-hit rule only the HP counts: at 30 the two frames below lead through the
    // stamping into the jump.
    crossed->m_bNeverStamped = false;
    crossed->SetHP(30);
    frame(*crossed, 0);
    frame(*crossed, 0);
    frameWhile(*crossed, [crossed] { return crossed->m_curAnim != CGarbageTruckBoss::ANIM_TRUCK_THROW; });
    frame(*crossed, 0);
    ASSERT_EQ(state(*crossed), RunState());
    // 1150 is 50 px from the left end at 1200 and 350 from the right end at 800, so the truck
    // heads right; at 850 it is the other way round.
    crossed->SetPosition(1150.0f, static_cast<float>(Y), 0.0f);
    frame(*crossed, 0);
    EXPECT_FLOAT_EQ(crossed->GetV().X, 50.0f) << "nearer the left end, 1200";
    crossed->SetPosition(850.0f, static_cast<float>(Y), 0.0f);
    frame(*crossed, 0);
    EXPECT_FLOAT_EQ(crossed->GetV().X, -50.0f);
}

TEST_F(TruckTest, APlasmaHitCostsHPWithoutASound)
{
    CGarbageTruckBoss* truck = waitingTruck();
    Played.clear();
    hit(*truck, 2, 9);
    EXPECT_EQ(truck->GetHP(), 91);
    // Only the sounds of a shot that strikes or bounces off are ruled out; any other sound may
    // have played.
    EXPECT_FALSE(playedAny(Played, {"SFX/TRASH", "SFX/METALHIT", "SFX/METALHIT2", "SFX/METALHIT3", "SFX/PYOONG"}));
}

} // namespace
} // namespace test
