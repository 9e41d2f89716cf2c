#include "ai/elect/locust/CLocustStateCircle.h"
#include "ai/elect/locust/CLocustStateCurve.h"
#include "ai/elect/locust/CLocustStateDead.h"
#include "ai/elect/locust/CLocustStateFloat.h"
#include "ai/elect/locust/CLocustStateStretch.h"
#include "ai/framework/CCubicRNSpline.h"
#include "ai/hero/CWeaponInfo.h"

#include "game/ai/elect/locust/LocustTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using test::LocustTest;
using test::MechanismHero;
using vuz::core::vector2df;

class LocustSwarm : public LocustTest
{
protected:
    // The sweep area: its left end, its right end and the origin line.
    static constexpr float OX = SPAWN_X - 900.0f;
    static constexpr float OY = SPAWN_Y + 20.0f;
    static constexpr float EX = OX + 1700.0f;

    static vector2df node(const CLocustManager& s, int i)
    {
        const vuz::core::vector3df p = s.m_pSpline->GetNode(i).position;
        return vector2df(p.X, p.Y);
    }
    static vector2df lastNode(const CLocustManager& s) { return node(s, s.m_pSpline->GetNodeNum() - 1); }
    static CAttachActor* locust(const CLocustManager& s, int i) { return s.m_locusts[static_cast<vuz::u32>(i)]; }
};

TEST_F(LocustSwarm, FourLocustsAskedForMakeTenFlyingFourFallenSlotsAndTheBomberFromThePool)
{
    const int before = pooledInUse();
    auto s = swarm();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetType(), TQ_MESSAGE_TAG_LOCUST);
    EXPECT_EQ(s->m_nLocustNum, 10);
    EXPECT_EQ(s->m_locusts.size(), 14u);
    EXPECT_EQ(pooledInUse() - before, 15);
    EXPECT_EQ(s->GetMaxHP(), 600);
    EXPECT_EQ(s->m_pBumpLocust->GetMaxHP(), 30);
    // The manager is never seen; its locusts fly, every hero may aim at them.
    EXPECT_FALSE(s->m_visible);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(locust(*s, i)->m_visible) << i;
        EXPECT_EQ(locust(*s, i)->m_autoAimMask, -1) << i;
        EXPECT_LE(locust(*s, i)->m_curAnim, 1) << i;
    }
    for (int i = 10; i < 14; ++i) {
        EXPECT_FALSE(locust(*s, i)->m_visible) << i;
        EXPECT_EQ(locust(*s, i)->m_autoAimMask, 0) << i;
        EXPECT_EQ(locust(*s, i)->m_collideType, CAttachActor::COLLIDE_LAND) << i;
    }
    EXPECT_FALSE(s->m_pBumpLocust->m_visible);
    EXPECT_EQ(s->GetCurrentState(), CLocustStateCurve::GetSingletonPtr());
    EXPECT_EQ(s->m_fSpeed, 500.0f);
    EXPECT_EQ(s->m_fBumpPeriod, 2400.0f);
    // Only its creator brings it into play; only its end takes it out.
    EXPECT_FALSE(s->CheckActivate(SPAWN_X, SPAWN_Y));
    EXPECT_FALSE(s->CheckInActivate(1e6f, 1e6f));

    s->Release();
    EXPECT_EQ(pooledInUse(), before);
    EXPECT_EQ(s->m_locusts.size(), 0u);
    EXPECT_EQ(s->m_pSpline, nullptr);
}

TEST_F(LocustSwarm, EachStageFallsAtASixthOfItsHitPointsAndEverySecondSpeedsItUp)
{
    struct Row
    {
        int stage, hp;
        bool change;
        float speed, period;
    };
    // 600 hit points; no change leaves speed and period as they were (0).
    const Row rows[] = {
        {0, 501, false, 0, 0},      {0, 500, true, 500, 2400},  {0, 360, true, 500, 2400},
        {1, 400, true, 600, 2050},  {2, 300, true, 600, 2050},  {3, 200, true, 700, 1700},
        {4, 100, true, 700, 1700},  {4, 101, false, 0, 0},      {5, 1, false, 0, 0},
        {0, 0, false, 0, 0},
    };
    auto s = swarm();
    ASSERT_TRUE(s);
    for (const Row& r : rows) {
        s->m_nStage = r.stage;
        s->SetHP(r.hp);
        s->m_fSpeed = 0.0f;
        s->m_fBumpPeriod = 0.0f;
        EXPECT_EQ(s->CheckStateChange(), r.change) << r.stage << " " << r.hp;
        EXPECT_EQ(s->m_nStage, r.stage + (r.change ? 1 : 0)) << r.stage << " " << r.hp;
        EXPECT_EQ(s->m_fSpeed, r.speed) << r.stage << " " << r.hp;
        EXPECT_EQ(s->m_fBumpPeriod, r.period) << r.stage << " " << r.hp;
    }
}

