/*
 * Checks a squirrel's idle state by stepping the clock by hand and looking at its state,
 * animation, held actor and messages afterwards. A case puts heroes, hits or messages in place and
 * then runs a frame, because the squirrel acts on them inside its update. Touching a hero sends
 * him a grab, his answer leads to the attack state, and hits lead to the flinch or to death.
 * waitingSquirrel() already runs one update of no time, so a hero placed before that call has been
 * grabbed when it returns, while one placed after it has to wait for the next frame.
 */
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateHurt.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelAttack.h"
#include "ai/underwater/squirrel/CSquirrelDead.h"
#include "ai/underwater/squirrel/CSquirrelHurt.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"

#include "game/ai/underwater/squirrel/SquirrelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

class SquirrelWait : public test::SquirrelTest
{
protected:
    static CState* wait() { return CSquirrelWait::GetSingletonPtr(); }

    // The grab it posted, checked; false when the hero got none.
    static bool grabbed(const MechanismHero& hero, const CSquirrel* squirrel)
    {
        // Looks at the newest message alone, so a hero grabbed on several frames passes too and
        // the number of grabs has to be checked apart.
        if (hero.Messages.empty())
            return false;
        const TQ_MESSAGE_PACK& grab = hero.Messages.back();
        EXPECT_EQ(grab.tag, TQ_MESSAGE_TAG_SQUIRREL);
        EXPECT_EQ(grab.sub, 1024);
        EXPECT_EQ(grab.param1, 0);
        EXPECT_EQ(grab.param2, 0);
        // The sender travels as a void pointer, which keeps no type, so the address compared must
        // be that of the CActor part, as a derived pointer may differ from it.
        EXPECT_EQ(grab.sender, static_cast<const void*>(static_cast<const CActor*>(squirrel)));
        return true;
    }
};

TEST_F(SquirrelWait, ItIsAOneHitPointActorOfItsOwnKindThatOnlyThePlasmaAimsAt)
{
    CSquirrel* squirrel = makeSquirrel();
    EXPECT_EQ(squirrel->GetType(), TQ_MESSAGE_TAG_SQUIRREL);
    EXPECT_EQ(squirrel->m_classId, 36);
    EXPECT_EQ(squirrel->GetMaxHP(), 1);
    EXPECT_EQ(squirrel->GetHP(), 1);
    EXPECT_TRUE(squirrel->m_playing);
    EXPECT_TRUE(squirrel->HasCollision());
    EXPECT_EQ(SQUIRREL_THROW_WORM_V, 600.0f) << "read from its table";
    // Of these five kinds 2 is the one that may aim at it.
    for (int kind : {-1, 0, 1, 2, 3})
        EXPECT_EQ(squirrel->IsAutoAimingTarget(kind), kind == 2) << kind;
    EXPECT_EQ(CSquirrel::CastPointer(squirrel), squirrel);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The cast ends the process for another kind of actor and for null. A death test runs it in a
    // child process and looks for the pattern in what that prints to the error stream.
    EXPECT_DEATH(CSquirrel::CastPointer(&dog), "false");
    EXPECT_DEATH(CSquirrel::CastPointer(nullptr), "false");
}

TEST_F(SquirrelWait, WithoutItsSpriteItCannotBeLoaded)
{
    // SetUp() writes the sprite again for each test, so removing it here does not disturb the
    // others. Init already fails without it, and LoadRes must fail too when it is called after
    // that.
    ASSERT_EQ(std::remove(test::SQUIRREL_SPRITE), 0) << "the working directory is the data's root";
    CSquirrel squirrel;
    const std::vector<short> fields = record(CSquirrel::CLASS_ID, X, Y);
    EXPECT_FALSE(squirrel.Init(fields.data()));
    EXPECT_FALSE(squirrel.LoadRes());
}

