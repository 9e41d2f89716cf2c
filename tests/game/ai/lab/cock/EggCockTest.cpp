// The egg cock on the ground: it appears, walks toward the nearest hero,
// attacks once in each walk phase and lays before taking off; its attack
// modes and the steps they throw at; the single egg of its laying; the ends
// and the view that hold it; its body, the floor and walls it is pushed out
// of, and the eggs it gives back.

#include "ai/framework/CAttachActor.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockInitState.h"
#include "ai/lab/cock/CEggCockLayState.h"
#include "ai/lab/cock/CEggCockWalkState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"
#include "ai/lab/egg/CEggWeaponShotState.h"

#include "game/ai/lab/cock/CockTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using test::CockTest;

class EggCock : public CockTest
{
protected:
    // What one egg leaving showed: the animation, its step and the egg's state.
    struct Throw
    {
        int anim;
        int step;
        const CState* state;
    };

    // The frames of a state, each egg that left noted.
    std::vector<Throw> throwsUntilLeaving(CEggCock& cock, const CState* state)
    {
        std::vector<Throw> throws;
        for (int i = 0; i < 1000 && cock.GetCurrentState() == state; ++i) {
            const int anim = cock.m_curAnim;
            const int step = cock.m_curAFrame;
            const int before = cock.m_eggs.Count();
            tick();
            cock.Update();
            if (cock.m_eggs.Count() > before)
                throws.push_back({anim, step, cock.m_eggs.At(cock.m_eggs.Count() - 1)->GetCurrentState()});
        }
        return throws;
    }
};

TEST_F(EggCock, ItAppearsThenWalksTowardTheNearestHeroAttackingOnceBeforeItLays)
{
    Heroes.Add(Level, -400.0f, 0.0f);
    test::MechanismHero& near = Heroes.Add(Level, 150.0f, 0.0f);
    CEggCock* cock = woken();
    EXPECT_EQ(cock->GetMaxHP(), 100) << "from the Lua table";
    EXPECT_EQ(cock->GetHP(), 100);
    EXPECT_EQ(cock->GetCurrentState(), CEggCockInitState::GetSingletonPtr());
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_APPEAR);
    EXPECT_FLOAT_EQ(cock->m_a.Y, 2400.0f);
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    EXPECT_EQ(cock->m_boundActor, &near);
    EXPECT_FLOAT_EQ(cock->m_v.X, CEggCock::COCK_WALK_SPEED);
    EXPECT_FALSE(cock->IsFace2Right()) << "its flag is set while it looks left";

    // Phases from the appearance and from each flight: an attack, then laying.
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        EXPECT_TRUE(cock->m_bAttackArmed);
        EXPECT_GE(cock->m_layTime, 1000u);
        EXPECT_LE(cock->m_layTime, 4000u);
        EXPECT_LE(cock->m_attackTime, cock->m_layTime);
        EXPECT_GE(cock->m_attackMode, 0);
        EXPECT_LE(cock->m_attackMode, 2);
        const unsigned layTime = cock->m_layTime;
        const unsigned attackTime = cock->m_attackTime;
        ASSERT_TRUE(runUntil(*cock, CEggCockAttackState::GetSingletonPtr()));
        EXPECT_GT(cock->m_clock, attackTime);
        EXPECT_LE(cock->m_clock, attackTime + FRAME_MS);
        ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
        EXPECT_FALSE(cock->m_bAttackArmed) << "one attack a phase";
        EXPECT_EQ(cock->m_layTime, layTime) << "the phase goes on";
        ASSERT_TRUE(runUntil(*cock, CEggCockLayState::GetSingletonPtr()));
        ASSERT_TRUE(runUntil(*cock, CEggCockFlyState::GetSingletonPtr()));
        ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
        EXPECT_EQ(cock->m_clock, FRAME_MS) << "a new phase";
    }

    // Every egg cock of a run takes its hit points from the table.
    EXPECT_EQ(makeCock()->GetMaxHP(), 100);
}

TEST_F(EggCock, EachAttackModePlaysItsAnimationsAndThrowsAtTheirSteps)
{
    const CState* shot = CEggWeaponShotState::GetSingletonPtr();
    const CState* missile = CEggWeaponMissileState::GetSingletonPtr();
    const Throw straight{CEggCock::ANIM_SHOT, CEggCock::SHOT_AFRAME, shot};
    const Throw up{CEggCock::ANIM_SHOT_UP, CEggCock::SHOT_UP_AFRAME, shot};
    const Throw rocket{CEggCock::ANIM_MISSILE, CEggCock::MISSILE_AFRAME, missile};
    const std::vector<std::pair<int, std::vector<Throw>>> cases = {
        {0, {rocket}},
        {1, {straight, up, rocket}},
        {2, {straight, up, rocket, rocket, rocket}},
    };
    Heroes.Add(Level, 300.0f, 0.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CEggCock* cock = woken();
        ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
        cock->m_attackMode = c.first;
        cock->ChangeState(CEggCockAttackState::GetSingletonPtr());
        EXPECT_FLOAT_EQ(cock->m_v.X, 0.0f) << "it stands";
        const std::vector<Throw> throws = throwsUntilLeaving(*cock, CEggCockAttackState::GetSingletonPtr());
        ASSERT_EQ(throws.size(), c.second.size());
        for (size_t i = 0; i < throws.size(); ++i) {
            EXPECT_EQ(throws[i].anim, c.second[i].anim) << i;
            EXPECT_EQ(throws[i].step, c.second[i].step) << i;
            EXPECT_EQ(throws[i].state, c.second[i].state) << i;
        }
        EXPECT_EQ(cock->GetCurrentState(), CEggCockWalkState::GetSingletonPtr());
        EXPECT_TRUE(cock->m_attackAnims.empty());
        for (int i = 0; i < cock->m_eggs.Count(); ++i)
            EXPECT_EQ(cock->m_eggs.At(i)->m_owner, cock);
        Level.Actors.clear();
        Cocks.clear();
    }
}

