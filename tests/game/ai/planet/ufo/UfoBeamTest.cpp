// The UFO's beam and its end: three plays of the beam with its sonar, the
// release with the beam's damage, the climb above the target; any hit
// bursts it, lets a held hero go, and the wreck falls until it is removed.

#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/ufo/CUfoStateAttack.h"
#include "ai/planet/ufo/CUfoStateDead.h"
#include "ai/planet/ufo/CUfoStateInit.h"

#include "game/ai/planet/ufo/UfoTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Steps a UFO frame by frame through its hold on a hero and through its end, and reads the outcome
// from its state, animation, position, the hero's messages and the recorded sounds. Beam tests
// start from holding(), which gives the hero's answer by hand; the others keep him 2000 px away so
// that no beam starts. Hits are queued with AddAttacker and need a frame before the state shows
// them.
class UfoBeam : public test::UfoTest
{
protected:
    // A UFO that has its target, standing under it, in its beam.
    CUfo* holding(test::MechanismHero*& target)
    {
        // At 30 px below the UFO the two touch, so the first frame offers the beam. The answer
        // must come between the frames: without it the UFO goes on chasing.
        target = &hero(static_cast<float>(X), static_cast<float>(Y + 30));
        CUfo* ufo = chasingUfo();
        frame(*ufo);
        heroSays(*ufo, *target, CUfo::SUB_HERO_HELD);
        frame(*ufo);
        return ufo;
    }

    test::MechanismHero Hitter{5};
};

