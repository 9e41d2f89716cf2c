/*
 * Drives the maggot actor frame by frame, from loading and idling to being hit and throwing its
 * eight blobs. A test places a hero at a chosen distance, delivers a hit through hitThenFrame and
 * runs levelFrame, so the hit passes from the maggot's state to its facing, hit points and sounds
 * and on to the blobs' velocities. The maggot's own clock orders the throw: m_throwTime marks its
 * start, and a blob enters play once its delay has passed on that clock. Played and the class-wide
 * speed bounds outlive a single case, so the loops clear them or put them back.
 */
#include "ai/thorn/maggot/CMaggotStateHurt.h"
#include "ai/thorn/maggot/CMaggotStateIdle.h"
#include "ai/thorn/maggot/CMaggotStateInit.h"

#include "MaggotTestSupport.h"

#include "game/ai/framework/GroundContacts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MaggotTest;
using vuz::core::vector2df;

class Maggot : public MaggotTest
{
};

// Launch delays in milliseconds, in blob order: even indexes are venom, odd ones eggs. Each value
// is a multiple of the 20 ms frame, so the throw test can expect a blob to launch at exactly its
// delay; a value such as 70 would first be noticed at 80.
const int DELAYS[] = {60, 120, 180, 240, 280, 320, 360, 400};

TEST_F(Maggot, ItIsAnActorOfItsOwnKindWithEightBlobsVenomAndEggInTurn)
{
    CMaggot* maggot = makeMaggot(1);
    EXPECT_EQ(maggot->GetType(), TQ_MESSAGE_TAG_MAGGOT);
    EXPECT_EQ(maggot->m_classId, 68);
    EXPECT_TRUE(maggot->HasCollision());
    EXPECT_EQ(maggot->GetMaxHP(), test::MAGGOT_HP);
    EXPECT_FLOAT_EQ(MAGGOT_HURT_TIME, test::HURT_TIME);
    EXPECT_FLOAT_EQ(MAGGOT_ATTACK_RANGE, test::ATTACK_RANGE);
    EXPECT_EQ(CMaggot::CastPointer(maggot), maggot);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // A death test runs the call in a child process, so the failed assertion ends that process and
    // not the test run; "false" must appear in its error output.
    EXPECT_DEATH(CMaggot::CastPointer(&dog), "false");

    const std::vector<CExudant*> all = blobs(*maggot);
    ASSERT_EQ(all.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const CExudant* blob = all[static_cast<size_t>(i)];
        EXPECT_EQ(blob->m_kind, i % 2 == 0 ? CExudant::KIND_VENOM : CExudant::KIND_EGG) << i;
        EXPECT_EQ(blob->m_launchDelay, DELAYS[i]) << i;
        EXPECT_TRUE(blob->m_bRemoved) << "not thrown yet, " << i;
        EXPECT_FALSE(blob->m_bActive) << i;
        // The unary plus makes a temporary copy of the constant. EXPECT_EQ binds its arguments by
        // reference, which could otherwise require an out-of-class definition of CLASS_ID.
        EXPECT_EQ(blob->m_classId, +CExudant::CLASS_ID);
        EXPECT_EQ(blob->m_spawnPos, vector2df(X, Y)) << i;
        EXPECT_TRUE(blob->m_spawnFaceRight) << "the maggot's facing, " << i;
        EXPECT_FLOAT_EQ(blob->m_posZ, 7.0f) << i;
    }
}

