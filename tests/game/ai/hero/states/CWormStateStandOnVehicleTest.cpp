/*
 * Tests the hero's ride on four kinds of vehicle, played by doubles that post messages to him. A
 * ride begins when he takes an offer, keeps him at a fixed offset from the vehicle while it moves,
 * and ends when that vehicle lets him go or he dies. HeroRide covers boarding, leaving and what
 * differs between vehicles. HeroInCage starts inside the cage, the one vehicle whose ride has a
 * sub-machine, and checks how shooting, whipping, squatting and being hurt run inside the ride
 * without replacing it.
 */
#include "ai/hero/states/CWormStateStandOnVehicle.h"

#include "ai/framework/MainPlayerRebirthPoint.h"
#include "ai/hero/states/CWormStateDead.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateShoot.h"
#include "ai/hero/states/CWormStateSquat.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStateWhip.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "ai/hero/states/CWormSubStateMachine.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::PostingActor;
using test::VehicleDouble;

// The hero answers an offer by posting SUB_RIDE back. SUB_LEAVE ends the ride, and its first
// parameter can change how; SUB_CRASH hides the submarine's rider while the ride goes on.
const int SUB_RIDE = 1024;
const int SUB_LEAVE = 2048;
const int SUB_CRASH = 4096;

// The hero waiting at (500, 500); vehicles offer him rides and let him go
// as the worlds' actors do.
class HeroRide : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Fixes the length of the invincibility, so a ride that ends during a hit can be checked
        // against exactly 2.0.
        WORM_INVINCIBLE_TIME = 2;
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        Hero->SetFace2(true);
        Companion.Init();
    }

    // The vehicle's offer taken: from the wait state for the companion,
    // else from a fall past the vehicle.
    void board(PostingActor& vehicle, int param1 = 0)
    {
        // The companion takes the hero from whatever state he is in, here waiting. The others are
        // boarded from a fall, so he gets the fall flag, the jump state and a downward speed; y
        // grows downwards.
        if (vehicle.GetType() != TQ_MESSAGE_TAG_WOFFEL) {
            Hero->SetFlag(HERO_FLAG_FALL);
            Hero->ChangeState(CWormStateJump::GetSingletonPtr());
            Hero->SetV(120.0f, 100.0f);
        }
        // For the companion, param1 is the damage of the capture: 300 here becomes 300 pending
        // damage.
        vehicle.post(*Hero, SUB_RIDE, param1);
        step();
        ASSERT_EQ(state(), CWormStateStandOnVehicle::GetSingletonPtr());
    }

    // The key is down for exactly one step. The release takes no step of its own, so the hero
    // first sees the key up in whatever step the test runs next.
    void tap(int key)
    {
        press(key);
        step();
        release(key);
    }

    // Steps while the sub-state stays, at most `most` times.
    void stepWhileSubState(CState* sub, int most = 40)
    {
        // Reaching the limit is not reported here, so callers check the sub-state themselves
        // afterwards.
        for (int i = 0; i < most && subState() == sub; ++i)
            step();
    }

    // Null means either that there is no sub-machine or that it is idle; tests that care which one
    // look at m_subMachine directly.
    CState* subState() const { return Hero->m_subMachine ? Hero->m_subMachine->GetCurrentState() : nullptr; }

    void attack(PostingActor& enemy, int damage = 10) { Hero->AddAttacker(&enemy, damage, ACTOR_ATTACK_GENERAL); }

    void expectHeroAt(const vuz::core::vector2df& where)
    {
        EXPECT_FLOAT_EQ(Hero->m_pos.X, where.X);
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, where.Y);
    }

    // Where the vehicle's rider is kept.
    static vuz::core::vector2df riderPlace(const CActor& vehicle)
    {
        // For a vehicle at (800, 300) the rider belongs at (803.5, 260) on the submarine or rat,
        // at (800, 280) in the cage and at (800, 300) with the companion.
        switch (vehicle.GetType()) {
        case TQ_MESSAGE_TAG_SUBMARINE:
        case TQ_MESSAGE_TAG_BIG_MOUSE:
            return {vehicle.m_pos.X + 3.5f, vehicle.m_pos.Y - 40.0f};
        case TQ_MESSAGE_TAG_IRON_CAGE:
            return {vehicle.m_pos.X, vehicle.m_pos.Y - 20.0f};
        default:
            return {vehicle.m_pos.X, vehicle.m_pos.Y};
        }
    }

    VehicleDouble& vehicle(TQ_MESSAGE_TAG tag)
    {
        // OtherSubmarine is not in the list, so the submarine's tag always finds the one the hero
        // boards.
        for (VehicleDouble* v : {&Submarine, &Rat, &Cage, &Companion})
            if (v->GetType() == tag)
                return *v;
        ADD_FAILURE() << "no vehicle " << tag;
        // ADD_FAILURE does not leave the function, and a reference has to be returned.
        return Submarine;
    }

    MAINPLAYER_REBIRTH_POINT RebirthPoint{};
    // They outlive the ride, which ends as the hero is stopped.
    VehicleDouble Submarine{TQ_MESSAGE_TAG_SUBMARINE};
    // Never boarded; it posts a crash to show that the hero heeds only the submarine he is bound
    // to.
    VehicleDouble OtherSubmarine{TQ_MESSAGE_TAG_SUBMARINE};
    VehicleDouble Rat{TQ_MESSAGE_TAG_BIG_MOUSE};
    VehicleDouble Cage{TQ_MESSAGE_TAG_IRON_CAGE};
    VehicleDouble Companion{TQ_MESSAGE_TAG_WOFFEL};
};