TEST_F(UfoBeam, ItHoldsThreePlaysOfTheBeamThenReleasesWithTheBeamsDamageAndClimbs)
{
    test::MechanismHero* target = nullptr;
    CUfo* ufo = holding(target);
    ASSERT_EQ(ufo->GetCurrentState(), CUfoStateAttack::GetSingletonPtr());
    EXPECT_EQ(ufo->m_curAnim, CUfo::ANIM_BEAM);
    EXPECT_TRUE(ufo->IsAttackFlagSet()) << "no other hold starts meanwhile";
    EXPECT_FLOAT_EQ(ufo->m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(ufo->m_v.Y, 0.0f);
    EXPECT_EQ(played("SFX/SONAR"), 1);

    // One play is 562.5 ms, so three last 1687.5 ms. In steps of 20 ms the bounds accept a release
    // at 1680, 1700 or 1720.
    const float beamMs = CUfo::BEAM_PLAYS * ufo->GetCurrentAnimationTotalTime();
    int ms = 0;
    while (sent(*target, CUfo::SUB_RELEASE) == 0 && ms < 5000) {
        frame(*ufo);
        ms += FRAME_MS;
    }
    EXPECT_GE(static_cast<float>(ms), beamMs - FRAME_MS);
    EXPECT_LE(static_cast<float>(ms), beamMs + 2 * FRAME_MS);
    ASSERT_EQ(sent(*target, CUfo::SUB_RELEASE), 1);
    EXPECT_EQ(target->Messages.back().param1, 100) << "his own damage of the beam";
    ASSERT_FALSE(target->DamageKinds.empty());
    EXPECT_EQ(target->DamageKinds.back(), ACTOR_ATTACK_UFO);
    EXPECT_EQ(ACTOR_ATTACK_UFO, 36);
    EXPECT_EQ(played("SFX/SONAR"), 2) << "once more after a second";
    EXPECT_FALSE(ufo->m_bHoldHero);
    EXPECT_FLOAT_EQ(ufo->m_v.Y, -80.0f);
    EXPECT_NE(ufo->m_curAnim, CUfo::ANIM_BEAM);

    // Up until 300 px above him (y 330), then the chase again.
    while (ufo->GetCurrentState() == CUfoStateAttack::GetSingletonPtr() && ms < 20000) {
        frame(*ufo);
        ms += FRAME_MS;
    }
    EXPECT_EQ(ufo->GetCurrentState(), CUfoStateInit::GetSingletonPtr());
    // Checked before the frame's move, which already chases again.
    EXPECT_LE(ufo->m_pos.Y, 30.0f + 206.0f * FRAME_MS / 1000.0f + 0.5f);
    // The climb goes 1.6 px a frame, so it passes 30 by less than the 4 px allowed here. The bound
    // above adds one chase step downward, about 4.1 px.
    EXPECT_GT(ufo->m_pos.Y, 30.0f - 4.0f);
    EXPECT_EQ(sent(*target, CUfo::SUB_RELEASE), 1) << "released once";
}

TEST_F(UfoBeam, AnyHitBurstsIt)
{
    hero(3000.0f, 300.0f);
    // The unary plus makes the enumerators int like the plain 3, giving the list one element type.
    // chasingUfo() clears the recorded sounds, so each round counts its own.
    for (int kind : {+WORM_ATTACK_WHIP, +WORM_ATTACK_SHOOT, +WORM_ATTACK_PLASMA, 3}) {
        SCOPED_TRACE(kind);
        CUfo* ufo = chasingUfo();
        ufo->AddAttacker(&Hitter, 1, kind);
        frame(*ufo);
        EXPECT_EQ(ufo->GetCurrentState(), CUfoStateDead::GetSingletonPtr());
        EXPECT_TRUE(ufo->IsDead());
        EXPECT_EQ(ufo->m_curAnim, CUfo::ANIM_BURST);
        EXPECT_EQ(played("SFX/METALHIT"), 1);
    }
}

TEST_F(UfoBeam, ShotDuringTheBeamItLetsTheHeroGoHurt)
{
    test::MechanismHero* target = nullptr;
    CUfo* ufo = holding(target);
    // Hit long before the three plays are over, so the release comes from the burst and not from
    // the beam's end.
    ufo->AddAttacker(&Hitter, 1, WORM_ATTACK_SHOOT);
    frame(*ufo);
    EXPECT_EQ(ufo->GetCurrentState(), CUfoStateDead::GetSingletonPtr());
    EXPECT_EQ(sent(*target, CUfo::SUB_RELEASE), 1);
    EXPECT_EQ(target->Messages.back().param1, 100);
    EXPECT_FALSE(ufo->IsAttackFlagSet());
}

TEST_F(UfoBeam, TheWreckFallsOutOfThePictureAndIsRemovedAtHeight900)
{
    hero(3000.0f, 300.0f);
    CUfo* ufo = chasingUfo();
    ufo->AddAttacker(&Hitter, 1, WORM_ATTACK_WHIP);
    frame(*ufo);
    // A whole UFO would leave play beyond 960 px to the side.
    EXPECT_FALSE(ufo->CheckInActivate(X + 5000.0f, Y)) << "a dead UFO falls on far off screen";
    int ms = 0;
    while (ufo->m_curAnim == CUfo::ANIM_BURST && ms < 3000) {
        frame(*ufo);
        ms += FRAME_MS;
    }
    EXPECT_GE(played("SFX/SLIP"), 1) << "at the burst's third step";
    EXPECT_EQ(ufo->m_curAnim, CUfo::ANIM_FALL);
    EXPECT_FLOAT_EQ(ufo->m_v.Y, 700.0f);
    while (!ufo->m_bRemoved && ms < 10000) {
        EXPECT_FALSE(ufo->CheckInActivate(X + 5000.0f, Y));
        frame(*ufo);
        ms += FRAME_MS;
    }
    EXPECT_TRUE(ufo->m_bRemoved);
    // A frame of the fall is 14 px: seen just below 914 at the latest and then moved once more,
    // the wreck stays under 928.
    EXPECT_GE(ufo->m_pos.Y, 900.0f);
    // Marked before the frame's move.
    EXPECT_LT(ufo->m_pos.Y, 900.0f + 2 * 700.0f * FRAME_MS / 1000.0f + 1.0f);
    EXPECT_TRUE(ufo->CheckInActivate(X, Y));
}

TEST_F(UfoBeam, OneHitBelowTheRemovalHeightIsRemovedAtOnce)
{
    hero(3000.0f, 300.0f);
    // Y grows downward, so 950 is already past the limit of 900 and no fall is needed.
    CUfo* ufo = makeUfo(X, 950);
    ufo->Activate();
    ufo->AddAttacker(&Hitter, 1, WORM_ATTACK_WHIP);
    frame(*ufo);
    EXPECT_TRUE(ufo->m_bRemoved);
}

} // namespace
