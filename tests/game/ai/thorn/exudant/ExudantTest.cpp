/*
 * Tests the blobs a CExudantThrower builds, throws and takes back. Add builds them dead and out of
 * play, Throw sets one flying from a point, and each frame then activates those whose delay has
 * passed, updates them and takes out the finished ones. A blob falls until a contact with plain
 * ground lands it, then passes to its dead state: kind 0 hurts heroes as it falls and bursts, kind
 * 1 does neither. Contacts are fed in by hand through GroundContacts, so landing happens exactly
 * where a test asks for it.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/exudant/CExudantStateDead.h"
#include "ai/thorn/exudant/CExudantStateFall.h"
#include "ai/thorn/exudant/CExudantStateInit.h"
#include "ai/thorn/exudant/ExudantThrower.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

// Stands in for the owner of a thrower: frame() makes the calls in the order the blobs need.
class Exudant : public test::SwarmTest
{
protected:
    // Blobs of the kinds with the maggot's and the queen's delays, built by
    // a thrower standing at (X, Y); their tuning read afresh.
    void build(std::vector<int> kinds)
    {
        g_bForceRefreshLua = true;
        const ChildRecord record(CExudant::CLASS_ID, X, Y, 0.0f, false);
        // The place in `kinds` also picks the delay, so the list must not be longer than
        // LAUNCH_DELAYS.
        for (size_t i = 0; i < kinds.size(); ++i)
            ASSERT_TRUE(Thrower.Add(record, kinds[i], CExudantThrower::LAUNCH_DELAYS[i]));
        g_bForceRefreshLua = false;
    }

    // Numbered in the order of Add, from 0.
    CExudant* blob(int i) { return Thrower.At(i); }

    void throwBlob(int i, float vx, float vy = 0.0f, float ay = 1000.0f)
    {
        // Unless told otherwise the blob starts level and falls at 1000 px/s², the value of
        // EXUDANT_ACCELERATE_Y.
        CExudantThrower::Throw(blob(i), vector2df(static_cast<float>(X), static_cast<float>(Y)), vx, vy, ay, true);
    }

    // One frame of the thrower: its blobs activated when due `elapsed` ms
    // after the throw, updated, and taken out when done (true when all are).
    bool frame(int elapsed = 1000, unsigned ms = FRAME_MS)
    {
        // Forgotten first, so that an attacker found after the frame was set in that frame.
        // `elapsed` is separate from `ms`: the default of 1000 is past the longest delay, 400, so
        // a thrown blob is due at once.
        Heroes.ForgetAttacks();
        step(ms);
        const vector2df c = Level.Centre;
        // Before Update, so a blob that comes due also moves in the same frame; the taking out
        // comes last, so one that finishes in Update is gone by the end.
        Thrower.ActivateDue(c.X, c.Y, elapsed);
        Thrower.Update();
        return Thrower.InActivateDone(c.X, c.Y);
    }

    CExudantThrower Thrower;
};

// Builds a full row of eight and checks each blob before a throw.
TEST_F(Exudant, AThrowerBuildsItsBlobsOutOfPlayOfTheirKindsAndDelays)
{
    build({0, 1, 0, 1, 0, 1, 0, 1});
    ASSERT_EQ(Thrower.Count(), 8);
    // Written out again here, so that a change to LAUNCH_DELAYS does not pass unnoticed.
    const int delays[] = {60, 120, 180, 240, 280, 320, 360, 400};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(blob(i)->GetType(), TQ_MESSAGE_TAG_EXUDANT);
        EXPECT_EQ(blob(i)->m_classId, 71);
        EXPECT_EQ(blob(i)->m_kind, i & 1);
        EXPECT_EQ(blob(i)->m_launchDelay, delays[i]);
        EXPECT_EQ(CExudantThrower::LAUNCH_DELAYS[i], delays[i]);
        EXPECT_TRUE(blob(i)->IsDead()) << "not thrown";
        EXPECT_FALSE(blob(i)->CheckActivate(0.0f, 0.0f));
        EXPECT_EQ(blob(i)->m_vulnus, nullptr);
        EXPECT_EQ(blob(i)->GetMaxHP(), 1);
        EXPECT_TRUE(blob(i)->HasCollision());
    }
    EXPECT_EQ(Thrower.FirstOfKind(1), blob(1));
    EXPECT_FLOAT_EQ(EXUDANT_ACCELERATE_Y, 1000.0f);
    EXPECT_FLOAT_EQ(EXUDANT_VENOM_SPEED_X2, 301.0f);

    ChildRecord broken(CExudant::CLASS_ID, X, Y, 0.0f, false);
    // A class id without a sprite sheet: Add must return false and leave the count as it was.
    broken.fields[CActor::RECORD_CLASS_ID] = 95;
    EXPECT_FALSE(Thrower.Add(broken, 0, 0)) << "no sheet";
    EXPECT_EQ(Thrower.Count(), 8);

    EXPECT_EQ(CExudant::CastPointer(blob(0)), blob(0));
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CExudant::CastPointer(&dog), "false");
    EXPECT_DEATH(CExudant::CastPointer(nullptr), "false");
}

// The delay is inclusive: at 59 ms the first blob stays out, at 60 it comes in.
TEST_F(Exudant, ThrownItComesIntoPlayOnlyOnceItsDelayHasPassedThenFalls)
{
    build({0, 1});
    throwBlob(0, 200.0f);
    throwBlob(1, -100.0f);
    frame(59);
    EXPECT_FALSE(blob(0)->m_bActive) << "60 ms not yet passed";
    frame(60);
    ASSERT_TRUE(blob(0)->m_bActive);
    EXPECT_FALSE(blob(1)->m_bActive);
    EXPECT_EQ(blob(0)->GetCurrentState(), CExudantStateFall::GetSingletonPtr());
    EXPECT_EQ(blob(0)->m_curAnim, CExudant::ANIM_VENOM);
    EXPECT_TRUE(blob(0)->m_visible);
    // 200 px/s for 20 ms is 4 px, so it has moved in the very frame it came into play.
    EXPECT_FLOAT_EQ(blob(0)->m_pos.X, X + 4.0f) << "200 px/s for a frame";
    EXPECT_GT(blob(0)->m_pos.Y, static_cast<float>(Y));
    EXPECT_EQ(blob(0)->m_drawFlags, 0) << "facing left: drawn as it is";
    frame(120);
    EXPECT_EQ(blob(1)->GetCurrentState(), CExudantStateFall::GetSingletonPtr());
    EXPECT_EQ(blob(1)->m_curAnim, CExudant::ANIM_EGG);
    EXPECT_LT(blob(1)->m_pos.X, static_cast<float>(X));
}

// The heroes' order matters: the first in the list is out of reach and must be passed over, and of
// the two standing in the same place the earlier one is hurt.
TEST_F(Exudant, VenomHurtsTheFirstHeroItOverlapsOnEveryFallingFrameTheLandingOneIncluded)
{
    test::GroundContacts contacts;
    build({0});
    MechanismHero& first = hero(X + 200.0f, Y);
    MechanismHero& under = hero(X, Y + 30.0f);
    MechanismHero& also = hero(X, Y + 30.0f);
    // Without speeds it hangs where it was thrown.
    throwBlob(0, 0.0f, 0.0f, 0.0f);
    frame();
    EXPECT_FALSE(under.HasAttacker()) << "it starts falling at its first update";
    for (int i = 0; i < 5; ++i) {
        // Each frame starts with the attacks forgotten, so the blob has to hurt him anew five
        // times over.
        frame();
        EXPECT_EQ(under.GetAttackerInfo(0).kind, ACTOR_ATTACK_SWARM) << "frame " << i;
        EXPECT_EQ(under.GetAttackerInfo(0).damage, 101);
        EXPECT_FALSE(also.HasAttacker()) << "only the first it touches";
        EXPECT_FALSE(first.HasAttacker());
    }
    EXPECT_EQ(blob(0)->m_pos.Y, static_cast<float>(Y));
    // The normal points up and the negative separation means an overlap of 2 px. This sets the
    // landed flag only; the change of state waits for the next update.
    contacts.touch(*blob(0), -1.0f, -2.0f);
    EXPECT_TRUE(blob(0)->m_bLanded);
    frame();
    EXPECT_EQ(under.GetAttackerInfo(0).kind, ACTOR_ATTACK_SWARM) << "the landing frame";
    EXPECT_EQ(blob(0)->GetCurrentState(), CExudantStateDead::GetSingletonPtr());
    EXPECT_EQ(blob(0)->m_curAnim, CExudant::ANIM_BURST);
    frame();
    EXPECT_FALSE(under.HasAttacker()) << "bursting it hurts no more";
    EXPECT_EQ(played("SFX/RUBRSNP2"), 0) << "no wound, no hatch";

    // The burst of 2 steps of 4 ticks lasts about 375 ms; then it leaves play.
    int frames = 1;
    bool done = false;
    while (!done && frames < 100) {
        done = frame();
        ++frames;
    }
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 21);
    EXPECT_TRUE(blob(0)->IsDead());
    EXPECT_FALSE(blob(0)->m_bActive) << "the thrower takes it out";
    EXPECT_FALSE(blob(0)->m_bLanded);
    EXPECT_EQ(blob(0)->m_pos.X, static_cast<float>(X)) << "back at its spawn point";
}

// The hero stands where the venom would hurt him, so his staying unharmed is due to the kind
// alone.
TEST_F(Exudant, AnEggHurtsNobodyAndLeavesPlayOneFrameAfterLanding)
{
    test::GroundContacts contacts;
    build({1});
    MechanismHero& under = hero(X, Y + 30.0f);
    throwBlob(0, 0.0f, 0.0f, 0.0f);
    frame();
    EXPECT_FALSE(under.HasAttacker());
    EXPECT_FALSE(blob(0)->IsCollisionWithHero(0));
    contacts.touch(*blob(0), -1.0f);
    // Not done yet: this update only carries it from falling to dead, and the next one ends it
    // without a burst.
    EXPECT_FALSE(frame());
    EXPECT_EQ(blob(0)->GetCurrentState(), CExudantStateDead::GetSingletonPtr());
    EXPECT_NE(blob(0)->m_curAnim, CExudant::ANIM_BURST);
    EXPECT_TRUE(frame()) << "gone at its first update in Dead";
    EXPECT_FALSE(blob(0)->m_bActive);
    EXPECT_FALSE(under.HasAttacker());
}

// Bit 2 decides: 2 | 64 lands because it contains that bit, while 64 alone does not.
TEST_F(Exudant, OnlyPlainGroundBelowItLandsIt)
{
    const struct
    {
        std::uint16_t category;
        bool lands;
    } grounds[] = {{2, true}, {2 | 64, true}, {64, false}, {1024, false}, {1, false}};
    build({0});
    for (const auto& g : grounds) {
        test::GroundContacts contacts;
        // The shape takes its category when it is created, so changing the definition needs the
        // old shape destroyed and a new one made.
        contacts.Ground.DestroyPhysics(&contacts.World);
        contacts.Ground.m_shapeDef->filter.categoryBits = g.category;
        contacts.Ground.CreatePhysics(&contacts.World);
        // Without an owner the shape counts as level geometry and not as another actor's body,
        // which leaves the category as the only difference.
        contacts.Ground.m_shapeProperties.m_owner = nullptr;
        // The same blob serves all cases, so flag, place and speed are set back each time.
        blob(0)->m_bLanded = false;
        blob(0)->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        blob(0)->SetV(100.0f, 300.0f);
        contacts.touch(*blob(0), -1.0f, -3.0f);
        EXPECT_EQ(blob(0)->m_bLanded, g.lands) << g.category;
        EXPECT_EQ(blob(0)->GetV(), g.lands ? vector2df(0.0f, 0.0f) : vector2df(100.0f, 300.0f)) << g.category;
        // An overlap of 3 px along an upward normal lifts it by 3; ground that does not count
        // leaves it where it was.
        EXPECT_FLOAT_EQ(blob(0)->m_pos.Y, g.lands ? Y - 3.0f : Y) << g.category;
    }
}

// Lands the blob first and then gives it a wall contact, to show that the flag is written by each
// of the two and not just raised.
TEST_F(Exudant, AWallPushesItOutWithoutLandingItAndTheLastContactDecides)
{
    test::GroundContacts contacts;
    build({0});
    blob(0)->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    blob(0)->SetV(100.0f, 300.0f);
    contacts.touch(*blob(0), -1.0f, -2.0f);
    ASSERT_TRUE(blob(0)->m_bLanded);
    // Landing has set the speed to 0, so it is given again to show that the wall does not stop it.
    blob(0)->SetV(100.0f, 300.0f);
    b2ContactPoint wall;
    wall.shape1 = blob(0)->m_shape;
    wall.shape2 = contacts.Ground.m_shape;
    // A sideways normal, pointing left: the overlap of 5 px moves the blob to X - 5.
    wall.normal = b2Vec2(-1.0f, 0.0f);
    wall.separation = -5.0f;
    blob(0)->CheckCollision(contacts.Ground.m_shape, &wall);
    EXPECT_FALSE(blob(0)->m_bLanded) << "the later contact clears it";
    EXPECT_EQ(blob(0)->GetV(), vector2df(100.0f, 300.0f)) << "not stopped";
    EXPECT_FLOAT_EQ(blob(0)->m_pos.X, X - 5.0f);

    // Another actor's body and a touch at separation 0 change nothing.
    contacts.touch(*blob(0), -1.0f, -2.0f, false);
    // Both contacts have the upward normal of a landing, so only the foreign body and the missing
    // overlap can keep the flag down.
    contacts.touch(*blob(0), -1.0f, 0.0f);
    EXPECT_FALSE(blob(0)->m_bLanded);
}

// Covers both ways of being out of view: after the blob came into play and before its delay has
// passed.
TEST_F(Exudant, LeavingTheViewInFlightItIsTakenOutAndAThrowOutOfViewIsLost)
{
    build({0, 0});
    throwBlob(0, 0.0f, 0.0f, 0.0f);
    frame();
    ASSERT_TRUE(blob(0)->m_bActive);
    // 750 px from the centre, 10 more than 540 and 200 together.
    blob(0)->SetPosition(X + 540.0f + 200.0f + 10.0f, static_cast<float>(Y), 0.0f);
    // True although blob 1 was not thrown: a blob still dead counts as done.
    EXPECT_TRUE(frame());
    EXPECT_FALSE(blob(0)->m_bActive);
    EXPECT_TRUE(blob(0)->IsDead());

    // Thrown from far out of view, a blob waiting for its delay never comes.
    CExudantThrower::Throw(blob(1), vector2df(X + 3000.0f, static_cast<float>(Y)), 0.0f, 0.0f, 0.0f, true);
    // At 0 ms the delay is still running, yet the throw is already given up, so the later frame
    // with the delay passed brings nothing.
    EXPECT_TRUE(frame(0));
    EXPECT_TRUE(blob(1)->IsDead());
    frame(1000);
    EXPECT_FALSE(blob(1)->m_bActive);
}

// Gives the blob values that a full reset would undo and looks at which of them survive.
TEST_F(Exudant, ResetKeepsItsHitPointsItsFlagsAndWhetherItIsInPlay)
{
    build({0});
    blob(0)->m_hp = 0;
    blob(0)->SetFlag(4);
    blob(0)->m_bRemoved = false;
    blob(0)->SetV(5.0f, 5.0f);
    blob(0)->Reset();
    EXPECT_EQ(blob(0)->GetHP(), 0);
    EXPECT_TRUE(blob(0)->IsFlagSet(4));
    // Not dead in spite of 0 hit points: for a blob it is m_bRemoved, cleared above, that decides.
    EXPECT_FALSE(blob(0)->IsDead());
    EXPECT_EQ(blob(0)->GetV(), vector2df(0.0f, 0.0f));
}

} // namespace