TEST_F(Maggot, ItFacesAsItsFlagsBitZeroSaysAndIsDrawnMirroredExactlyWhenFacingRight)
{
    // Bit 0 alone decides: 2 leaves it clear and faces left, 3 sets it, and -1 has every bit set
    // and so faces right.
    const struct
    {
        short flags;
        bool right;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {-1, true}};
    for (const auto& c : cases) {
        CMaggot* maggot = idleMaggot(c.flags);
        EXPECT_EQ(maggot->IsFace2Right(), c.right) << c.flags;
        EXPECT_EQ(maggot->m_drawFlags, c.right ? 1 : 0) << c.flags;
        EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr()) << "after one frame of Init";
        EXPECT_EQ(maggot->m_curAnim, CMaggot::ANIM_IDLE);
        for (const CExudant* blob : blobs(*maggot))
            EXPECT_EQ(blob->m_spawnFaceRight, c.right) << "its blobs face as it does, " << c.flags;
    }
}

TEST_F(Maggot, AShotFromAfarTurnsItToTheHeroAndThrowsTheFanOneBlobAfterAnother)
{
    // The first two heroes stand at exactly the attack range, which already triggers the throw,
    // one on each side. In each row the flags make the maggot start facing away from the hero, so
    // the turn is really exercised.
    const struct
    {
        float dx;
        short flags;
        int kind;
    } cases[] = {{test::ATTACK_RANGE, 0, test::GUN}, {-test::ATTACK_RANGE, 1, test::PLASMA}, {900.0f, 0, test::BODY}};
    for (const auto& c : cases) {
        CMaggot* maggot = idleMaggot(c.flags);
        hitThenFrame(*maggot, onlyHero(c.dx), c.kind);
        ASSERT_EQ(maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr()) << c.dx;
        EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 10);
        const bool right = c.dx > 0.0f;
        EXPECT_EQ(maggot->IsFace2Right(), right) << c.dx;
        EXPECT_EQ(maggot->m_drawFlags, right ? 1 : 0) << "still drawn its own way round, " << c.dx;
        EXPECT_EQ(maggot->m_curAnim, CMaggot::ANIM_HURT);
        EXPECT_EQ(played("SFX/BLACKMONSTER"), 1);
        EXPECT_EQ(played("SFX/BUBBLES3"), 1);
        const float sign = right ? 1.0f : -1.0f;
        // The throw sets the velocity of the whole fan at once, before any delay has passed. Speed
        // depends on the kind and its sign on the side the maggot turned to; there is no vertical
        // start speed, only the downward acceleration.
        for (CExudant* blob : blobs(*maggot)) {
            EXPECT_FALSE(blob->m_bRemoved);
            const float speed = blob->m_kind == CExudant::KIND_VENOM ? test::FAN_VENOM_SPEED : test::FAN_EGG_SPEED;
            EXPECT_EQ(blob->GetV(), vector2df(sign * speed, 0.0f)) << "kind " << blob->m_kind << ", " << c.dx;
            EXPECT_EQ(blob->GetA(), vector2df(0.0f, test::BLOB_FALL));
        }

        // Each blob comes into play once its delay has passed since the throw.
        std::vector<int> launched(8, -1);
        // Thirty frames sample elapsed times from 0 to 580 ms, which covers the last delay of 400
        // ms.
        for (int f = 0; f < 30; ++f) {
            // Read before the frame, because the frame itself advances m_time. The first blob thus
            // enters on the fourth frame, when 60 ms have passed at its start.
            const int elapsed = maggot->m_time - maggot->m_throwTime;
            levelFrame(*maggot);
            for (int i = 0; i < 8; ++i)
                if (launched[static_cast<size_t>(i)] < 0 && blobs(*maggot)[static_cast<size_t>(i)]->m_bActive)
                    launched[static_cast<size_t>(i)] = elapsed;
        }
        // An entry left at -1 would mean that the blob never came into play within the thirty
        // frames.
        EXPECT_EQ(launched, std::vector<int>(std::begin(DELAYS), std::end(DELAYS))) << c.dx;
        // In flight they face the way its record does, whichever way it turned.
        for (CExudant* blob : blobs(*maggot)) {
            EXPECT_EQ(blob->IsFace2Right(), (c.flags & 1) != 0) << c.dx;
            EXPECT_EQ(blob->m_drawFlags, c.flags & 1) << c.dx;
        }
        EXPECT_FALSE(maggot->m_bThrowing) << "past 400 ms";
        Played.clear();
    }
    const std::vector<CEffect::PlayRequest>& puffs = Effects.GetEffect(CEffect::TQ_EFFECT_MAGGOT_SHOOT)->GetRequests();
    ASSERT_FALSE(puffs.empty());
    EXPECT_FLOAT_EQ(puffs[0].x, static_cast<float>(X));
    EXPECT_FLOAT_EQ(puffs[0].y, static_cast<float>(Y));
}