TEST_F(SquirrelWait, ItIdlesOnItsSpotInTwoAnimationsTurningAroundAfterEachPair)
{
    CSquirrel* squirrel = waitingSquirrel();
    EXPECT_EQ(squirrel->GetCurrentState(), wait());
    EXPECT_EQ(squirrel->GetA(), vector2df(0.0f, 2000.0f)) << "its own gravity";
    // The facing flips after animation 1, so a round takes four animations: 0 and 1 to the right,
    // then 0 and 1 to the left. The fifth row shows that the round closes.
    const struct
    {
        int anim;
        bool faceRight;
    } idles[] = {{0, true}, {1, true}, {0, false}, {1, false}, {0, true}};
    for (const auto& idle : idles) {
        EXPECT_EQ(squirrel->m_curAnim, idle.anim);
        EXPECT_EQ(squirrel->IsFace2Right(), idle.faceRight) << idle.anim;
        EXPECT_FALSE(squirrel->HasEnded()) << "each plays once";
        // This spends the animation's whole time, but its end is noticed by the update after it,
        // so a frame of no time follows before the next row is compared.
        playOut(*squirrel);
        frame(*squirrel, 0);
    }
    // Nothing is claimed about Y, on which its gravity of 2000 works.
    EXPECT_FLOAT_EQ(squirrel->GetV().X, 0.0f) << "it never moves sideways";
    EXPECT_FLOAT_EQ(squirrel->m_pos.X, static_cast<float>(X));
    EXPECT_TRUE(Played.empty());
}

TEST_F(SquirrelWait, LevelGroundBelowStopsItsFallAndNothingElseMovesIt)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    test::TaggedActor ground;
    test::TaggedActor other;
    for (test::TaggedActor* box : {&ground, &other}) {
        box->InitActorColBox();
        box->CreatePhysics(&world);
    }
    // A shape without an owner counts as level ground. `other` is left as it was made and must be
    // ignored, even with a normal and depth that would push.
    ground.m_shapeProperties.m_owner = nullptr;
    CSquirrel* squirrel = waitingSquirrel();
    // The limit for ground below lies between a normal's y of -0.436, which does nothing, and
    // -0.5, which still stops the fall. Walls, ceilings and a separation of 0 have no effect.
    const struct
    {
        test::TaggedActor* shape;
        float nx;
        float ny;
        float separation;
        bool pushed;
    } contacts[] = {
        {&ground, 0.0f, -1.0f, -4.0f, true},   {&ground, 0.6f, -0.8f, -5.0f, true},
        {&ground, -0.8660254f, -0.5f, -2.0f, true}, {&ground, 0.9f, -0.43588989f, -4.0f, false},
        {&ground, -1.0f, 0.0f, -4.0f, false},  {&ground, 0.0f, 1.0f, -4.0f, false},
        {&ground, 0.0f, -1.0f, 0.0f, false},   {&other, 0.0f, -1.0f, -4.0f, false},
    };
    for (const auto& c : contacts) {
        // One squirrel serves all rows, so its place and its fall are set again before each
        // contact; a push from one row would otherwise show in the next.
        squirrel->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        squirrel->SetV(0.0f, 250.0f);
        b2ContactPoint point;
        point.shape1 = c.shape->m_shape;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        squirrel->CheckCollision(c.shape->m_shape, &point);
        EXPECT_FLOAT_EQ(squirrel->m_pos.X, static_cast<float>(X)) << c.nx << " " << c.ny;
        // The vertical part of the push is applied alone: for the normal (0.6, -0.8) and a
        // separation of -5, Y changes by -5 * 0.8 = -4, from 500 to 496, while X stays although
        // the slope leans sideways.
        EXPECT_FLOAT_EQ(squirrel->m_pos.Y, c.pushed ? Y + c.separation * -c.ny : static_cast<float>(Y))
            << c.nx << " " << c.ny;
        EXPECT_FLOAT_EQ(squirrel->GetV().Y, c.pushed ? 0.0f : 250.0f) << c.nx << " " << c.ny;
    }
    squirrel->CheckCollision(nullptr, nullptr);
    ground.DestroyPhysics(&world);
    other.DestroyPhysics(&world);
}

