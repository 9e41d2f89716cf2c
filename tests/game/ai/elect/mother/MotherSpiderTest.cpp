/*
 * Checks the boss from the outside: which eye a hit lands on, how eyes follow her frames, how
 * babies go out along the route, and how her death ends. Apart from the plain angle table, the
 * tests build her through the fixture, activate her, then alternate hits with motherFrame, which
 * moves the clock and updates her before the active babies. Hits and timers are therefore checked
 * only after a frame. Calling mother() again destroys the previous boss, so references to the old
 * one must not be used afterwards.
 */
#include "game/ai/elect/mother/MotherTestSupport.h"

#include "utility/Math.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Point = vuz::core::position2d<int>;


TEST(MotherSpiderSectors, EachSixtyDegreesFromMinusThirtyHurtsItsEye)
{
    const struct
    {
        // Both edges of the sectors are listed, since a sector owns its first degree: 29 is still
        // eye 4 and 30 is already eye 3. 330 and -30 are the same direction and must agree, so
        // negative angles need wrapping.
        int degrees, eye;
    } cases[] = {{0, 4}, {29, 4}, {330, 4}, {-30, 4}, {30, 3}, {89, 3}, {90, 0}, {149, 0},
                 {150, 1}, {209, 1}, {210, 2}, {269, 2}, {270, 5}, {329, 5}, {359, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CMotherSpider::EyeForAngle(c.degrees), c.eye) << c.degrees << " degrees";
}

class MotherSpiderTest : public MotherTest
{
};

TEST_F(MotherSpiderTest, AHitHurtsTheEyeOfItsSideAndADeadEyeTakesNoMore)
{
    const struct
    {
        // Screen y grows downwards while the angles grow upwards from the right: (200, -300) is
        // about 56 degrees, eye 3, and (200, 300) is about 304 degrees, eye 5.
        int dx, dy, eye;
    } sides[] = {{300, 0, 4}, {200, -300, 3}, {-200, -300, 0}, {-300, 0, 1}, {-200, 300, 2}, {200, 300, 5}};
    for (const auto& side : sides) {
        // A fresh mother for each side puts every eye back at 30, so a hit of 10 must leave
        // exactly one eye at 20.
        mother(FOUR).Activate();
        hitFrom(side.dx, side.dy, 10);
        motherFrame();
        for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i)
            EXPECT_EQ(Eyes[static_cast<size_t>(i)]->GetHP(), i == side.eye ? 20 : 30)
                << "eye " << i << " after a hit from (" << side.dx << ", " << side.dy << ")";
        EXPECT_EQ(Mother->GetHP(), Mother->m_maxHP) << "the mother herself takes nothing";
    }

    // Eye 4 dies: its look goes dark, the mother shudders; a further hit
    // changes nothing, not even her animation.
    mother(FOUR).Activate();
    // 30 is the fixture's default eye health, so this single hit is just enough to kill.
    hitFrom(300, 0, 30);
    motherFrame();
    CActor& eye = *Eyes[4];
    EXPECT_TRUE(eye.IsDead());
    EXPECT_GE(eye.m_curAnim, CMotherSpider::ANIM_EYE_DEAD_FIRST);
    EXPECT_LE(eye.m_curAnim, CMotherSpider::ANIM_EYE_DEAD_LAST);
    EXPECT_EQ(eye.m_autoAimMask, 0);
    EXPECT_EQ(Mother->m_curAnim, CMotherSpider::ANIM_EYE_LOST);
    // Idle is put back by hand; if the second hit were still counted, her animation would change
    // again and show it.
    Mother->SetAnimation(CMotherSpider::ANIM_IDLE, -1, true);
    const int deadAnim = eye.m_curAnim;
    hitFrom(300, 0, 30);
    motherFrame();
    EXPECT_EQ(eye.m_curAnim, deadAnim);
    EXPECT_EQ(Mother->m_curAnim, CMotherSpider::ANIM_IDLE);
    EXPECT_EQ(Eyes[3]->GetHP(), 30);
}