TEST_F(Maggot, TheWhipOrAHeroNearerThanTheRangeCostsHitPointsOnly)
{
    // The whip causes no throw even far outside the range, while the other weapons cause none just
    // inside it. The sign of dx does not matter: 299.9 and -299.9 behave alike, so the range is a
    // plain distance.
    const struct
    {
        float dx;
        int kind;
    } cases[] = {{1000.0f, test::WHIP}, {-1000.0f, test::WHIP}, {299.0f, test::GUN},
                 {299.9f, test::GUN},    {-299.9f, test::PLASMA}, {0.0f, test::BODY}};
    for (const auto& c : cases) {
        CMaggot* maggot = idleMaggot(0);
        hitThenFrame(*maggot, onlyHero(c.dx), c.kind, 25);
        EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr()) << c.dx << " kind " << c.kind;
        EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 25) << c.dx;
        EXPECT_FALSE(maggot->IsFace2Right()) << "no turn, " << c.dx;
        // The first sound belongs to any hit that counts, the second to the throw, so their counts
        // tell the two outcomes apart.
        EXPECT_EQ(played("SFX/BLACKMONSTER"), 1) << c.dx;
        EXPECT_EQ(played("SFX/BUBBLES3"), 0) << c.dx;
        for (CExudant* blob : blobs(*maggot))
            EXPECT_TRUE(blob->m_bRemoved) << c.dx;
        Played.clear();
    }
}

TEST_F(Maggot, WithoutMainPlayerZeroAHitIsNotEvenCounted)
{
    CMaggot* maggot = idleMaggot(0);
    // This hero is constructed directly instead of through hero() or onlyHero(), which the other
    // tests use. The hit is dropped before any damage is applied.
    test::MechanismHero stranger(0);
    hitThenFrame(*maggot, stranger, test::GUN);
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP);
    EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr());
}

TEST_F(Maggot, HitsWhileItRearsAreLostUntilItsHurtTimeHasPassed)
{
    CMaggot* maggot = idleMaggot(0);
    test::MechanismHero& shooter = hero(500.0f);
    hitThenFrame(*maggot, shooter, test::GUN);
    ASSERT_EQ(maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr());
    EXPECT_FLOAT_EQ(maggot->m_hurtTime, 20.0f) << "its first frame counts";
    // 480 ms: still rearing, every hit lost, even a fatal one.
    for (int f = 0; f < 23; ++f)
        hitThenFrame(*maggot, shooter, test::GUN, 1000);
    EXPECT_FLOAT_EQ(maggot->m_hurtTime, 480.0f);
    EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr());
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 10);
    // The attacker is cleared although the hit was ignored; a hit left pending would be applied
    // once the maggot is idle again.
    EXPECT_FALSE(maggot->HasAttacker());
    EXPECT_EQ(played("SFX/BUBBLES3"), 1);

    // This frame brings the time to 500 ms, but the state is left in the following update. The hit
    // is therefore still lost, as the unchanged hit points below confirm.
    hitThenFrame(*maggot, shooter, test::GUN, 1000);
    EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr()) << "500 ms reached in this update";
    levelFrame(*maggot);
    EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateIdle::GetSingletonPtr());
    EXPECT_EQ(maggot->m_curAnim, CMaggot::ANIM_IDLE);
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 10);

    hitThenFrame(*maggot, shooter, test::GUN);
    EXPECT_EQ(maggot->GetCurrentState(), CMaggotStateHurt::GetSingletonPtr()) << "idle again, it throws again";
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 20);
}