TEST_F(SquirrelWait, AVisibleHeroTouchingItIsGrabbedUnlessHurtOrHeldAlready)
{
    // The hero's 20 x 40 box stands dx right of the squirrel's 60 px wide body.
    const struct
    {
        // The half widths add up to 10 + 30 = 40, so at 39 the boxes overlap by one pixel, and at
        // 40 they merely share an edge, which is no touch.
        float dx;
        bool visible;
        // A hero with no state at all is refused just like a hurt or a bound one.
        CState* state;
        bool grab;
    } cases[] = {
        {0.0f, true, CWormStateWait::GetSingletonPtr(), true},
        {39.0f, true, CWormStateWait::GetSingletonPtr(), true},
        {40.0f, true, CWormStateWait::GetSingletonPtr(), false},
        {-39.0f, true, CWormStateWait::GetSingletonPtr(), true},
        {-40.0f, true, CWormStateWait::GetSingletonPtr(), false},
        {0.0f, false, CWormStateWait::GetSingletonPtr(), false},
        {0.0f, true, CWormStateHurt::GetSingletonPtr(), false},
        {0.0f, true, CWormStateBindHurt::GetSingletonPtr(), false},
        {0.0f, true, nullptr, false},
    };
    for (const auto& c : cases) {
        // The heroes of the row before must go, or the squirrel would grab them too and might hold
        // one of them instead.
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
        MechanismHero& hero = standingHero(X + c.dx, static_cast<float>(Y));
        hero.m_visible = c.visible;
        hero.m_currentState = c.state;
        CSquirrel* squirrel = waitingSquirrel();
        // However long he stays.
        for (int i = 0; i < 3; ++i)
            frame(*squirrel);
        EXPECT_EQ(grabbed(hero, squirrel), c.grab) << c.dx;
        // Four grabs: one from the update inside waitingSquirrel() and three from the loop.
        EXPECT_EQ(hero.Messages.size(), c.grab ? 4u : 0u) << "one grab each frame until he answers";
        EXPECT_EQ(squirrel->m_boundActor, c.grab ? &hero : nullptr) << c.dx;
        EXPECT_EQ(squirrel->GetCurrentState(), wait()) << "until he answers";
        EXPECT_FALSE(squirrel->m_bAttacking);
        EXPECT_TRUE(hero.DamageKinds.empty()) << "a grab does not hurt";
    }
}

TEST_F(SquirrelWait, EveryTouchingHeroIsGrabbedAndTheLastOneIsHeld)
{
    // All three stand there before the first update. Both near ones are sent a grab, but
    // m_boundActor has room for one and ends up with the hero added later, so the first is told of
    // a grab without being held.
    MechanismHero& first = standingHero(X - 10.0f, static_cast<float>(Y));
    MechanismHero& far = standingHero(X + 500.0f, static_cast<float>(Y));
    MechanismHero& last = standingHero(X + 10.0f, static_cast<float>(Y));
    CSquirrel* squirrel = waitingSquirrel();
    EXPECT_TRUE(grabbed(first, squirrel));
    EXPECT_FALSE(grabbed(far, squirrel));
    EXPECT_TRUE(grabbed(last, squirrel));
    EXPECT_EQ(squirrel->m_boundActor, &last);
}

TEST_F(SquirrelWait, OnlyAnAnswerOfExactlyTheHoldStartsTheSlams)
{
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    const struct
    {
        TQ_MESSAGE_TAG tag;
        // The sub is compared as a whole and not as a mask: 1024 | 2048 = 3072 contains the 1024
        // and still starts nothing.
        int sub;
        bool slams;
    } answers[] = {{TQ_MESSAGE_TAG_WORM, 1024, true},
                   {TQ_MESSAGE_TAG_WORM, 2048, false},
                   {TQ_MESSAGE_TAG_WORM, 1024 | 2048, false},
                   {TQ_MESSAGE_TAG_BIG_MOUSE, 1024, false}};
    for (const auto& a : answers) {
        CSquirrel* squirrel = waitingSquirrel();
        TQ_MESSAGE_PACK pack{a.tag, a.sub, 0, 0, &hero};
        squirrel->ReceiveMsg(pack);
        frame(*squirrel);
        EXPECT_EQ(squirrel->GetCurrentState() == CSquirrelAttack::GetSingletonPtr(), a.slams) << a.sub;
        EXPECT_EQ(squirrel->m_pMsgPool->GetCount(), 0) << "the mailbox is emptied after each update";
        frame(*squirrel);
        EXPECT_EQ(squirrel->GetCurrentState() == CSquirrelAttack::GetSingletonPtr(), a.slams) << "not kept";
    }
}

