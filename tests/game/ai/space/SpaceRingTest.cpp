// The rings: how they fade in along their arc, the room in the two ring
// lists, the finish run's final rings, and the rings of a hero that has
// crossed the finish.

#include "SpaceTestSupport.h"

#include "ai/space/rings/CSpaceRing.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class SpaceRingTest : public SpaceTest
{
protected:
    // Needs manager() to have been called first. A full list gives null, and then nothing is
    // stored or initialised. Otherwise Actors takes ownership before Init() runs.
    CSpaceRing* ring()
    {
        std::vector<short> fields = record(CSpaceObjectManager::CLASS_RING, 640, 0);
        CSpaceRing* made = Level.Manager->AddSpaceRing(fields.data());
        if (made) {
            Actors.emplace_back(made);
            EXPECT_TRUE(made->Init(fields.data()));
        }
        return made;
    }

    // The top byte of the 32-bit colour holds the alpha.
    static int alpha(const CSpaceRing* ring) { return static_cast<int>(ring->m_renderFX.m_colors[0] >> 24); }
};

// Alpha is 35 plus one for every 50 units of depth beyond 125, capped at 255. Depth 5125 gives 35
// + 100 = 135, and 11125 gives 35 + 220, exactly the cap.
TEST_F(SpaceRingTest, ARingFadesFromThirtyFiveAtTheNearLimitToOpaque)
{
    rocket();
    manager();
    CSpaceRing* made = ring();
    // A new ring counts as passed, so it can be placed straight away.
    ASSERT_TRUE(made->ResetIfPassed(CSpaceObjectManager::CLASS_RING, 0.0f, 0.0f, 0));
    const struct
    {
        float depth;
        int alpha;
    } cases[] = {{125.0f, 35}, {175.0f, 36}, {5125.0f, 135}, {11125.0f, 255}, {11126.0f, 255}, {20000.0f, 255}};
    for (const auto& c : cases) {
        // Depth is measured from the camera, which stands at EYE_DISTANCE while the rocket is at
        // 0.
        made->m_trackDistance = SpaceTrack::EYE_DISTANCE - c.depth;
        made->CalculatePosAndScale();
        EXPECT_EQ(alpha(made), c.alpha) << "at depth " << c.depth;
        for (int corner = 1; corner < 4; ++corner)
            EXPECT_EQ(made->m_renderFX.m_colors[corner], made->m_renderFX.m_colors[0]);
        EXPECT_FLOAT_EQ(made->m_pos.Z, made->m_trackDistance - 30000.0f);
    }
    // At the hero's plane the arc has not bent yet: at the centre, twice the
    // object scale.
    made->m_trackDistance = 0.0f;
    made->CalculatePosAndScale();
    EXPECT_NEAR(made->m_pos.X, 0.0f, 1e-3f);
    EXPECT_NEAR(made->m_pos.Y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(made->m_scale, 2.0f);
    const float x = made->m_pos.X;
    made->m_trackDistance = SpaceTrack::EYE_DISTANCE - 124.9f;
    made->CalculatePosAndScale();
    EXPECT_EQ(made->m_scale, 0.0f) << "hidden nearer than the limit";
    EXPECT_EQ(made->m_pos.X, x) << "and left where it was";
}

// The room depends on the number of heroes at the time of the call. The 41st ring is refused, and
// once a second rocket joins, 40 more fit into the other list.
TEST_F(SpaceRingTest, TheSecondRingListTakesRingsOnlyInARaceOfTwo)
{
    rocket();
    manager();
    for (int i = 0; i < CSpaceObjectManager::MAX_RINGS; ++i)
        ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring(), nullptr) << "one hero: forty rings";
    rocket(1);
    for (int i = 0; i < CSpaceObjectManager::MAX_RINGS; ++i)
        ASSERT_NE(ring(), nullptr);
    EXPECT_EQ(ring(), nullptr) << "two heroes: forty each";
    EXPECT_EQ(Level.Manager->m_ringCount[0], 40);
    EXPECT_EQ(Level.Manager->m_ringCount[1], 40);
}

TEST_F(SpaceRingTest, AfterTheLastObjectFinalRingsFollowEveryTwoHundredFromTheFarthest)
{
    CFlyWorm* hero = rocket();
    manager();
    // POSY -100 puts the rock at -4000, which later becomes the start of the finish run.
    CSpaceObject* rock = add(CSpaceObject::CLASS_OBSTACLE, 640, -100);
    CSpaceRing* rings[3] = {ring(), ring(), ring()};
    Level.Manager->Update();
    // Normal rings stand 1000 apart from distance 0 on.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[i]->m_trackDistance, -1000.0f * static_cast<float>(i));
        EXPECT_FALSE(rings[i]->m_bFinalRing);
        ASSERT_TRUE(rings[i]->CheckActivate(0, 0));
    }
    rings[0]->Activate();
    frame();
    EXPECT_EQ(rings[0]->m_curAnim, CSpaceRing::ANIM_RING);

    // The rock is passed: the finish run begins at its distance, -4000.
    hero->m_trackDistance = -5000.0f;
    // Leaving play marks the only object as passed, so the next Update() finds the list used up
    // and moves the rings to -4000, -4200 and -4400.
    rock->InActivate();
    Level.Manager->Update();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[i]->m_trackDistance, -4000.0f - 200.0f * static_cast<float>(i));
        EXPECT_TRUE(rings[i]->m_bFinalRing);
    }
    frame();
    EXPECT_TRUE(rings[0]->m_bActive);
    EXPECT_EQ(rings[0]->m_curAnim, CSpaceRing::ANIM_RING) << "moved at once, its animation kept";
    rings[1]->Activate();
    frame();
    EXPECT_EQ(rings[1]->m_curAnim, CSpaceRing::ANIM_FINAL_RING);
    // The animation is chosen on activation, so the ring has to leave play and come back to show
    // the final one.
    rings[0]->InActivate();
    rings[0]->Activate();
    frame();
    EXPECT_EQ(rings[0]->m_curAnim, CSpaceRing::ANIM_FINAL_RING) << "until it is next activated";
}

// With the HUD value at -37000 the finish lies at -370000. The ring is 10000 units beyond it,
// within the camera's range, so only the hero's crossing decides: one unit short it may still
// activate, exactly on the line it may not.
TEST_F(SpaceRingTest, RingsOfAHeroPastTheFinishNoLongerComeIntoPlay)
{
    CFlyWorm* hero = rocket();
    manager();
    CSpaceRing* made = ring();
    ASSERT_TRUE(made->ResetIfPassed(CSpaceObjectManager::CLASS_RING, 0.0f, -380000.0f, 0));
    hero->m_trackDistance = -369999.0f;
    EXPECT_TRUE(made->CheckActivate(0, 0));
    hero->m_trackDistance = -370000.0f;
    EXPECT_FALSE(made->CheckActivate(0, 0));
    EXPECT_FALSE(made->IsCollideWithHero()) << "rings touch nothing";
    made->m_bPassed = true;
    EXPECT_FALSE(made->CheckInActivate(0, 0));
}

} // namespace
} // namespace test
