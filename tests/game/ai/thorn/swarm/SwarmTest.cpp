/*
 * Follows a swarm from its building through hatching, flight, turning, stinging and death. It is
 * built dead and takes part only once hatched; in flight it steers by its distance to the first
 * hero, turns when its flying time is up or its target is too far, and dies from a hit, from its
 * own sting or by leaving the view. Many cases set position, speed or flying time directly before
 * running level frames, so that one rule at a time decides the outcome. Heroes are indexed in the
 * order they are added, which settles who is steered by and who is stung.
 */
#include "ai/hero/CWeaponInfo.h"
#include "ai/thorn/swarm/CSwarmStateDead.h"
#include "ai/thorn/swarm/CSwarmStateFly.h"
#include "ai/thorn/swarm/CSwarmStateInit.h"
#include "ai/thorn/swarm/CSwarmStateTurn.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/swarm/SwarmTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

class Swarm : public test::SwarmTest
{
protected:
    // The orientations it picks in `frames` steering steps where it stands.
    std::set<int> orientations(CSwarm& swarm, int frames = 40)
    {
        // Only the choice is repeated; the swarm does not move between picks, so its distance to
        // the hero stays the same. If the four mixes are equally likely, 40 picks miss one of them
        // about 4 times in 100,000.
        std::set<int> seen;
        for (int i = 0; i < frames; ++i) {
            swarm.ComputeNextOrientation();
            seen.insert(swarm.m_orientation);
        }
        return seen;
    }
};

TEST_F(Swarm, ItIsBuiltDeadFacingAsItsRecordSaysAndActivatesOnlyAlive)
{
    CSwarm* swarm = makeSwarm(true);
    EXPECT_EQ(swarm->GetType(), TQ_MESSAGE_TAG_SWARM);
    EXPECT_EQ(swarm->m_classId, 65);
    EXPECT_TRUE(swarm->HasCollision());
    EXPECT_TRUE(swarm->IsDead());
    EXPECT_EQ(swarm->GetHP(), 0);
    EXPECT_EQ(swarm->GetMaxHP(), 3);
    EXPECT_TRUE(swarm->m_playing);
    // Asking with the camera centred on the swarm's own spawn point rules out distance as the
    // reason for the refusal.
    EXPECT_FALSE(swarm->CheckActivate(static_cast<float>(X), static_cast<float>(Y))) << "dead, it waits";
    // Alive, it activates even far from the camera, drawn mirrored facing right.
    hatchAndActivate(*swarm, X + 5000.0f, Y - 3000.0f);
    EXPECT_TRUE(swarm->m_bActive);
    EXPECT_EQ(swarm->m_pos.X, X + 5000.0f);
    EXPECT_EQ(swarm->GetHP(), 3);
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateInit::GetSingletonPtr());
    EXPECT_EQ(swarm->m_curAnim, CSwarm::ANIM_FLY);
    EXPECT_EQ(swarm->m_drawFlags, 1);
    EXPECT_EQ(makeSwarm(false)->m_spawnFaceRight, false);

    EXPECT_EQ(CSwarm::CastPointer(swarm), swarm);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // A pointer to an actor with another type tag must stop the program rather than be used as a
    // swarm.
    EXPECT_DEATH(CSwarm::CastPointer(&dog), "false");
}

TEST_F(Swarm, ItWandersInTheBandAroundTheFirstHeroAndHomesInNearerAndFarther)
{
    // Hero 0 below and right of the swarm at distance d: (0.6 d, 0.8 d).
    const struct
    {
        // The factors 0.6 and 0.8 make the offset exactly d long: for 100 it is (60, 80). The
        // cases pin both edges: 100 still homes in while 100.5 wanders, and 300 still wanders
        // while 301 homes in.
        float d;
        bool wanders;
    } cases[] = {{50.0f, false}, {100.0f, false}, {100.5f, true}, {200.0f, true}, {300.0f, true}, {301.0f, false},
                 {900.0f, false}};
    MechanismHero& first = hero(0.0f, 0.0f);
    CSwarm* swarm = makeSwarm();
    swarm->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    for (const auto& c : cases) {
        test::LevelHeroes::Move(first, X + 0.6f * c.d, Y + 0.8f * c.d);
        const std::set<int> seen = orientations(*swarm);
        if (c.wanders) {
            EXPECT_EQ(seen.size(), 4u) << "every mix of left/right and up/down at " << c.d;
        } else {
            // Homing leaves a single answer, so all the picks must give the one mix that points at
            // the hero.
            EXPECT_EQ(seen, std::set<int>({CSwarm::ORIENT_RIGHT | CSwarm::ORIENT_DOWN})) << c.d;
        }
    }
    // Homing the other way.
    test::LevelHeroes::Move(first, X - 400.0f, Y - 10.0f);
    EXPECT_EQ(orientations(*swarm), std::set<int>({CSwarm::ORIENT_LEFT | CSwarm::ORIENT_UP}));
}