TEST_F(EggCock, ItLaysOneEgg300msIntoLayingThenTakesOff)
{
    Heroes.Add(Level, 300.0f, 0.0f);
    CEggCock* cock = woken();
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    cock->m_bAttackArmed = false;
    cock->m_layTime = 0;
    cock->m_clock = 1;
    const int before = cock->m_eggs.Count();
    frame(*cock);
    ASSERT_EQ(cock->GetCurrentState(), CEggCockLayState::GetSingletonPtr());
    EXPECT_EQ(cock->m_curAnim, CEggCock::ANIM_LAY);
    EXPECT_FLOAT_EQ(cock->m_v.X, 0.0f);
    unsigned laid = 0;
    for (unsigned t = FRAME_MS; cock->GetCurrentState() == CEggCockLayState::GetSingletonPtr() && t < 5000;
         t += FRAME_MS) {
        if (!laid && cock->m_eggs.Count() > before)
            laid = t;
        frame(*cock);
    }
    EXPECT_EQ(laid, CEggCock::COCK_LAY_TIME);
    EXPECT_EQ(cock->m_eggs.Count(), before + 1) << "one egg in all";
    EXPECT_EQ(cock->m_eggs.At(before)->GetCurrentState(), CEggWeaponShotState::GetSingletonPtr());
    EXPECT_EQ(cock->GetCurrentState(), CEggCockFlyState::GetSingletonPtr());
}

TEST_F(EggCock, ItsEndsHoldItTheLeftOneFirst)
{
    struct Case
    {
        int left;
        int right;
        float x;
        float held;
    };
    const Case cases[] = {
        {-200, 200, -300.0f, -200.0f}, {-200, 200, 300.0f, 200.0f}, {-200, 200, 50.0f, 50.0f},
        // Crossed ends: below the left one it goes there, above the right one there.
        {100, -100, 50.0f, 100.0f}, {100, -100, 150.0f, -100.0f}, {100, -100, -150.0f, 100.0f},
    };
    for (const Case& c : cases) {
        CEggCock* cock = makeCock(0.0f, 0.0f, c.left, c.right);
        cock->InitActorColBox();
        cock->Activate();
        cock->SetPosition(c.x, 0.0f, 0.0f);
        frame(*cock);
        EXPECT_FLOAT_EQ(cock->m_pos.X, c.held) << c.left << " " << c.right << " " << c.x;
        Level.Actors.clear();
        Cocks.clear();
    }
}

TEST_F(EggCock, ItsWalkStaysInTheViewEvenWhereItsEndsAllowMore)
{
    Heroes.Add(Level, 2000.0f, 0.0f);
    CEggCock* cock = woken(500.0f, 0.0f);
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    cock->m_bAttackArmed = false;
    cock->m_layTime = 100000;
    for (int i = 0; i < 30; ++i) {
        frame(*cock);
        EXPECT_LE(cock->m_pos.X, 540.0f);
    }
    EXPECT_FLOAT_EQ(cock->m_pos.X, 540.0f);
}

TEST_F(EggCock, NoHeroWeaponAimsAtItButEveryOneAtItsEggs)
{
    CEggCock* cock = woken();
    EXPECT_EQ(cock->GetType(), TQ_MESSAGE_TAG_FLY_CHICKEN);
    for (int kind : {0, 1, 2})
        EXPECT_FALSE(cock->IsAutoAimingTarget(kind)) << kind;
    EXPECT_EQ(cock->EggTemplate()->m_autoAimMask, -1);
    EXPECT_EQ(cock->EggTemplate()->m_owner, cock);
    EXPECT_FALSE(cock->CheckActivate(0.0f, 0.0f)) << "only its boss trigger wakes it";
}