TEST_F(LocustSwarm, PathsHaveTheirNodeCountsAndSweepsEndUnlikeEachOther)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    const int zigzags[] = {1, 1, 3, 3, 5, 5};
    for (int stage = 0; stage < 6; ++stage) {
        s->m_nStage = stage;
        for (bool right : {false, true}) {
            s->SetFace2(right);
            s->SetSplineCurve();
            const int m = zigzags[stage];
            ASSERT_EQ(s->m_pSpline->GetNodeNum(), m + 9) << stage;
            // Entry, then the zig-zag: a swing off the line, then back on it.
            EXPECT_EQ(node(*s, 0), vector2df(right ? OX : EX, OY));
            EXPECT_EQ(node(*s, 2), vector2df(right ? OX + 550.0f : EX - 550.0f, OY));
            const float swing = (node(*s, 3).Y - OY) * (right ? 1.0f : -1.0f);
            EXPECT_GE(swing, -300.0f);
            EXPECT_LE(swing, -150.0f);
            if (m > 1) {
                EXPECT_EQ(node(*s, 4).Y, OY);
            }
            // A sweep right ends short of the right end; one left ends at
            // the chain's length from the left end.
            EXPECT_EQ(lastNode(*s), right ? vector2df(EX - 550.0f, OY) : vector2df(OX + 9 * 20.0f, OY));
            // The chain restarts with its tail at the start.
            EXPECT_EQ(s->m_fLeadLength, 9 * 20.0f);
        }
    }
    s->MoveLocustsOnSpline();
    s->SetSplineCircle();
    EXPECT_EQ(s->m_pSpline->GetNodeNum(), 11);
    s->SetSplineStretch();
    EXPECT_EQ(s->m_pSpline->GetNodeNum(), 9);
}

TEST_F(LocustSwarm, TheChainSitsOnThePathsFirstStretchAsARibbonOfTwoRows)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    step(0);
    s->MoveLocustsOnSpline();
    // Spawned facing left: the first sweep runs leftwards from the right end.
    EXPECT_FALSE(s->IsFace2Right());
    // The tail at the path's start, the others along its straight entry
    // towards the leader, odd ones a row lower; lengths are counted along
    // chords, so the leader is not exactly 180 px on.
    EXPECT_EQ(locust(*s, 9)->m_pos.X, EX);
    for (int i = 0; i < 10; ++i) {
        // The first entry node is the next one along.
        EXPECT_GT(locust(*s, i)->m_pos.X, EX - 275.0f) << i;
        if (i > 0) {
            EXPECT_LT(locust(*s, i - 1)->m_pos.X, locust(*s, i)->m_pos.X) << i;
        }
        EXPECT_NEAR(locust(*s, i)->m_pos.Y, OY + 30.0f * (i % 2), 0.01f) << i;
        // Turned from up to its flight, to the left: a quarter turn about -z.
        const vuz::core::quaternion& turn = locust(*s, i)->GetRenderFX()->m_rotation;
        EXPECT_NEAR(turn.Z, -0.70710677f, 1e-5f) << i;
        EXPECT_NEAR(turn.W, 0.70710677f, 1e-5f) << i;
    }
    step(FRAME_MS);
    s->MoveLocustsOnSpline();
    EXPECT_FLOAT_EQ(s->m_fLeadLength, 180.0f + 500.0f * 0.02f);
}