TEST_F(SquirrelWait, TheWhipOrTheGunMakeItFlinchAndTheStrongerHitOfAFrameCounts)
{
    const struct
    {
        // Kinds 0 and 1 lead to the flinch and kind 2 to death; a secondKind of -1 means a single
        // hit. In the last two rows the second hit has the greater damage and decides: 0 with 9
        // beats 2 with 5, so it flinches, and 2 with 9 beats 0 with 5, so it dies.
        int kind;
        int damage;
        int secondKind;
        int secondDamage;
        bool flinches;
    } hits[] = {{0, 5, -1, 0, true}, {1, 5, -1, 0, true}, {2, 5, 0, 9, true}, {0, 5, 2, 9, false}};
    for (const auto& h : hits) {
        CSquirrel* squirrel = waitingSquirrel();
        squirrel->AddAttacker(&Hitter, h.damage, h.kind);
        if (h.secondKind >= 0)
            squirrel->AddAttacker(&Hitter, h.secondDamage, h.secondKind);
        frame(*squirrel, 0);
        if (!h.flinches) {
            EXPECT_EQ(squirrel->GetCurrentState(), CSquirrelDead::GetSingletonPtr()) << h.kind;
            continue;
        }
        EXPECT_EQ(squirrel->GetCurrentState(), CSquirrelHurt::GetSingletonPtr()) << h.kind;
        EXPECT_EQ(squirrel->m_curAnim, CSquirrel::ANIM_FLINCH);
        // The damage of 5 exceeds its one hit point, so a flinch that subtracted it would kill.
        EXPECT_EQ(squirrel->GetHP(), 1) << "a flinch costs nothing";
        playOut(*squirrel);
        EXPECT_EQ(squirrel->GetCurrentState(), CSquirrelHurt::GetSingletonPtr()) << "the flinch plays out";
        frame(*squirrel, 0);
        EXPECT_EQ(squirrel->GetCurrentState(), wait());
        EXPECT_EQ(squirrel->m_curAnim, CSquirrel::ANIM_IDLE_A);
    }
}

TEST_F(SquirrelWait, AHeroAnswerThatComesWhileItFlinchesIsLost)
{
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    CSquirrel* squirrel = waitingSquirrel();
    ASSERT_TRUE(grabbed(hero, squirrel));
    squirrel->AddAttacker(&Hitter, 5, 0);
    frame(*squirrel, 0);
    ASSERT_EQ(squirrel->GetCurrentState(), CSquirrelHurt::GetSingletonPtr());
    // The mailbox is emptied after each update, so this answer is gone before the squirrel is idle
    // again.
    answer(*squirrel, hero);
    playOut(*squirrel);
    frame(*squirrel, 0);
    EXPECT_EQ(squirrel->GetCurrentState(), wait());
    frame(*squirrel, 0);
    EXPECT_EQ(squirrel->GetCurrentState(), wait()) << "no slams without a new answer";
}

TEST_F(SquirrelWait, PlasmaOrAStrongerAttackKillsItInAPuffUntilTheLevelResetsIt)
{
    for (int kind : {2, 3}) {
        CSquirrel* squirrel = waitingSquirrel();
        // Turned left first, so that facing right afterwards shows that dying turned it.
        squirrel->SetFace2(false);
        // The requests pile up over both kinds, so the count is compared with the one from before
        // the hit.
        const size_t puffs = dieRequests().size();
        squirrel->AddAttacker(&Hitter, 1, kind);
        frame(*squirrel, 0);
        EXPECT_EQ(squirrel->GetCurrentState(), CSquirrelDead::GetSingletonPtr()) << kind;
        EXPECT_TRUE(squirrel->m_bRemoved);
        EXPECT_EQ(squirrel->GetHP(), 0);
        EXPECT_TRUE(squirrel->IsFace2Right());
        ASSERT_EQ(dieRequests().size(), puffs + 1);
        EXPECT_FLOAT_EQ(dieRequests().back().x, static_cast<float>(X));
        EXPECT_FLOAT_EQ(dieRequests().back().y, static_cast<float>(Y));
        // Asked at its own position, where a living squirrel answers false.
        EXPECT_TRUE(squirrel->CheckInActivate(static_cast<float>(X), static_cast<float>(Y)))
            << "it leaves play at once, even in view";

        squirrel->Reset();
        EXPECT_FALSE(squirrel->m_bRemoved);
        EXPECT_EQ(squirrel->GetHP(), 1);
    }
}

