/*
 * Takes the swarm's bomber from its drop to its burst, then the dead locusts that fall from the
 * swarm. SetUp builds one CLocustManager, pins its centre and keeps a pointer to its bomber.
 * DropBumpLocust lets the bomber go and frames carry it through braking, hovering and charging;
 * some tests call StartBump or ExplodeBumpLocust directly to skip the earlier stages. The
 * animation number shows the stage and decides which burst is played, so tests set it or compare
 * it. Ground contacts are reported between frames and take effect in the next one.
 */
#include "ai/elect/locust/CLocustStateFloat.h"
#include "ai/hero/CWeaponInfo.h"

#include "game/ai/elect/locust/LocustTestSupport.h"
#include "game/ai/framework/GroundContacts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::GroundContacts;
using test::LocustTest;
using test::MechanismHero;
using vuz::core::vector2df;

class LocustBomber : public LocustTest
{
protected:
    // The swarm's cloud centre, where the bomber drops from.
    static constexpr float CX = 1500.0f;
    static constexpr float CY = 200.0f;

    void SetUp() override
    {
        LocustTest::SetUp();
        s = swarm();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use s and
        // bump unchecked.
        ASSERT_TRUE(s);
        s->m_vCenter = vector2df(CX, CY);
        bump = s->m_pBumpLocust;
    }

    // Frames until the dropped bomber charges (at most 200); the frames taken.
    int untilCharging()
    {
        int frames = 0;
        // Relies on the flying animations having the lowest numbers, up to ANIM_FLY_2, with the
        // charge and burst ones above them.
        while (bump->m_curAnim <= CLocustManager::ANIM_FLY_2 && frames < 200) {
            levelFrame(*s);
            ++frames;
        }
        return frames;
    }

    // The falling bodies take four slots of m_locusts, 10 to 13, in the order they are dropped.
    CAttachActor* fallen(int i) const { return s->m_locusts[static_cast<vuz::u32>(10 + i)]; }

    std::unique_ptr<CLocustManager> s;
    CAttachActor* bump = nullptr;
};

TEST_F(LocustBomber, DroppedItBrakesHoversOnceSlowThenChargesTheNearestHero)
{
    MechanismHero& far = hero(CX + 2000.0f, CY + 600.0f);
    MechanismHero& near = hero(CX + 300.0f, CY + 540.0f);
    s->DropBumpLocust();
    EXPECT_TRUE(bump->m_visible);
    EXPECT_EQ(bump->GetHP(), 30);
    EXPECT_EQ(vector2df(bump->m_pos.X, bump->m_pos.Y), vector2df(CX, CY));
    EXPECT_EQ(bump->GetV(), vector2df(0.0f, 750.0f));
    EXPECT_EQ(bump->GetA(), vector2df(0.0f, -2000.0f));
    const int dropAnim = bump->m_curAnim;
    ASSERT_LE(dropAnim, CLocustManager::ANIM_FLY_2);

    int frames = 0;
    // Braking from 750 px/s to 60 at 2000 px/s per second takes (750 * 750 - 60 * 60) / 4000 =
    // 139.7 px. Below that speed the bomber is stopped outright, and the Y speed of exactly 0 ends
    // this loop.
    while (bump->GetV().Y != 0.0f && frames < 100) {
        levelFrame(*s);
        ++frames;
    }
    // Slower than 60 px/s about 140 px down.
    EXPECT_NEAR(bump->m_pos.Y - CY, 140.0f, 8.0f);
    const float hoverY = bump->m_pos.Y;
    const int hover = untilCharging();
    // 300 ms counted from the frame it stopped, seen the frame after.
    EXPECT_EQ(hover * static_cast<int>(FRAME_MS), 320);
    // At the hero nearest the swarm, at 700 px/s at stage 0.
    const int charge = bump->m_curAnim;
    // The charge animation follows from the one it was dropped with: ANIM_FLY leads to the A pair,
    // the other to the B pair.
    const bool first = charge == CLocustManager::ANIM_CHARGE_A || charge == CLocustManager::ANIM_CHARGE_A2;
    const bool second = charge == CLocustManager::ANIM_CHARGE_B || charge == CLocustManager::ANIM_CHARGE_B2;
    EXPECT_TRUE(dropAnim == CLocustManager::ANIM_FLY ? first : second);
    EXPECT_NEAR(bump->GetV().getLength(), 700.0f, 0.01f);
    EXPECT_GT(bump->GetV().X, 0.0f);
    EXPECT_GT(bump->GetV().Y, 0.0f);
    // The charge aims from the hover point and not from the swarm's centre: 300 px across and
    // about 540 - 140 = 400 down, so near (420, 560) px/s.
    EXPECT_NEAR(bump->GetV().X / bump->GetV().Y, (near.m_pos.X - CX) / (near.m_pos.Y - hoverY), 1e-3f);
    EXPECT_EQ(bump->m_autoAimMask, -1);
    EXPECT_TRUE(bump->m_bCollide);
    EXPECT_FALSE(far.HasAttacker());
}

