// The fires that burst where they stand: the spout and the random vent, and
// what every fire shares (its tag, no aim, no hit reaction).

#include "FireTestSupport.h"

#include "ai/fire/fire/CFireStateInit.h"
#include "ai/fire/fire/CFireStateSleep.h"

namespace {

using test::FireTest;
using test::MechanismHero;

// No ground is laid, unlike for the line fires: these fires stay where they are and must work
// without a line beneath them.
class FireSpout : public FireTest
{
};

TEST_F(FireSpout, AFireIsAnyEnemyToMessagesNoAimTargetAndFacesLeftByItsFlag)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_SPOUT, 400, 300, 0, 0, 0, 1);
    // All bits but the topmost are set, so the type overlaps any mask that uses the lower 31 bits.
    EXPECT_EQ(static_cast<unsigned>(fire->GetType()), 0x7fffffffu);
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_FALSE(fire->IsAutoAimingTarget(kind)) << kind;
    EXPECT_TRUE(fire->HasCollision());
    EXPECT_EQ(fire->m_fires.size(), 0u) << "only emitters own child fires";
    fire->Activate();
    EXPECT_FALSE(fire->IsFace2Right());
    // The facing from the record is stored by Init already, so this fire needs no Activate. Flag 0
    // faces right, flag 1 above left.
    EXPECT_TRUE(makeFire(CFireActor::FIRE_SPOUT, 400, 300)->m_spawnFaceRight);
}

TEST_F(FireSpout, TheSpoutBurnsOnlyWhileItBurstsThenIdlesVisibleForItsIntervalAndBurstsAgain)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_SPOUT, 400, 300);
    // The hero's box spans x 395 to 415 and the flame's 390 to 410, so they overlap throughout and
    // only the state decides whether he burns.
    MechanismHero& hero = addHero(405, 300);
    fire->Activate();
    frame(*fire);
    ASSERT_EQ(fire->GetCurrentState(), CFireStateInit::GetSingletonPtr());
    EXPECT_EQ(fire->m_curAnim, CFireActor::ANIM_SPOUT_BURST);
    EXPECT_TRUE(burnedBy(hero, *fire));
    // The expected damage is looked up for this hero, not written as the fixture's table value of
    // 120.
    EXPECT_EQ(hero.m_attacker.damage, CWeaponInfo::GetDamage(CFireActor::ATTACK_KIND, &hero));
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/FART4"});

    ASSERT_GT(runUntil(*fire, [&] { return fire->GetCurrentState() == CFireStateSleep::GetSingletonPtr(); }), 0);
    EXPECT_EQ(fire->m_curAnim, CFireActor::ANIM_SPOUT_IDLE);
    EXPECT_TRUE(fire->m_visible) << "the idle flame shows";
    EXPECT_EQ(fire->m_waitTime, 300u);
    // Idle for more than 300 ms: 16 frames of 20, never burning.
    int idle = 0;
    while (fire->GetCurrentState() == CFireStateSleep::GetSingletonPtr() && idle < 100) {
        // Checked before the frame runs, since the last pass of the loop ends in the new burst,
        // which does burn.
        EXPECT_FALSE(burnedBy(hero, *fire)) << "frame " << idle;
        frame(*fire);
        ++idle;
    }
    // After 15 frames the timer is at exactly 300, which is not yet past the wait; the 16th makes
    // it 320.
    EXPECT_EQ(idle, 16);
    EXPECT_EQ(fire->m_curAnim, CFireActor::ANIM_SPOUT_BURST);
    EXPECT_TRUE(burnedBy(hero, *fire));
}

TEST_F(FireSpout, AFireOutOfReachOrTooSmallBurnsNobody)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_SPOUT, 400, 300);
    MechanismHero& touching = addHero(400, 300);
    fire->Activate();
    // No frame has run yet, so the collision box is set up by hand. It covers x 390 to 410: a hero
    // box starting at 410 only touches it, one starting at 409 overlaps by a pixel.
    fire->InitActorColBox();
    // Edges that only touch are no contact.
    touching.Box = vuz::core::rect<int>(410, 260, 430, 300);
    EXPECT_FALSE(fire->IsCollisionWithHero(&touching));
    touching.Box = vuz::core::rect<int>(409, 260, 430, 300);
    EXPECT_TRUE(fire->IsCollisionWithHero(&touching));
    EXPECT_FALSE(fire->IsCollisionWithHero(nullptr));
}

TEST_F(FireSpout, TheVentBurstsThenHidesForARandomPauseWithinItsRange)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_RANDOM, 400, 300);
    MechanismHero& hero = addHero(400, 300);
    fire->Activate();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Played.clear();
        frame(*fire);
        ASSERT_EQ(fire->GetCurrentState(), CFireStateInit::GetSingletonPtr());
        EXPECT_EQ(fire->m_curAnim, CFireActor::ANIM_BURST);
        EXPECT_TRUE(fire->m_visible);
        EXPECT_TRUE(burnedBy(hero, *fire));
        ASSERT_GT(runUntil(*fire, [&] { return fire->GetCurrentState() == CFireStateSleep::GetSingletonPtr(); }), 0);
        EXPECT_FALSE(fire->m_visible);
        EXPECT_FALSE(fire->m_playing);
        EXPECT_LT(fire->m_waitTime, 700u);
        const int pause = runUntil(*fire, [&] { return fire->GetCurrentState() != CFireStateSleep::GetSingletonPtr(); });
        ASSERT_GT(pause, 0);
        // The pause ends in the first frame whose total exceeds the wait. A wait of 430 takes 22
        // frames (440 ms); a wait of 440 takes 23 (460 ms), the full 20 ms over that the next line
        // still allows.
        EXPECT_GT(pause * 20u, fire->m_waitTime);
        EXPECT_LE(pause * 20u, fire->m_waitTime + 20u);
        EXPECT_TRUE(fire->m_visible);
    }
}

TEST_F(FireSpout, AVentRangeOfZeroFromTheTuningMeansNoPauseRatherThanADivisionByZero)
{
    CFireActor* fire = makeFire(CFireActor::FIRE_RANDOM, 400, 300);
    const int saved = CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE;
    // Changed only after makeFire, whose Init reloads 700 from the script.
    CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = 0;
    fire->Activate();
    ASSERT_GT(runUntil(*fire, [&] { return fire->GetCurrentState() == CFireStateSleep::GetSingletonPtr(); }), 0);
    EXPECT_EQ(fire->m_waitTime, 0u);
    // The vent still passes through the sleep state, but one frame of 20 ms already exceeds a wait
    // of 0.
    frame(*fire);
    EXPECT_EQ(fire->GetCurrentState(), CFireStateInit::GetSingletonPtr());
    CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = saved;
}

} // namespace