TEST_F(EggCock, ItsHurtBoxIsTheMiddleOfItsBodyDownToItsFeet)
{
    CEggCock* cock = woken();
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    cock->CreatePhysics(&world);
    ASSERT_NE(cock->m_shape, nullptr);
    // The body 120 x 180 on its feet: a quarter off each side, a sixth off the top.
    EXPECT_EQ(test::cornersOf(cock->m_shape), test::sorted({{-30.0f, -150.0f}, {30.0f, -150.0f}, {30.0f, 0.0f},
                                                             {-30.0f, 0.0f}}));
    EXPECT_TRUE(cock->m_shape->IsSensor());
    EXPECT_EQ(cock->m_shape->GetFilterData().categoryBits, CEggCock::HURT_BOX_CATEGORY);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(cock->m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, cock);
    EXPECT_EQ(properties->m_direction, 17);
    EXPECT_EQ(properties->m_damage, 5);
    EXPECT_EQ(cock->m_body->GetUserData(), cock);
    cock->DestroyPhysics(&world);
    EXPECT_EQ(cock->m_body, nullptr);
}

TEST_F(EggCock, TheFloorAndTheWallsPushItOut)
{
    struct Case
    {
        float nx;
        float ny;
        float x;
        float y;
        float vx;
        bool onGround;
    };
    // From (0, 0) at (100, 50) px/s, touching at separation -4.
    const Case cases[] = {
        {0.0f, -1.0f, 0.0f, -4.0f, 100.0f, true},
        {0.6f, -0.8f, 0.0f, -3.2f, 100.0f, true},
        {0.9165f, -0.4f, 3.666f, -1.6f, 0.0f, true},
        {1.0f, 0.0f, 4.0f, 0.0f, 0.0f, false},
        {0.0f, 1.0f, 0.0f, 4.0f, 0.0f, false},
    };
    CEggCock* cock = woken();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nx);
        cock->SetPosition(0.0f, 0.0f, 0.0f);
        cock->SetV(100.0f, 50.0f);
        cock->m_bOnGround = false;
        b2ContactPoint point;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = -4.0f;
        cock->CheckCollision(Ground.Ground.m_shape, &point);
        EXPECT_NEAR(cock->m_pos.X, c.x, 1e-3f);
        EXPECT_NEAR(cock->m_pos.Y, c.y, 1e-3f);
        EXPECT_FLOAT_EQ(cock->m_v.X, c.vx);
        EXPECT_FLOAT_EQ(cock->m_v.Y, 0.0f);
        EXPECT_EQ(cock->m_bOnGround, c.onGround);
    }
    // Another actor's body, ground of no kind it stands on, or no depth: nothing.
    test::GroundContacts unknown(0x8001);
    unknown.Other.m_shapeProperties.m_owner = nullptr;
    struct Ignored
    {
        b2Shape* shape;
        float separation;
    };
    for (const Ignored& c : {Ignored{Ground.Other.m_shape, -4.0f}, Ignored{unknown.Other.m_shape, -4.0f},
                             Ignored{Ground.Ground.m_shape, 0.0f}}) {
        cock->SetPosition(0.0f, 0.0f, 0.0f);
        cock->SetV(100.0f, 50.0f);
        b2ContactPoint point;
        point.normal = b2Vec2(0.0f, -1.0f);
        point.separation = c.separation;
        cock->CheckCollision(c.shape, &point);
        EXPECT_FLOAT_EQ(cock->m_pos.Y, 0.0f);
        EXPECT_FLOAT_EQ(cock->m_v.Y, 50.0f);
        EXPECT_FALSE(cock->m_bOnGround);
    }
}

TEST_F(EggCock, ItsEggsGoBackOutOfViewEvenAfterItsDeathAndAllAtAReset)
{
    Heroes.Add(Level, 300.0f, 0.0f);
    CEggCock* cock = woken();
    ASSERT_TRUE(runUntil(*cock, CEggCockWalkState::GetSingletonPtr()));
    cock->ShootEgg(CEggCock::EGG_SHOT);
    cock->ShootEgg(CEggCock::EGG_MISSILE);
    cock->ShootEgg(CEggCock::EGG_SHOT);
    ASSERT_EQ(cock->m_eggs.Count(), 3);
    CAttachActor* gone = cock->m_eggs.At(1);
    CAttachActor* last = cock->m_eggs.At(2);
    gone->SetPosition(5000.0f, 0.0f, 0.0f);
    gone->SetV(0.0f, 0.0f);
    gone->SetA(0.0f, 0.0f);
    cock->m_bRemoved = true;
    EXPECT_FALSE(cock->CheckInActivate(0.0f, 0.0f)) << "the level never takes it out";
    ASSERT_EQ(cock->m_eggs.Count(), 2);
    EXPECT_EQ(cock->m_eggs.At(1), last) << "the others keep their order";
    EXPECT_FALSE(gone->m_bInUse);
    EXPECT_FALSE(gone->m_bActive);

    CAttachActor* first = cock->m_eggs.At(0);
    cock->InActivate();
    EXPECT_EQ(cock->m_eggs.Count(), 0);
    EXPECT_FALSE(first->m_bInUse);
    EXPECT_FALSE(last->m_bActive);
    EXPECT_TRUE(cock->EggTemplate()->m_bInUse) << "the template stays";
}

} // namespace