TEST_F(LocustSwarm, HitsInsideTheHurtTimeCountOnceAndEverySixthDropsTheHitLocust)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    // The first hit counts at once.
    hit(*s, 3, 10);
    levelFrame(*s);
    EXPECT_EQ(s->GetHP(), 590);
    // 150 ms later, under the hurt time of 200: dropped.
    hit(*s, 4, 10);
    levelFrame(*s, 150);
    EXPECT_EQ(s->GetHP(), 590);
    // Hits on two locusts in one frame: only the lower index counts.
    hit(*s, 2, 10);
    hit(*s, 1, 10);
    levelFrame(*s, 50);
    EXPECT_EQ(s->GetHP(), 580);
    EXPECT_EQ(s->m_nHits, 2);

    for (int h = 3; h <= 6; ++h) {
        levelFrame(*s, 180);
        EXPECT_FALSE(locust(*s, 10)->m_visible) << h;
        hit(*s, 5, 10, WORM_ATTACK_SHOOT);
        const float x = locust(*s, 5)->m_pos.X;
        levelFrame(*s, 20);
        EXPECT_EQ(s->m_nHits, h);
        if (h < 6)
            continue;
        // The sixth: the hit locust falls from where it was hit.
        CAttachActor* fallen = locust(*s, 10);
        EXPECT_TRUE(fallen->m_visible);
        EXPECT_TRUE(fallen->m_bCollide);
        EXPECT_NEAR(fallen->m_pos.X, x, 500.0f * 0.5f * 0.02f + 15.0f);
        EXPECT_EQ(fallen->GetA(), vector2df(0.0f, 2000.0f));
        EXPECT_TRUE(fallen->m_curAnim == CLocustManager::ANIM_FALL || fallen->m_curAnim == CLocustManager::ANIM_FALL_2);
        // Shot, not whipped: no burst.
        EXPECT_FALSE(s->m_pExplosion->m_visible);
    }
}

TEST_F(LocustSwarm, AWhipHitThatDropsALocustShowsTheBurstThereOnce)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    levelFrame(*s);
    s->m_nHits = 5;
    hit(*s, 2, 10, WORM_ATTACK_WHIP);
    levelFrame(*s);
    EXPECT_TRUE(s->m_pExplosion->m_visible);
    EXPECT_EQ(s->m_pExplosion->m_curAnim, CLocustManager::ANIM_BURST_CHARGED);
    EXPECT_NEAR(s->m_pExplosion->m_pos.X, locust(*s, 2)->m_pos.X, 15.0f);
    // It plays once and is hidden.
    for (int i = 0; i < 100 && s->m_pExplosion->m_visible; ++i)
        levelFrame(*s);
    EXPECT_FALSE(s->m_pExplosion->m_visible);
}

TEST_F(LocustSwarm, EachHeroTakesTheLocustAttackOfTheFirstLocustItTouches)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    for (int i = 0; i < 10; ++i)
        locust(*s, i)->SetPosition(100.0f * i, 0.0f, 0.0f);
    // Hero 0 stands under locusts 2 and 3 at once, hero 1 under locust 7,
    // hero 2 under none.
    locust(*s, 3)->SetPosition(205.0f, 0.0f, 0.0f);
    MechanismHero& first = hero(205.0f, 20.0f);
    MechanismHero& second = hero(700.0f, 20.0f);
    MechanismHero& third = hero(5000.0f, 20.0f);
    s->TryToAttack();
    EXPECT_EQ(first.GetAttackerInfo(0).attacker, locust(*s, 2));
    EXPECT_EQ(first.GetAttackerInfo(0).kind, 49);
    EXPECT_EQ(first.GetAttackerInfo(0).damage, 100);
    EXPECT_EQ(second.GetAttackerInfo(0).attacker, locust(*s, 7));
    EXPECT_EQ(second.GetAttackerInfo(0).damage, 101);
    EXPECT_FALSE(third.HasAttacker());
    EXPECT_EQ(first.DamageKinds, std::vector<int>{ACTOR_ATTACK_LOCUST});
}

TEST_F(LocustSwarm, ItCyclesCurveCircleFloatStretchAndSweepsOnInStretchsDirection)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    levelFrame(*s);
    EXPECT_GT(node(*s, 0).X, lastNode(*s).X) << "the first sweep runs leftwards";
    // A sweep ends and the next runs the other way.
    const float firstStart = node(*s, 0).X;
    ASSERT_TRUE(until<CLocustStateCurve>(*s));
    for (int i = 0; i < 2000 && node(*s, 0).X == firstStart; ++i)
        levelFrame(*s);
    EXPECT_TRUE(s->IsFace2Right());
    EXPECT_LT(node(*s, 0).X, lastNode(*s).X);

    hit(*s, 0, 100);
    levelFrame(*s);
    EXPECT_EQ(s->GetCurrentState(), CLocustStateCircle::GetSingletonPtr());
    EXPECT_EQ(s->m_nStage, 1);
    EXPECT_EQ(s->m_fSpeed, 500.0f);
    // Hits while circling cost hit points but move nothing on.
    s->m_fHurtTime = 200.0f;
    hit(*s, 0, 100);
    levelFrame(*s);
    EXPECT_EQ(s->GetHP(), 400);
    EXPECT_EQ(s->GetCurrentState(), CLocustStateCircle::GetSingletonPtr());
    ASSERT_TRUE(until<CLocustStateFloat>(*s));
    // The 4/6 stage follows at the first hit of the drift.
    s->m_fHurtTime = 200.0f;
    hit(*s, 0, 10);
    levelFrame(*s);
    EXPECT_EQ(s->GetCurrentState(), CLocustStateStretch::GetSingletonPtr());
    EXPECT_EQ(s->m_nStage, 2);
    EXPECT_EQ(s->m_fSpeed, 600.0f);
    EXPECT_EQ(s->m_fBumpPeriod, 2050.0f);
    const bool stretchFacing = s->IsFace2Right();
    ASSERT_TRUE(until<CLocustStateCurve>(*s));
    EXPECT_EQ(s->IsFace2Right(), stretchFacing);
    EXPECT_EQ(node(*s, 0).X, stretchFacing ? OX : EX);
}