TEST_F(HeroRide, OnlyDeathAndTheVehiclesLetGoEndARide)
{
    CWormStateStandOnVehicle* riding = CWormStateStandOnVehicle::GetSingletonPtr();
    // Hurt, jump and the other usual transitions are absent, so a hit during a ride cannot move
    // the hero's main machine; in the cage the sub-machine handles it.
    const std::vector<StateCheckFunc> expected = {CWormStaticFunc::IsDead, CWormStaticFunc::IsLeaveVehicle};
    EXPECT_EQ(riding->m_checkFuncs, expected);
    EXPECT_EQ(riding->m_stateId, 10);
    EXPECT_TRUE(riding->Release());
    EXPECT_EQ(riding->m_checkFuncs, expected) << "kept";
    EXPECT_TRUE(riding->DragCallBack(Hero.get(), 0.0f, 0.0f)) << "never dragged";
}

TEST_F(HeroRide, EachVehicleCarriesItsRiderInItsOwnWay)
{
    // A sheltered rider has both m_bHurtable and m_bCollide cleared. Only the cage leaves its
    // rider exposed, and only there is a sub-machine created to play the hits.
    struct Case
    {
        TQ_MESSAGE_TAG tag;
        bool visible;
        bool sheltered;
        bool subMachine;
    } cases[] = {
        {TQ_MESSAGE_TAG_SUBMARINE, true, true, false},
        {TQ_MESSAGE_TAG_BIG_MOUSE, false, true, false},
        {TQ_MESSAGE_TAG_IRON_CAGE, true, false, true},
        {TQ_MESSAGE_TAG_WOFFEL, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tag);
        VehicleDouble& vehicle = this->vehicle(c.tag);
        vehicle.SetPosition(800.0f, 300.0f, 0.0f);
        // Matters for the companion, where board() sets no speed of its own: the ride has to clear
        // this one. For the others board() overwrites it.
        Hero->SetV(120.0f, -300.0f);
        board(vehicle);

        ASSERT_EQ(vehicle.Received.size(), 1u);
        const TQ_MESSAGE_PACK& answer = vehicle.Received[0];
        EXPECT_EQ(answer.tag, TQ_MESSAGE_TAG_WORM);
        EXPECT_EQ(answer.sub, SUB_RIDE);
        EXPECT_EQ(answer.param1, 0);
        EXPECT_EQ(answer.param2, 0);
        EXPECT_EQ(answer.sender, static_cast<CActor*>(Hero.get()));
        EXPECT_EQ(Hero->m_boundActor, &vehicle);
        EXPECT_EQ(Hero->m_visible, c.visible);
        EXPECT_EQ(Hero->m_bHurtable, !c.sheltered);
        EXPECT_EQ(Hero->m_bCollide, !c.sheltered);
        EXPECT_EQ(Hero->m_subMachine != nullptr, c.subMachine);
        EXPECT_EQ(Hero->m_curAnim, 4);
        EXPECT_LT(Hero->m_loops, 0) << "looping";
        EXPECT_EQ(Hero->GetV(), vuz::core::vector2df(0.0f, 0.0f));
        expectHeroAt(riderPlace(vehicle));

        // The vehicle moves; the hero's own speed does not.
        Hero->SetV(500.0f, 500.0f);
        // If the 500 px/s were applied, the hero would drift 10 px a step. Instead he follows the
        // vehicle: after three rounds the submarine has gone from (800, 300) to (890, 270) and its
        // rider is at (893.5, 230).
        for (int i = 0; i < 3; ++i) {
            vehicle.SetPosition(vehicle.m_pos.X + 30.0f, vehicle.m_pos.Y - 10.0f, 0.0f);
            step();
            expectHeroAt(riderPlace(vehicle));
        }
        EXPECT_EQ(state(), CWormStateStandOnVehicle::GetSingletonPtr());

        vehicle.post(*Hero, SUB_LEAVE);
        step();
        // The companion drops its rider into the falling jump; the other three set him back on his
        // feet.
        EXPECT_EQ(state(), c.tag == TQ_MESSAGE_TAG_WOFFEL ? static_cast<CState*>(CWormStateJump::GetSingletonPtr())
                                                          : CWormStateWait::GetSingletonPtr());
        EXPECT_EQ(Hero->m_boundActor, nullptr);
        EXPECT_TRUE(Hero->m_visible);
        EXPECT_TRUE(Hero->m_bHurtable);
        EXPECT_TRUE(Hero->m_bCollide);
        EXPECT_EQ(Hero->m_subMachine, nullptr);
        // The next case starts from waiting at the usual place, whichever state this ride ended
        // in.
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        Hero->SetPosition(500.0f, 500.0f, 0.0f);
    }
}