TEST_F(LocustBomber, ItsChargeSpeedGrowsWithEverySecondStage)
{
    hero(CX, CY + 1000.0f);
    // These follow 700 + 150 * (stage / 2) in whole numbers: stage 3 gives 850, stage 5 gives
    // 1000. The hero is straight below, so the whole speed shows in Y.
    const float speeds[] = {700, 700, 850, 850, 1000, 1000};
    for (int stage = 0; stage < 6; ++stage) {
        s->m_nStage = stage;
        s->DropBumpLocust();
        s->StartBump();
        EXPECT_EQ(bump->GetV(), vector2df(0.0f, speeds[stage])) << stage;
        EXPECT_EQ(bump->GetA(), vector2df(0.0f, 0.0f)) << stage;
    }
}

TEST_F(LocustBomber, ItBurstsWithSixAfterTheFirstChargeAnimationsElseSeven)
{
    const int rows[][2] = {
        {CLocustManager::ANIM_CHARGE_A, CLocustManager::ANIM_BURST_CHARGED},
        {CLocustManager::ANIM_CHARGE_A2, CLocustManager::ANIM_BURST_CHARGED},
        {CLocustManager::ANIM_CHARGE_B, CLocustManager::ANIM_BURST},
        {CLocustManager::ANIM_CHARGE_B2, CLocustManager::ANIM_BURST},
        {CLocustManager::ANIM_FLY, CLocustManager::ANIM_BURST},
    };
    for (const auto& row : rows) {
        bump->SetAnimation(row[0], -1, true);
        // Speed and aim mask are made non-zero first, so the zeros below are the burst's doing.
        bump->SetV(10.0f, 10.0f);
        bump->m_autoAimMask = -1;
        s->ExplodeBumpLocust();
        EXPECT_EQ(bump->m_curAnim, row[1]) << row[0];
        EXPECT_EQ(bump->GetV(), vector2df(0.0f, 0.0f)) << row[0];
        EXPECT_EQ(bump->m_autoAimMask, 0) << row[0];
        // A burst is not burst again.
        s->ExplodeBumpLocust();
        // In the first two rows the animation is no longer a charge, so a second burst would pick
        // ANIM_BURST; the unchanged number shows that the call did nothing.
        EXPECT_EQ(bump->m_curAnim, row[1]) << row[0];
    }
}

TEST_F(LocustBomber, ShotDownWhileHoveringItBurstsWithSevenAndHurtsAHeroInIt)
{
    s->DropBumpLocust();
    for (int i = 0; i < 100 && bump->GetV().Y != 0.0f; ++i)
        levelFrame(*s);
    ASSERT_LE(bump->m_curAnim, CLocustManager::ANIM_FLY_2);
    // Added once the bomber hovers, 20 px below it and inside the burst. He also serves as the
    // shooter, and his two hits, 30 - 10 - 20 = 0, come in consecutive frames, before the hovering
    // ends.
    MechanismHero& inside = hero(bump->m_pos.X, bump->m_pos.Y + 20.0f);
    inside.m_bActive = true;
    // A hit that leaves hit points only costs them.
    bump->AddAttacker(&inside, 10, WORM_ATTACK_SHOOT);
    levelFrame(*s);
    EXPECT_EQ(bump->GetHP(), 20);
    bump->AddAttacker(&inside, 20, WORM_ATTACK_SHOOT);
    levelFrame(*s);
    EXPECT_EQ(bump->GetHP(), 0);
    EXPECT_EQ(bump->m_curAnim, CLocustManager::ANIM_BURST);
    EXPECT_EQ(inside.GetAttackerInfo(0).kind, ACTOR_ATTACK_GENERAL);
    EXPECT_EQ(inside.GetAttackerInfo(0).attacker, bump);
    // It vanishes when the burst has played.
    for (int i = 0; i < 100 && bump->m_visible; ++i)
        levelFrame(*s);
    EXPECT_FALSE(bump->m_visible);
}