TEST_F(Swarm, WithoutAFirstHeroItKeepsItsCourse)
{
    CSwarm* swarm = makeSwarm();
    // With no hero there is nothing to steer by, so the course set here must survive the
    // computation and still be turned into acceleration, left and up being negative.
    swarm->m_orientation = CSwarm::ORIENT_LEFT | CSwarm::ORIENT_UP;
    swarm->ComputeNextOrientation();
    EXPECT_EQ(swarm->m_orientation, CSwarm::ORIENT_LEFT | CSwarm::ORIENT_UP);
    swarm->SetOrientationInfo();
    EXPECT_EQ(swarm->GetA(), vector2df(-1000.0f, -500.0f));
}

TEST_F(Swarm, OnlyItsRightwardAndDownwardSpeedsAreCapped)
{
    MechanismHero& first = hero(X + 250.0f, Y + 50.0f);
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    // Flying time counts up towards the next turn; starting it far below zero keeps the swarm in
    // the fly state while its speed is measured.
    swarm->m_flyTime = -1e9f;
    // Homing in from within the inner edge: right and down.
    test::LevelHeroes::Move(first, X + 50.0f, Y + 50.0f);
    // The hero is moved along, about 71 px away: inside the inner edge of 100, so the swarm homes
    // in, yet clear of its box, so it does not sting and die. Uncapped, half a second at 1000 and
    // 500 px/s^2 would give 500 and 250.
    for (int i = 0; i < 25; ++i) {
        test::LevelHeroes::Move(first, swarm->m_pos.X + 50.0f, swarm->m_pos.Y + 50.0f);
        levelFrame(*swarm);
    }
    EXPECT_FLOAT_EQ(swarm->GetV().X, 150.0f);
    EXPECT_FLOAT_EQ(swarm->GetV().Y, 120.0f);
    // Left and up it speeds on: 1000 and 500 px/s^2 for a second.
    for (int i = 0; i < 50; ++i) {
        test::LevelHeroes::Move(first, swarm->m_pos.X - 50.0f, swarm->m_pos.Y - 50.0f);
        levelFrame(*swarm);
    }
    // Starting from 150 and 120, a second of the opposite pull ends near -850 and -380. The looser
    // bounds leave room for frame steps and still lie far past what mirrored caps would allow.
    EXPECT_LT(swarm->GetV().X, -600.0f);
    EXPECT_LT(swarm->GetV().Y, -250.0f);
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateFly::GetSingletonPtr());
}

TEST_F(Swarm, AnyHitKillsItAndOnlyTheWhipsShowsSparks)
{
    const struct
    {
        int kind;
        size_t sparks;
    } cases[] = {{WORM_ATTACK_WHIP, 1}, {WORM_ATTACK_SHOOT, 0}, {WORM_ATTACK_PLASMA, 0}};
    MechanismHero& first = hero(X + 200.0f, Y);
    for (const auto& c : cases) {
        CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
        // Sparks add up over the cases, so each one compares with the count just before its own
        // hit.
        const size_t before = sparks();
        // Damage 1 would leave 2 of its 3 HP if it were subtracted, so the death shows that the
        // amount does not matter. The hero 200 px away is out of stinging reach, which leaves the
        // hit as the cause.
        swarm->AddAttacker(&first, 1, c.kind);
        levelFrame(*swarm);
        EXPECT_TRUE(swarm->IsDead()) << c.kind;
        EXPECT_EQ(swarm->GetHP(), 0) << c.kind;
        EXPECT_FALSE(swarm->m_bActive) << "the level takes it out in the same frame, kind " << c.kind;
        EXPECT_EQ(sparks() - before, c.sparks) << c.kind;
        EXPECT_TRUE(first.DamageKinds.empty()) << "it stung nobody";
    }
}