TEST_F(MotherSpiderTest, EyesSitOnTheirSocketsAndShowTheirSidesLook)
{
    CMotherSpider& m = mother(FOUR);
    m.Activate();
    for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i) {
        const CActor& eye = *Eyes[static_cast<size_t>(i)];
        EXPECT_TRUE(eye.m_bActive);
        // Eyes 0 to 2 are the left column of sockets and 3 to 5 the right one, each column with
        // its own look.
        EXPECT_EQ(eye.m_curAnim, i < 3 ? CMotherSpider::ANIM_EYE_LOW : CMotherSpider::ANIM_EYE_HIGH) << i;
        EXPECT_EQ(eye.m_pos.X, X + EYE_AT[static_cast<size_t>(i)].X) << i;
        EXPECT_EQ(eye.m_pos.Y, Y + EYE_AT[static_cast<size_t>(i)].Y) << i;
    }
    // They follow the frame she shows: her dying one sinks them.
    m.SetAnimation(CMotherSpider::ANIM_DIE, 1, true);
    // The sockets are read from her current frame during a frame's update; eye 0, for example,
    // goes from Y - 85 to Y - 79.
    motherFrame();
    for (int i = 0; i < CMotherSpider::EYE_COUNT; ++i)
        EXPECT_EQ(Eyes[static_cast<size_t>(i)]->m_pos.Y, Y + EYE_AT[static_cast<size_t>(i)].Y + DIE_SINK) << i;
}

TEST_F(MotherSpiderTest, AFourPointRouteFreesPointsZeroAndTwoAndPairsThePointsForAndBack)
{
    CMotherSpider& m = mother(FOUR);
    // A banded trigger of another kind is no route point.
    CTrigger* other = point(0, 0);
    // The tag is changed before banding, so the mother has five triggers but must count only four
    // as route points.
    other->m_tag = TQ_MESSAGE_TAG_DOG;
    m.BandTrigger(other);
    m.Activate();
    ASSERT_EQ(m.m_routePositions.size(), 4u);
    ASSERT_EQ(m.m_freePositions.size(), 2u);
    EXPECT_EQ(m.m_freePositions[0], FOUR[0]);
    EXPECT_EQ(m.m_freePositions[1], FOUR[2]);

    CBabySpider& baby = *Babies[0];
    const struct
    {
        // With four points the partner of i is 3 - i, so each pair leads back to where it began.
        int from, to;
    } pairs[] = {{0, 3}, {3, 0}, {2, 1}, {1, 2}};
    for (const auto& p : pairs) {
        baby.m_target = FOUR[static_cast<size_t>(p.from)];
        EXPECT_EQ(m.GetNextPosition(&baby, true), FOUR[static_cast<size_t>(p.to)]) << p.from;
    }
    baby.m_target = Point(1, 1);
    EXPECT_EQ(m.GetNextPosition(&baby, false), Point(1, 1)) << "a point off the route is kept";
}

TEST_F(MotherSpiderTest, SendsABabyASecondAtMostThreeAndNoneWithoutAFreePoint)
{
    std::vector<Point> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(Point(X - 1000 + 250 * i, Y + 200));
    CMotherSpider& m = mother(eight);
    m.Activate();
    EXPECT_EQ(m.m_freePositions.size(), 4u);
    // 49 frames of 20 ms make 980 ms, one frame short of the first send.
    for (int t = 0; t < 49; ++t)
        motherFrame();
    EXPECT_EQ(activeBabies(), 0) << "none before a second";
    motherFrame();
    EXPECT_EQ(activeBabies(), 1);
    EXPECT_TRUE(Babies[0]->m_bActive) << "slot 0 goes first";
    EXPECT_EQ(m.m_curAnim, CMotherSpider::ANIM_SEND);
    EXPECT_EQ(Babies[0]->m_autoAimMask, -1);
    EXPECT_EQ(Babies[0]->m_spawnPos.X, static_cast<float>(X));
    EXPECT_EQ(m.m_freePositions.size(), 3u);
    // Four more seconds would allow further sends, so stopping at three shows the limit at work
    // and not a lack of time.
    for (int t = 0; t < 200; ++t)
        motherFrame();
    EXPECT_EQ(activeBabies(), 3);
    for (int slot : {0, 2, 4})
        EXPECT_TRUE(Babies[static_cast<size_t>(slot)]->m_bActive) << slot;
    EXPECT_EQ(m.m_babiesLeft, CMotherSpider::BABY_TOTAL - 3);
    // One of the four points is still free, so it was not the route that held back a fourth baby.
    EXPECT_EQ(m.m_freePositions.size(), 1u);

    // Two free points for three slots: only two go out.
    mother(FOUR).Activate();
    // The reference m died with the old mother, so the checks below go through Mother.
    for (int t = 0; t < 250; ++t)
        motherFrame();
    EXPECT_EQ(activeBabies(), 2);
    EXPECT_TRUE(Mother->m_freePositions.empty());
    EXPECT_EQ(Mother->GetAvailableBabySpider(), nullptr);
}