TEST_F(HeroRide, OnTheSubmarineTheHeroTurnsAndGoesDownWithIt)
{
    board(Submarine);
    ASSERT_TRUE(Hero->IsFace2Right());
    tap(GAME_KEY_LEFT);
    EXPECT_FALSE(Hero->IsFace2Right());
    step();
    EXPECT_FALSE(Hero->IsFace2Right()) << "a held key turns once";
    tap(GAME_KEY_RIGHT);
    EXPECT_TRUE(Hero->IsFace2Right());

    // Another submarine's crash is not his.
    OtherSubmarine.post(*Hero, SUB_CRASH, 1);
    step();
    EXPECT_TRUE(Hero->m_visible);
    Submarine.post(*Hero, SUB_CRASH, 1);
    step();
    EXPECT_FALSE(Hero->m_visible);
    step();
    EXPECT_FALSE(Hero->m_visible) << "gone until the ride ends";
    // A hero who went down with the submarine gets no rebirth point, though the ride is still
    // running.
    EXPECT_EQ(Hero->CreateRebirthPointData(&RebirthPoint, false), nullptr);

    // Leaving with parameter 3 ends in death, where the same message without it leads to waiting.
    Submarine.post(*Hero, SUB_LEAVE, 3);
    step();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
}

TEST_F(HeroRide, TheRatsRiderLooksBackAndCannotTurn)
{
    for (bool ratFacesRight : {true, false}) {
        Rat.SetFace2(ratFacesRight);
        // Facing right each time means boarding a rat that faces right has to turn him, while a
        // rat that faces left must leave him as he is.
        Hero->SetFace2(true);
        board(Rat);
        EXPECT_EQ(Hero->IsFace2Right(), !ratFacesRight);
        // The key pressed is the one that would turn him away from his present facing, so an
        // ignored key can be told from one that merely agrees with it.
        tap(ratFacesRight ? GAME_KEY_RIGHT : GAME_KEY_LEFT);
        EXPECT_EQ(Hero->IsFace2Right(), !ratFacesRight) << "no turning";
        Rat.post(*Hero, SUB_LEAVE);
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }
}