TEST_F(SquirrelWait, TheBigRatsRiderIsHandedOverAndTheRatsBiteKillsIt)
{
    // He stands 5000 px away, so touch cannot explain the grab and it must come from the rat's
    // message.
    MechanismHero& rider = standingHero(X + 5000.0f, static_cast<float>(Y));
    test::TaggedActor rat(TQ_MESSAGE_TAG_BIG_MOUSE);
    rat.m_boundActor = &rider;
    CSquirrel* squirrel = waitingSquirrel();
    ratSays(*squirrel, &rat, 0x4000);
    EXPECT_TRUE(rider.Messages.empty()) << "read in the squirrel's update";
    frame(*squirrel);
    EXPECT_TRUE(grabbed(rider, squirrel)) << "however far from it";
    EXPECT_EQ(squirrel->m_boundActor, &rider);
    EXPECT_EQ(squirrel->GetCurrentState(), wait());

    // A rat with nobody on it, or no rat, hands over nobody; other tags and
    // bits are not the hand-over.
    test::TaggedActor emptyRat(TQ_MESSAGE_TAG_BIG_MOUSE);
    const struct
    {
        // The last two rows keep the rat that has a rider, so the wrong bit or the wrong tag alone
        // must be enough to stop the hand-over.
        CActor* rat;
        int sub;
        TQ_MESSAGE_TAG tag;
    } ignored[] = {{&emptyRat, 0x4000, TQ_MESSAGE_TAG_BIG_MOUSE},
                   {nullptr, 0x4000, TQ_MESSAGE_TAG_BIG_MOUSE},
                   {&rat, 0x0001, TQ_MESSAGE_TAG_BIG_MOUSE},
                   {&rat, 0x4000, TQ_MESSAGE_TAG_SUBMARINE}};
    for (const auto& i : ignored) {
        CSquirrel* other = waitingSquirrel();
        rider.Messages.clear();
        ratSays(*other, i.rat, i.sub, i.tag);
        frame(*other);
        EXPECT_TRUE(rider.Messages.empty()) << i.sub;
        EXPECT_EQ(other->m_boundActor, nullptr) << i.sub;
        EXPECT_EQ(other->GetCurrentState(), wait()) << i.sub;
    }

    // The bite.
    CSquirrel* bitten = waitingSquirrel();
    // The rat still has its rider; the sub value alone tells the bite, 8192, from the hand-over,
    // 0x4000 or 16384. It kills without a hit having been added.
    ratSays(*bitten, &rat, 8192);
    frame(*bitten, 0);
    EXPECT_EQ(bitten->GetCurrentState(), CSquirrelDead::GetSingletonPtr());
    EXPECT_TRUE(bitten->m_bRemoved);
    EXPECT_EQ(bitten->GetHP(), 0);
}

TEST_F(SquirrelWait, HoldingAHeroItStaysActiveFarFromTheCamera)
{
    CSquirrel* squirrel = waitingSquirrel();
    const float far = X + 5000.0f;
    EXPECT_FALSE(squirrel->CheckInActivate(static_cast<float>(X), static_cast<float>(Y)));
    EXPECT_TRUE(squirrel->CheckInActivate(far, static_cast<float>(Y)));
    // He arrives after the first update, so it takes one more frame before he is held and the far
    // camera no longer ends the squirrel's activity. Being removed outranks the hold, as the final
    // check shows.
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    frame(*squirrel, 0);
    ASSERT_EQ(squirrel->m_boundActor, &hero);
    EXPECT_FALSE(squirrel->CheckInActivate(far, static_cast<float>(Y)));
    squirrel->m_bRemoved = true;
    EXPECT_TRUE(squirrel->CheckInActivate(far, static_cast<float>(Y)));
}

} // namespace