TEST_F(LocustSwarm, InTheDriftItDropsTheBomberEveryPeriodAndHidesItOnLeaving)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    s->ChangeState(CLocustStateFloat::GetSingletonPtr());
    EXPECT_EQ(s->GetV(), vector2df(250.0f, -250.0f));
    int frames = 0;
    while (!s->m_pBumpLocust->m_visible && frames < 500) {
        levelFrame(*s);
        ++frames;
    }
    // More than 2400 ms: the frame after 120 frames of 20 ms.
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(s->m_fStateTime, 0.0f);
    s->ChangeState(CLocustStateStretch::GetSingletonPtr());
    EXPECT_FALSE(s->m_pBumpLocust->m_visible);
    EXPECT_EQ(s->m_pBumpLocust->m_autoAimMask, 0);
    EXPECT_FALSE(s->m_pBumpLocust->m_bCollide);
}

TEST_F(LocustSwarm, TheCloudDriftsBackIntoItsBoxAboutTheCameraAndTheSweepArea)
{
    struct Row
    {
        const char* what;
        float cx, cy;   // the camera centre
        float x, y;     // the cloud's centre
        float vx, vy;   // expected; 1 is "unchanged"
        float boundMin; // LOCUST_FLOAT_Y_MIN
    };
    const float h = 250.0f;
    const Row rows[] = {
        {"camera far right", OX + 900, 2000, OX + 100, OY - 100, h, 1, -150},
        {"camera far left", OX + 100, 2000, OX + 800, OY - 100, -h, 1, -150},
        {"past the right end", OX + 1700, 2000, OX + 1701, OY - 100, -h, 1, -150},
        {"left of the left end", OX - 100, 2000, OX - 1, OY - 100, h, 1, -150},
        {"below the line", OX + 100, 2000, OX + 100, OY + 1, 1, -h, -150},
        {"below the camera", OX + 100, OY - 200, OX + 100, OY - 100, 1, -h, -150},
        {"above the band", OX + 100, 2000, OX + 100, OY - 151, 1, h, -150},
        {"inside the box", OX + 100, 2000, OX + 100, OY - 100, 1, 1, -150},
        // Kept: a positive bound sends the cloud down even above the line.
        {"positive bound", OX + 100, 2000, OX + 100, OY - 10, 1, h, 150},
    };
    auto s = swarm();
    ASSERT_TRUE(s);
    step(FRAME_MS);
    for (const Row& r : rows) {
        LOCUST_TUNING.floatYMin = r.boundMin;
        Level.Centre = vector2df(r.cx, r.cy);
        s->m_vCenter = vector2df(r.x, r.y);
        s->SetV(1.0f, 1.0f);
        s->m_fFloatTime = 0.0f;
        const vuz::core::vector3df before = locust(*s, 4)->m_pos;
        s->MoveFloat();
        EXPECT_EQ(s->GetV(), vector2df(r.vx, r.vy)) << r.what;
        const vector2df moved = vector2df(r.vx, r.vy) * 0.02f;
        EXPECT_EQ(s->m_vCenter, vector2df(r.x, r.y) + moved) << r.what;
        EXPECT_NEAR(locust(*s, 4)->m_pos.X, before.X + moved.X, 1e-3f) << r.what;
        EXPECT_NEAR(locust(*s, 4)->m_pos.Y, before.Y + moved.Y, 1e-3f) << r.what;
        EXPECT_EQ(vector2df(s->m_pos.X, s->m_pos.Y), s->m_vCenter) << r.what;
    }
    // Left alone in its box for over 1200 ms it picks a new way, never slow
    // along x.
    LOCUST_TUNING.floatYMin = -150.0f;
    Level.Centre = vector2df(OX + 100, 2000);
    s->m_vCenter = vector2df(OX + 100, OY - 100);
    s->m_fFloatTime = 1190.0f;
    s->SetV(1.0f, 1.0f);
    s->MoveFloat();
    EXPECT_EQ(s->m_fFloatTime, 0.0f);
    EXPECT_GE(std::fabs(s->GetV().X), 125.0f);
    EXPECT_LE(std::fabs(s->GetV().X), 250.0f);
    EXPECT_LE(std::fabs(s->GetV().Y), 250.0f);
}