TEST_F(Maggot, ASecondThrowTakesBlobsStillFallingBackToItsSpawnPoint)
{
    CMaggot* maggot = idleMaggot(0);
    test::MechanismHero& shooter = hero(-500.0f);
    hitThenFrame(*maggot, shooter, test::GUN);
    // Twenty-five frames are just enough: with the 20 ms already counted, 24 of them reach 500 ms
    // and the next returns the maggot to idle, where the second hit counts again.
    for (int f = 0; f < 25; ++f)
        levelFrame(*maggot);
    CExudant* first = blobs(*maggot)[0];
    ASSERT_TRUE(first->m_bActive);
    EXPECT_LT(first->m_pos.X, X - 20.0f) << "on its way left";

    hitThenFrame(*maggot, shooter, test::GUN);
    EXPECT_EQ(maggot->GetHP(), test::MAGGOT_HP - 20);
    EXPECT_TRUE(first->m_bActive) << "it goes on from the new throw";
    EXPECT_EQ(first->m_pos.X, static_cast<float>(X)) << "back at the maggot";
    EXPECT_EQ(first->m_pos.Y, static_cast<float>(Y));
    EXPECT_EQ(first->GetV(), vector2df(-test::FAN_VENOM_SPEED, 0.0f));
    EXPECT_EQ(maggot->m_throwTime, maggot->m_time);
    levelFrame(*maggot);
    // An active blob does not wait out its launch delay again: one 20 ms frame after the second
    // throw it has already moved by its speed times 0.02 s.
    EXPECT_FLOAT_EQ(first->m_pos.X, X - test::FAN_VENOM_SPEED * 0.02f) << "and falls on from there";
}

TEST_F(Maggot, ARandomSpanOfZeroOrLessGivesNoOffset)
{
    // In a fan, venom starts from the EGG bounds and eggs from the VENOM bounds, hence 200 and 150
    // in the first row. The offset is drawn from X2 - X1 truncated to an integer, and a span of 0
    // or less leaves X1. A burst starts both kinds at -VENOM_X2 with a span of 2 x X2: 0.4 gives a
    // span of 0 and speed -0.4, while -5 gives -10 and speed 5.
    const struct
    {
        float eggX1, eggX2, venomX1, venomX2;
        bool burst;
        float venomSpeed, eggSpeed;
    } cases[] = {
        {200.0f, 200.0f, 150.0f, 150.0f, false, 200.0f, 150.0f}, // equal bounds
        {250.0f, 100.0f, 90.0f, 90.5f, false, 250.0f, 90.0f},    // crossed, and a span under 1
        {0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f},              // every key 0
        {0.0f, 0.0f, 0.0f, 0.0f, true, 0.0f, 0.0f},               // no burst width
        {0.0f, 0.0f, 0.0f, 0.4f, true, -0.4f, -0.4f},             // 2 x X2 truncated to 0
        {0.0f, 0.0f, 0.0f, -5.0f, true, 5.0f, 5.0f},              // a negative width
    };
    // The blobs' class-wide bounds, given back for the tests after this one.
    const float saved[] = {EXUDANT_EGG_SPEED_X1, EXUDANT_EGG_SPEED_X2, EXUDANT_VENOM_SPEED_X1, EXUDANT_VENOM_SPEED_X2};
    for (const auto& c : cases) {
        // Facing right keeps the expected speeds free of a sign change.
        CMaggot* maggot = idleMaggot(1);
        EXUDANT_EGG_SPEED_X1 = c.eggX1;
        EXUDANT_EGG_SPEED_X2 = c.eggX2;
        EXUDANT_VENOM_SPEED_X1 = c.venomX1;
        EXUDANT_VENOM_SPEED_X2 = c.venomX2;
        maggot->Attack(c.burst);
        for (CExudant* blob : blobs(*maggot)) {
            const float speed = blob->m_kind == CExudant::KIND_VENOM ? c.venomSpeed : c.eggSpeed;
            EXPECT_FLOAT_EQ(blob->GetV().X, speed) << "kind " << blob->m_kind << ", case " << c.eggX1 << "/"
                                                   << c.venomX2 << (c.burst ? " burst" : " fan");
        }
    }
    // The checks in the loop are EXPECTs, which do not leave the test on failure, so the bounds
    // are put back even when a case fails. An ASSERT there could return first and leave them
    // changed.
    EXUDANT_EGG_SPEED_X1 = saved[0];
    EXUDANT_EGG_SPEED_X2 = saved[1];
    EXUDANT_VENOM_SPEED_X1 = saved[2];
    EXUDANT_VENOM_SPEED_X2 = saved[3];
}