TEST_F(Swarm, ItStingsOnlyTheLowerIndexedHeroItTouchesWithTheSwarmsKindAndDies)
{
    // Hero 0 is out of reach while 1 and 2 both overlap the swarm, so the search has to pass over
    // 0, stop at 1 and spare 2.
    MechanismHero& far = hero(X + 200.0f, Y);
    MechanismHero& second = hero(X, Y + 30.0f);
    MechanismHero& third = hero(X + 5.0f, Y + 30.0f);
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    const size_t before = sparks();
    levelFrame(*swarm);
    EXPECT_TRUE(swarm->IsDead());
    EXPECT_EQ(second.GetAttackerInfo(0).attacker, swarm);
    EXPECT_EQ(second.GetAttackerInfo(0).kind, ACTOR_ATTACK_SWARM);
    EXPECT_EQ(second.GetAttackerInfo(0).damage, 101) << "hero 1's own damage of the kind";
    EXPECT_EQ(second.DamageKinds, std::vector<int>({26}));
    EXPECT_FALSE(third.HasAttacker());
    EXPECT_FALSE(far.HasAttacker());
    EXPECT_EQ(sparks() - before, 1u);
}

TEST_F(Swarm, BoxesThatOnlyShareAnEdgeDoNotTouch)
{
    MechanismHero& first = hero(0.0f, 0.0f);
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    // The one-pixel differences below need the swarm exactly at (X, Y).
    swarm->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    // The swarm's box: x - 16 .. x + 16, y - 14 .. y + 14; the hero's 20 x 40 on his feet.
    const struct
    {
        // With the hero at X + 26 his left edge lies at X + 16, exactly the swarm's right edge,
        // which is no touch; at X + 25 they overlap by 1 px. Likewise his feet at Y - 14 meet its
        // top edge, and at Y + 54 his head meets its bottom edge at Y + 14.
        float hx, hy;
        bool touches;
    } cases[] = {{X + 26.0f, Y + 30.0f, false}, {X + 25.0f, Y + 30.0f, true}, {X - 26.0f, Y + 30.0f, false},
                 {X, Y - 14.0f, false},         {X, Y - 13.0f, true},         {X, Y + 54.0f, false}};
    for (const auto& c : cases) {
        test::LevelHeroes::Move(first, c.hx, c.hy);
        EXPECT_EQ(swarm->IsCollisionWithHero(0), c.touches) << c.hx - X << ", " << c.hy - Y;
    }
    EXPECT_FALSE(swarm->IsCollisionWithHero(1)) << "no such hero";
}

TEST_F(Swarm, WhileItTurnsItNeitherStingsNorDiesThenFliesOnAndDoes)
{
    MechanismHero& first = hero(X, Y + 30.0f);
    CSwarm* swarm = flyingSwarm(X + 200.0f, static_cast<float>(Y));
    // This puts the flying time past the turn interval, so the next frame starts a turn. Until
    // then the swarm is kept 200 px from the hero, where it cannot sting first.
    swarm->m_flyTime = 1000.0f;
    levelFrame(*swarm);
    ASSERT_EQ(swarm->GetCurrentState(), CSwarmStateTurn::GetSingletonPtr());
    swarm->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    swarm->SetV(0.0f, 0.0f);
    // One play of 3 steps of 4 ticks is about 560 ms.
    int turnFrames = 0;
    // Each pass hits the swarm and puts it back over the hero, offering both causes of death, and
    // neither may work during the turn. The limit of 100 ends the loop should the turn never
    // finish.
    while (swarm->GetCurrentState() == CSwarmStateTurn::GetSingletonPtr() && turnFrames < 100) {
        swarm->AddAttacker(&first, 1, WORM_ATTACK_WHIP);
        levelFrame(*swarm);
        swarm->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
        swarm->SetV(0.0f, 0.0f);
        EXPECT_FALSE(first.HasAttacker());
        ++turnFrames;
    }
    // 560 ms is 28 frames of 20 ms; the bounds allow a few frames either way for how ticks fall on
    // frames.
    EXPECT_GE(turnFrames, 25);
    EXPECT_LE(turnFrames, 32);
    EXPECT_FALSE(swarm->IsDead());
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateFly::GetSingletonPtr());
    // It still lies over the hero, so one full frame in the fly state is enough to sting him and
    // die.
    levelFrame(*swarm);
    EXPECT_TRUE(swarm->IsDead());
    EXPECT_EQ(first.GetAttackerInfo(0).kind, ACTOR_ATTACK_SWARM);
}

TEST_F(Swarm, FartherThanTheRangeFromItsTargetItTurnsAgainAndAgain)
{
    hero(X + 600.0f, Y);
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    // The range is measured to the target, so the hero 600 px away has to be that target for the
    // distance to cause the turn.
    ASSERT_EQ(swarm->m_targetPlayer, 0);
    levelFrame(*swarm);
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateTurn::GetSingletonPtr());
    while (swarm->GetCurrentState() == CSwarmStateTurn::GetSingletonPtr())
        levelFrame(*swarm);
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateFly::GetSingletonPtr()) << "for one frame";
    levelFrame(*swarm);
    EXPECT_EQ(swarm->GetCurrentState(), CSwarmStateTurn::GetSingletonPtr());
}