TEST_F(LocustBomber, AChargeBurstsOnTheGroundWhichItMeetsOnlyOnceCharging)
{
    GroundContacts contacts;
    s->DropBumpLocust();
    // Ground met while dropping does not count.
    contacts.touch(*bump, -1.0f);
    levelFrame(*s);
    EXPECT_LE(bump->m_curAnim, CLocustManager::ANIM_FLY_2);
    hero(CX, CY + 1000.0f);
    s->StartBump();
    // StartBump picks the A or the B pair by the drop's animation; setting A here makes
    // ANIM_BURST_CHARGED the expected burst whichever it was. The next frame also shows that the
    // contact met while dropping was not kept for the charge.
    bump->SetAnimation(CLocustManager::ANIM_CHARGE_A, -1, true);
    levelFrame(*s);
    EXPECT_EQ(bump->m_curAnim, CLocustManager::ANIM_CHARGE_A);
    contacts.touch(*bump, -1.0f);
    levelFrame(*s);
    EXPECT_EQ(bump->m_curAnim, CLocustManager::ANIM_BURST_CHARGED);
    EXPECT_FALSE(bump->m_bCollide);
    EXPECT_EQ(bump->GetV(), vector2df(0.0f, 0.0f));
}

TEST_F(LocustBomber, FourLocustsFallAtMostAFifthIsLost)
{
    CAttachActor* source = s->m_locusts[0];
    for (int i = 0; i < 4; ++i) {
        source->SetPosition(100.0f * i, 50.0f, 0.0f);
        s->DropDeadLocust(source);
        EXPECT_TRUE(fallen(i)->m_visible) << i;
        EXPECT_EQ(fallen(i)->m_pos.X, 100.0f * i) << i;
        EXPECT_LE(std::fabs(fallen(i)->GetV().X), 250.0f) << i;
        EXPECT_EQ(fallen(i)->GetV().Y, 0.0f) << i;
    }
    source->SetPosition(999.0f, 50.0f, 0.0f);
    // The four slots are taken, so this one gets none and no earlier body is moved to 999.
    s->DropDeadLocust(source);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fallen(i)->m_pos.X, 100.0f * i) << i;
}

TEST_F(LocustBomber, AFallenLocustSplatsOnTheGroundHurtingOnceOrIsLostInAPit)
{
    GroundContacts contacts;
    CAttachActor* source = s->m_locusts[0];
    // With the centre at 0, 700 px below it is simply y = 700.
    Level.Centre = vector2df(0.0f, 0.0f);
    source->SetPosition(0.0f, 100.0f, 0.0f);
    s->DropDeadLocust(source);
    source->SetPosition(500.0f, 100.0f, 0.0f);
    s->DropDeadLocust(source);
    CAttachActor* splat = fallen(0);
    CAttachActor* lost = fallen(1);
    MechanismHero& under = hero(splat->m_pos.X, splat->m_pos.Y + 20.0f);
    under.m_bActive = true;

    // Stops the sideways drift a drop gives, up to 250 px/s, so the body bursts right above the
    // hero.
    splat->SetV(0.0f, 0.0f);
    contacts.touch(*splat, -1.0f);
    levelFrame(*s);
    EXPECT_TRUE(splat->m_curAnim == CLocustManager::ANIM_BURST || splat->m_curAnim == CLocustManager::ANIM_BURST_CHARGED);
    EXPECT_FALSE(splat->m_bCollide);
    EXPECT_EQ(splat->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(under.GetAttackerInfo(0).kind, ACTOR_ATTACK_GENERAL);
    EXPECT_EQ(under.DamageKinds.size(), 1u);
    for (int i = 0; i < 100 && splat->m_visible; ++i)
        levelFrame(*s);
    EXPECT_FALSE(splat->m_visible);
    EXPECT_EQ(under.DamageKinds.size(), 1u) << "hurt once";

    // The other fell on, and went 700 px below the camera centre unseen.
    for (int i = 0; i < 200 && lost->m_visible; ++i)
        levelFrame(*s);
    EXPECT_FALSE(lost->m_visible);
    // It is hidden once a frame finds it past 700, so it may overshoot by part of a frame's fall,
    // here less than 100 px.
    EXPECT_GT(lost->m_pos.Y, 700.0f);
    EXPECT_LT(lost->m_pos.Y, 800.0f);
    EXPECT_TRUE(lost->m_curAnim == CLocustManager::ANIM_FALL || lost->m_curAnim == CLocustManager::ANIM_FALL_2);
}

} // namespace