TEST_F(Maggot, ItsClockStopsWhileItIsOutOfPlaySoPendingBlobsWait)
{
    CMaggot* maggot = idleMaggot(0);
    hitThenFrame(*maggot, hero(500.0f), test::GUN);
    // The frames start at 0, 20, 40 and 60 ms after the throw, so the fourth is the one that
    // launches the first blob.
    for (int f = 0; f < 4; ++f)
        levelFrame(*maggot);
    EXPECT_TRUE(blobs(*maggot)[0]->m_bActive) << "60 ms";
    const int time = maggot->m_time;
    maggot->InActivate();
    // Thirty frames are 600 ms, longer than the last delay. If the clock ran on while inactive,
    // the remaining blobs would have launched by now.
    for (int f = 0; f < 30; ++f)
        levelFrame(*maggot);
    EXPECT_FALSE(maggot->m_bActive) << "it has not left the view since";
    EXPECT_EQ(maggot->m_time, time);
    EXPECT_FALSE(blobs(*maggot)[1]->m_bActive) << "120 ms never came";
    EXPECT_TRUE(maggot->m_bThrowing);
}

TEST_F(Maggot, OnlyItsFirstContactWithLevelGeometryBouncesIt)
{
    CMaggot* maggot = idleMaggot(0);
    // The arguments after the actor are the vertical normal, the separation and whether the other
    // side is level geometry, which is the default. A negative separation means overlap.
    test::GroundContacts contacts;
    maggot->SetV(30.0f, 400.0f);
    contacts.touch(*maggot, -1.0f, -4.0f, false);
    contacts.touch(*maggot, -1.0f, 0.0f);
    // The flag reads in reverse: it is true while the first contact is still awaited and false
    // once that contact has happened.
    EXPECT_TRUE(maggot->m_bGroundContact) << "another actor, or no separation, is no contact";
    EXPECT_EQ(maggot->GetV(), vector2df(30.0f, 400.0f));

    contacts.touch(*maggot, -1.0f, -4.0f);
    EXPECT_FALSE(maggot->m_bGroundContact);
    // The first contact drops the horizontal speed and turns the fall of 400 into a rise of 200,
    // and gravity of 2000 then brings it down again.
    EXPECT_EQ(maggot->GetV(), vector2df(0.0f, -200.0f));
    EXPECT_EQ(maggot->GetA(), vector2df(0.0f, 2000.0f));
    // A separation of -4 times a normal of -1 gives +4 on the y axis.
    EXPECT_FLOAT_EQ(maggot->m_pos.Y, Y + 4.0f) << "moved by separation x normal";

    maggot->SetV(0.0f, 100.0f);
    contacts.touch(*maggot, -1.0f, -4.0f);
    EXPECT_EQ(maggot->GetV(), vector2df(0.0f, 100.0f)) << "later contacts are ignored";
    EXPECT_FLOAT_EQ(maggot->m_pos.Y, Y + 4.0f);
}

} // namespace