TEST_F(Swarm, MoreThanTwoHundredPixelsOutOfViewItDiesAndIsFree)
{
    // The view is 1080 x 720 about (X, Y); the swarm's box reaches 16 px either side.
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    const float cx = static_cast<float>(X);
    const float cy = static_cast<float>(Y);
    // 540 is half the view's width. At 755 px from the centre the box's near edge is at 739, short
    // of the limit of 740; one pixel farther it is at exactly 740, which already counts as out.
    swarm->SetPosition(X + 540.0f + 200.0f + 15.0f, cy, 0.0f);
    EXPECT_FALSE(swarm->CheckInActivate(cx, cy));
    EXPECT_FALSE(swarm->IsDead());
    swarm->SetPosition(X + 540.0f + 200.0f + 16.0f, cy, 0.0f);
    // The check does more than answer: when the swarm is too far out it also kills it, which is
    // what makes it free to hatch again.
    EXPECT_TRUE(swarm->CheckInActivate(cx, cy));
    EXPECT_TRUE(swarm->IsDead());
    EXPECT_EQ(swarm->GetHP(), 0);
}

TEST_F(Swarm, OnlyItsFirstTouchOfLevelGeometryBouncesItWithHalfItsFallBack)
{
    test::GroundContacts contacts;
    CSwarm* swarm = flyingSwarm(static_cast<float>(X), static_cast<float>(Y));
    swarm->SetPosition(static_cast<float>(X), static_cast<float>(Y), 0.0f);
    swarm->SetV(80.0f, 200.0f);
    contacts.touch(*swarm, -1.0f, 0.0f);
    contacts.touch(*swarm, -1.0f, -4.0f, false);
    EXPECT_EQ(swarm->GetV(), vector2df(80.0f, 200.0f)) << "separation 0 and other actors do not count";
    EXPECT_TRUE(swarm->m_bGroundBounce);

    // The fall of 200 becomes a rise of 100 and the sideways 80 is dropped.
    contacts.touch(*swarm, -1.0f, -4.0f);
    EXPECT_EQ(swarm->GetV(), vector2df(0.0f, -100.0f));
    EXPECT_FLOAT_EQ(swarm->m_pos.Y, Y - 4.0f) << "out of the ground";
    EXPECT_FALSE(swarm->m_bGroundBounce);

    swarm->SetV(80.0f, 200.0f);
    contacts.touch(*swarm, -1.0f, -4.0f);
    EXPECT_EQ(swarm->GetV(), vector2df(80.0f, 200.0f)) << "later it flies through";
    swarm->SetHP(0);
    // Made dead by hand so that it can be hatched again. Reviving must not set m_bGroundBounce
    // anew, so a reused swarm gets no second bounce.
    swarm->m_bRemoved = true;
    hatchAndActivate(*swarm, static_cast<float>(X), static_cast<float>(Y));
    swarm->SetV(80.0f, 200.0f);
    contacts.touch(*swarm, -1.0f, -4.0f);
    EXPECT_EQ(swarm->GetV(), vector2df(80.0f, 200.0f)) << "also after a later hatch";
}

TEST_F(Swarm, RebornItIsAliveStillAndTargetsAMainPlayerOrTheFirstWithoutAny)
{
    CSwarm* swarm = makeSwarm();
    swarm->SetV(10.0f, 10.0f);
    swarm->SetA(10.0f, 10.0f);
    swarm->m_playing = false;
    // Like the speeds and the flag above, 7 is a deliberately wrong value that Reborn has to
    // replace; no such hero exists.
    swarm->m_targetPlayer = 7;
    swarm->Reborn();
    EXPECT_EQ(swarm->m_targetPlayer, 0) << "no main player";
    EXPECT_FALSE(swarm->IsDead());
    EXPECT_EQ(swarm->GetHP(), 3);
    EXPECT_EQ(swarm->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(swarm->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_TRUE(swarm->m_playing);

    for (int i = 0; i < 3; ++i)
        hero(X + 100.0f * i, Y);
    std::set<int> targets;
    // The target is drawn at random among the main players. At even odds, 60 draws would miss one
    // of the three less than once in a billion runs.
    for (int i = 0; i < 60; ++i) {
        swarm->Reborn();
        targets.insert(swarm->m_targetPlayer);
    }
    EXPECT_EQ(targets, std::set<int>({0, 1, 2}));
}

} // namespace