TEST_F(HeroRide, TheCompanionHurtsOnceAndDropsTheHeroBehindItself)
{
    Companion.SetPosition(900.0f, 200.0f, 0.0f);
    board(Companion, 300);
    EXPECT_EQ(Hero->m_pendingDamage, 300);
    const std::vector<std::string> heroSounds = test::soundNames(*Hero);
    EXPECT_NE(std::find(heroSounds.begin(), heroSounds.end(), "SFX/WOAHNELI"), heroSounds.end());
    // The pending damage is worked off over several updates, so the loop runs until none is left:
    // 1000 less 300 gives the 700 below.
    for (int i = 0; i < 100 && Hero->m_pendingDamage > 0; ++i)
        Hero->Update();
    EXPECT_EQ(Hero->GetHP(), 700) << "the capture's damage, once";
    EXPECT_FALSE(Hero->m_visible);

    // The release, as the machine takes it: the falling jump with the push
    // back, then out behind and below the companion.
    Companion.post(*Hero, SUB_LEAVE);
    snapshotKeys();
    // The check is called directly instead of through step(), so the speed and the fall flag can
    // be read before the jump state is entered. The change of state is then made by hand.
    CState* next = state()->GeneralCheck(machine());
    ASSERT_EQ(next, CWormStateJump::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->GetV().X, -200.0f);
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_FALL));
    Hero->ChangeState(next);
    // The companion is at (900, 200), so the hero comes out 200 to its left and 100 below.
    expectHeroAt({700.0f, 300.0f});
    EXPECT_TRUE(Hero->m_visible);
    EXPECT_EQ(test::soundNames(Companion), std::vector<std::string>{"SFX/DRIP5"});
    EXPECT_EQ(Hero->GetHP(), 700);
}

TEST_F(HeroRide, ACaptureThatTakesTheLastHitPointsEndsTheRideInDeath)
{
    // The damage exceeds the hero's 1000 hit points, so IsDead ends the ride without any message
    // from the companion.
    board(Companion, 5000);
    for (int i = 0; i < 100 && state() == CWormStateStandOnVehicle::GetSingletonPtr(); ++i)
        Hero->Update();
    EXPECT_EQ(state(), CWormStateDead::GetSingletonPtr());
}

TEST_F(HeroRide, OnlyTheCagesRiderMayTakeARebirthPoint)
{
    struct Case
    {
        TQ_MESSAGE_TAG tag;
        bool point;
    } cases[] = {{TQ_MESSAGE_TAG_SUBMARINE, false},
                 {TQ_MESSAGE_TAG_BIG_MOUSE, false},
                 {TQ_MESSAGE_TAG_IRON_CAGE, true},
                 {TQ_MESSAGE_TAG_WOFFEL, false}};
    CWormStateStandOnVehicle* riding = CWormStateStandOnVehicle::GetSingletonPtr();
    EXPECT_FALSE(riding->CanCreateCheckPoint(Hero.get())) << "no vehicle";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tag);
        VehicleDouble& vehicle = this->vehicle(c.tag);
        vehicle.SetPosition(700.0f, 400.0f, 0.0f);
        board(vehicle);
        EXPECT_EQ(riding->CanCreateCheckPoint(Hero.get()), c.point);
        // With this cleared, the cage's rider must still get his point, and the others none.
        Hero->m_bSafeStand = false;
        EXPECT_EQ(Hero->CreateRebirthPointData(&RebirthPoint, false) != nullptr, c.point);
        vehicle.post(*Hero, SUB_LEAVE);
        step();
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    }
}

TEST_F(HeroRide, TheSubMachineRunsItsStatesOnTheHerosMachine)
{
    // Each sub-state sees what the hero's own machine shows.
    struct Recording : CState
    {
        // Both calls record the machine they were given, so the list shows how often each state
        // was entered or left and on whose machine.
        void Enter(CStateMachine* m) override { Seen.push_back(m); }
        void Exit(CStateMachine* m) override { Seen.push_back(m); }
        std::vector<CStateMachine*> Seen;
    } first, second;
    CWormSubStateMachine sub;
    EXPECT_TRUE(sub.Init());
    EXPECT_EQ(sub.GetCurrentState(), nullptr);
    sub.ChangeState(&first, machine());
    sub.ChangeState(&second, machine());
    EXPECT_EQ(sub.GetPreviousState(), &first);
    // Changing to null still runs the exit of the current state and remembers it as the previous
    // one. Each state thus sees one enter and one exit, two entries in all.
    sub.ChangeState(nullptr, machine());
    EXPECT_EQ(sub.GetCurrentState(), nullptr);
    EXPECT_EQ(sub.GetPreviousState(), &second);
    EXPECT_EQ(first.Seen, std::vector<CStateMachine*>(2, machine()));
    EXPECT_EQ(second.Seen, std::vector<CStateMachine*>(2, machine()));
    EXPECT_TRUE(sub.Release());
}