TEST_F(LocustSwarm, BeatenItPuffsForItsDeadTimeThenLeavesAndEndsTheLevelOnce)
{
    auto s = swarm();
    ASSERT_TRUE(s);
    levelFrame(*s);
    s->SetHP(50);
    hit(*s, 0, 100);
    levelFrame(*s);
    ASSERT_EQ(s->GetCurrentState(), CLocustStateDead::GetSingletonPtr());
    const vuz::core::vector3df still = locust(*s, 6)->m_pos;
    int frames = 1;
    while (s->m_bActive && frames < 500) {
        levelFrame(*s);
        ++frames;
    }
    // Past 2500 ms: the frame after 125 frames of 20 ms.
    EXPECT_EQ(frames, 126);
    EXPECT_TRUE(s->m_bRemoved);
    EXPECT_GT(puffs(), 0u);
    EXPECT_EQ(locust(*s, 6)->m_pos, still) << "the locusts stop where they are";
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].next, Level.LevelId + 1);
    EXPECT_EQ(Level.Ends[0].animation, 1);
    EXPECT_TRUE(Level.Ends[0].save);
    // Out of play: its locusts too, and nothing more happens.
    EXPECT_FALSE(locust(*s, 6)->m_bActive);
    levelFrame(*s);
    EXPECT_EQ(Level.Ends.size(), 1u);
}

TEST_F(LocustSwarm, AGapOfZeroOrLessKeepsTheChainOnItsPath)
{
    for (float gap : {0.0f, -20.0f}) {
        auto s = swarm();
        ASSERT_TRUE(s);
        LOCUST_TUNING.distance = gap;
        step(FRAME_MS);
        // Every path, each flown to its end; the tail never passes it.
        for (int path = 0; path < 3; ++path) {
            if (path == 0)
                s->SetSplineCurve();
            else if (path == 1)
                s->SetSplineCircle();
            else
                s->SetSplineStretch();
            for (int i = 0; i < 1000 && !s->IsPathEnded(); ++i)
                s->MoveLocustsOnSpline();
            EXPECT_TRUE(s->IsPathEnded()) << gap << " " << path;
            if (path == 0) {
                EXPECT_NEAR(locust(*s, 8)->m_pos.X, lastNode(*s).X, 10.5f) << gap;
                EXPECT_NEAR(locust(*s, 8)->m_pos.Y, lastNode(*s).Y, 10.5f) << gap;
            }
        }
        LOCUST_TUNING.distance = 20.0f;
    }
}

TEST_F(LocustSwarm, TablesAskingTooManyLocustsOrNoDropCountAreHeldToWhatCanBePlayed)
{
    // A thousand locusts asked for: a hundred are made.
    std::string script = test::LOCUST_SCRIPT;
    script.replace(script.find("LOCUST_NUM = 4"), 14, "LOCUST_NUM = 1000");
    script.replace(script.find("LOCUST_HITS_TO_DROP = 6"), 23, "LOCUST_HITS_TO_DROP = 0");
    lua_tinker::dostring(L, script.c_str());
    auto s = swarm();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_nLocustNum, CLocustManager::MAX_LOCUSTS);
    EXPECT_EQ(s->m_locusts.size(), static_cast<vuz::u32>(CLocustManager::MAX_LOCUSTS + 4));
    // No drop count: hits count, nothing falls (and nothing divides by it).
    levelFrame(*s);
    for (int h = 0; h < 3; ++h) {
        hit(*s, 0, 1);
        levelFrame(*s, 200);
    }
    EXPECT_EQ(s->m_nHits, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(locust(*s, CLocustManager::MAX_LOCUSTS + i)->m_visible) << i;
}

} // namespace