TEST_F(MotherSpiderTest, ADeadBabyGivesItsPointBackAndFiftyAreSentInAll)
{
    CMotherSpider& m = mother(FOUR);
    m.Activate();
    int sent = 0;
    // 600 frames of 100 ms are a minute, more than fifty sends at one a second need, which leaves
    // time for a surplus send to show.
    for (int t = 0; t < 600; ++t) {
        const int before = m.m_babiesLeft;
        motherFrame(100);
        sent += before - m.m_babiesLeft;
        // Marked after the frame, a baby stays active and keeps its point until the next frame
        // takes it out.
        for (auto& b : Babies)
            if (b && b->m_bActive)
                b->m_bRemoved = true;
        if (t == 30) {
            EXPECT_EQ(m.m_freePositions.size() + static_cast<size_t>(activeBabies()), 2u)
                << "a removed baby is taken out of play and its point is free again";
        }
    }
    EXPECT_EQ(sent, CMotherSpider::BABY_TOTAL);
    EXPECT_EQ(m.m_babiesLeft, 0);
}

TEST_F(MotherSpiderTest, TheSixthEyeKillsHerHerDeathStartsTheFanAndTheCameraComesBack)
{
    CElectFan fan;
    // Eyes of 10 health die from one hit of 10 each.
    CMotherSpider& m = mother(FOUR, 10);
    m.m_pElectFan = &fan;
    m.Activate();
    ASSERT_FALSE(Route.CameraModes.empty());
    EXPECT_EQ(Route.CameraModes.back(), CMotherSpider::CAMERA_FOLLOW_ACTOR);
    EXPECT_EQ(Route.Followed, &m);
    const struct
    {
        // These directions kill eyes 4, 3, 0, 1 and 2 in turn, leaving eye 5 for the final hit.
        int dx, dy;
    } sides[] = {{300, 0}, {200, -300}, {-200, -300}, {-300, 0}, {-200, 300}};
    for (const auto& side : sides) {
        hitFrom(side.dx, side.dy, 10);
        motherFrame();
        EXPECT_EQ(m.m_curAnim, CMotherSpider::ANIM_EYE_LOST);
    }
    hitFrom(200, 300, 10);
    motherFrame();
    EXPECT_EQ(m.m_curAnim, CMotherSpider::ANIM_DIE);
    EXPECT_FALSE(m.m_bRemoved);
    // The bound keeps the test from hanging if the dying animation never finishes.
    for (int t = 0; t < 100 && !m.m_bRemoved; ++t)
        motherFrame();
    EXPECT_TRUE(m.m_bRemoved);
    EXPECT_TRUE(m.CheckInActivate(0.0f, 0.0f));
    EXPECT_TRUE(fan.m_bRunning);
    m.InActivate();
    EXPECT_EQ(Route.CameraModes.back(), CMotherSpider::CAMERA_FOLLOW_PLAYERS);
}

TEST_F(MotherSpiderTest, UnsetEyesBabiesAndFanArePassedOver)
{
    // Built without mother(), so no eye, baby or fan is linked to her.
    std::unique_ptr<CMotherSpider> bare(new CMotherSpider());
    ASSERT_TRUE(bare->TryLoad(MOTHER_SPRITE, true));
    for (const Point& p : FOUR)
        bare->BandTrigger(point(p.X, p.Y));
    bare->Activate();
    // The fixture's helpers act on Mother, so she is handed over before the first hit; bare is
    // empty from here on.
    Mother = std::move(bare);
    // Ten seconds pass, enough for several sends if a missing baby were wrongly counted.
    for (int t = 0; t < 100; ++t) {
        hitFrom(300, 0, 1000);
        motherFrame(100);
    }
    EXPECT_EQ(Mother->m_freePositions.size(), 2u) << "no baby took a point";
    EXPECT_EQ(Mother->m_babiesLeft, CMotherSpider::BABY_TOTAL);
    // With no eyes to lose, hits cannot bring about her death, so the animation is started
    // directly.
    Mother->SetAnimation(CMotherSpider::ANIM_DIE, 1, true);
    for (int t = 0; t < 100; ++t)
        motherFrame();
    EXPECT_TRUE(Mother->m_bRemoved) << "her death ends without a fan";
    // Nothing is asserted here: drawing her without eyes only has to return.
    Mother->Draw();
}

} // namespace
} // namespace test