// The hero locked in the lab's cage, with gun rounds and no plasma.
class HeroInCage : public HeroRide
{
protected:
    void SetUp() override
    {
        HeroRide::SetUp();
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 500;
        Hero->m_weaponInfo.m_ammo[WORM_ATTACK_PLASMA] = 0;
        Hero->m_weaponInfo.m_bShootFlag2 = false;
        Cage.SetPosition(600.0f, 450.0f, 0.0f);
        board(Cage);
        ASSERT_NE(Hero->m_subMachine, nullptr);
    }

    // A sub-state started from none by its key; the key is let go after.
    void start(int key, CState* expected)
    {
        // A running sub-state could refuse the key or be replaced by it, so the start is only
        // meaningful from none.
        ASSERT_EQ(subState(), nullptr);
        press(key);
        step();
        ASSERT_EQ(subState(), expected);
        release(key);
    }

    PostingActor Dog{TQ_MESSAGE_TAG_DOG};
};

TEST_F(HeroInCage, KeysAndHitsStartTheBorrowedStates)
{
    struct Case
    {
        const char* name;
        int key;
        CState* expected;
    } cases[] = {
        {"shoot held", GAME_KEY_SHOOT, CWormStateShoot::GetSingletonPtr()},
        {"whip pressed", GAME_KEY_WHIP, CWormStateWhip::GetSingletonPtr()},
        {"down held", GAME_KEY_DOWN, CWormStateSquat::GetSingletonPtr()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.key, c.expected);
        EXPECT_EQ(state(), CWormStateStandOnVehicle::GetSingletonPtr());
        // start() has already let the key go, so each state can end by itself and hand back to the
        // riding animation, 4.
        stepWhileSubState(c.expected);
        EXPECT_EQ(subState(), nullptr) << "run its course";
        EXPECT_EQ(Hero->m_curAnim, 4);
    }
    attack(Dog);
    step();
    EXPECT_EQ(subState(), CWormStateHurt::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 10) << "knocked";
    stepWhileSubState(CWormStateHurt::GetSingletonPtr());
    EXPECT_EQ(subState(), nullptr);
    EXPECT_EQ(Hero->m_curAnim, 4);
    EXPECT_EQ(state(), CWormStateStandOnVehicle::GetSingletonPtr());
}

TEST_F(HeroInCage, WhichRuleMayInterruptWhichSubState)
{
    // Squatting: shoot takes over, a whip press does not.
    press(GAME_KEY_DOWN);
    step();
    ASSERT_EQ(subState(), CWormStateSquat::GetSingletonPtr());
    tap(GAME_KEY_WHIP);
    EXPECT_EQ(subState(), CWormStateSquat::GetSingletonPtr());
    press(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(subState(), CWormStateShoot::GetSingletonPtr());
    release(GAME_KEY_DOWN);

    // Shooting: a hit takes over; hurt, another hit leaves the hurt running.
    attack(Dog);
    step();
    ASSERT_EQ(subState(), CWormStateHurt::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_shootFire->m_visible) << "the shot's exit ran";
    // The animation time keeps growing only if the hurt state is not entered again; a second knock
    // would start it over.
    const float knockedFor = Hero->m_animTime;
    attack(Dog, 99);
    step();
    EXPECT_EQ(subState(), CWormStateHurt::GetSingletonPtr());
    EXPECT_GT(Hero->m_animTime, knockedFor) << "not knocked again";
    // Still held, the key would start a new shot as soon as the hurt state ended, and start()
    // below needs no sub-state running.
    release(GAME_KEY_SHOOT);
    stepWhileSubState(CWormStateHurt::GetSingletonPtr());

    // Whipping: shoot does not interrupt the lash.
    Hero->m_invincibleTime = 0.0f;
    start(GAME_KEY_WHIP, CWormStateWhip::GetSingletonPtr());
    press(GAME_KEY_SHOOT);
    step();
    EXPECT_EQ(subState(), CWormStateWhip::GetSingletonPtr());
    release(GAME_KEY_SHOOT);
}

TEST_F(HeroInCage, TheCageHoldsTheHeroWhateverTheSubStateDoes)
{
    // The key also selects the case: 0 does nothing, a positive value is pressed, and -1 stands
    // for a hit from the dog.
    struct Case
    {
        const char* name;
        int key;
    } cases[] = {
        {"none", 0}, {"shoot", GAME_KEY_SHOOT}, {"whip", GAME_KEY_WHIP}, {"squat", GAME_KEY_DOWN}, {"hurt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero->m_invincibleTime = 0.0f;
        if (c.key > 0)
            press(c.key);
        else if (c.key < 0)
            attack(Dog);
        for (int i = 0; i < 6; ++i) {
            Cage.SetPosition(Cage.m_pos.X - 25.0f, Cage.m_pos.Y + 15.0f, 0.0f);
            // Speed and acceleration are forced anew before each step, so a sub-state that let
            // them act would show at once. In the first round the cage moves from (600, 450) to
            // (575, 465) and the hero must be at (575, 445).
            Hero->SetV(-700.0f, 900.0f);
            Hero->SetA(300.0f, 1000.0f);
            step();
            expectHeroAt({Cage.m_pos.X, Cage.m_pos.Y - 20.0f});
        }
        if (c.key > 0)
            release(c.key);
        // The argument is read once, so this waits for the sub-state running now to end; the next
        // case needs an idle sub-machine.
        if (subState())
            stepWhileSubState(subState());
        ASSERT_EQ(subState(), nullptr);
    }
}

TEST_F(HeroInCage, WithoutASubStateTheHeroTurnsByPresses)
{
    ASSERT_TRUE(Hero->IsFace2Right());
    tap(GAME_KEY_LEFT);
    EXPECT_FALSE(Hero->IsFace2Right());
    tap(GAME_KEY_RIGHT);
    EXPECT_TRUE(Hero->IsFace2Right());
    // Turning is done by the ride itself and borrows no state.
    EXPECT_EQ(subState(), nullptr);
}

// The cage letting go while a borrowed state runs: that state ends first.
TEST_F(HeroInCage, ARideEndingMidShotPutsOutTheMuzzleFlash)
{
    press(GAME_KEY_SHOOT);
    step();
    ASSERT_EQ(subState(), CWormStateShoot::GetSingletonPtr());
    // The flash must be lit first, or finding it out after the ride would prove nothing.
    ASSERT_TRUE(Hero->m_shootFire->m_visible);
    Cage.post(*Hero, SUB_LEAVE);
    step();
    EXPECT_EQ(Hero->m_subMachine, nullptr);
    EXPECT_FALSE(Hero->m_shootFire->m_visible);
    release(GAME_KEY_SHOOT);
}

TEST_F(HeroInCage, ARideEndingMidHitStillGrantsTheInvincibility)
{
    attack(Dog);
    step();
    ASSERT_EQ(subState(), CWormStateHurt::GetSingletonPtr());
    ASSERT_FALSE(Hero->m_bHurtable);
    // Cleared so that the 2.0 found below can only have been granted while the ride was ending,
    // when the interrupted hurt state is left.
    Hero->m_invincibleTime = 0.0f;
    Cage.post(*Hero, SUB_LEAVE);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_subMachine, nullptr);
    EXPECT_TRUE(Hero->m_bHurtable);
    EXPECT_FLOAT_EQ(Hero->m_invincibleTime, 2.0f);
}

TEST_F(HeroInCage, RidingWithoutAVehicleBreaksTheStatesInvariant)
{
    Hero->m_boundActor = nullptr;
    // The death test runs the update in a child process, so this process lives on with the hero
    // still in the riding state.
    EXPECT_DEATH(CWormStateStandOnVehicle::GetSingletonPtr()->Update(machine()), "vehicle");
    // Binds the cage again, so the state has its vehicle when the hero is torn down.
    Hero->m_boundActor = &Cage;
}

} // namespace
