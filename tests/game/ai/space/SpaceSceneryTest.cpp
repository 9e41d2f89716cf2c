// The clouds and stars behind the race: their drift with each hero's
// speed, the clouds' growth, spin and wrap, and the stars' twinkle, phase
// and kind.

#include "SpaceTestSupport.h"

#include "ai/space/scenery/CSpaceCloud.h"
#include "ai/space/scenery/CSpaceCloud2.h"
#include "ai/space/scenery/CSpaceCloud3.h"
#include "ai/space/scenery/CSpaceStar.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Checks the clouds and stars by placing them in the first hero's view and calling their Update or
// Twinkle directly. The rocket is made first because its speed drives the drift, and it is not
// updated itself, so the speed a test sets stays put. A step of 33 ms fixes the frame time, which
// makes the expected moves exact numbers. View positions are measured from the centre, with x to
// the right and y downward.
const char* const STAR_SPRITE = "data/2d/lv_common/star.bsprite";

class SpaceSceneryTest : public SpaceTest
{
protected:
    void SetUp() override
    {
        SpaceTest::SetUp();
        // Twenty animations of fifty steps: phases far below one pass.
        writeClassSprite(STAR_SPRITE, boxAnimationsSprite("star.bmp", 20, {-8, -8, 8, 8}, 50));
    }

    // Builds one piece of scenery from a record and puts it in play. If Init refuses the record
    // the result is null, but Actors already owns the object and frees it at tear-down.
    template <class T>
    T* scenery(int kind = 0, int x = 0, int y = 0)
    {
        T* made = new T();
        Actors.emplace_back(made);
        std::vector<short> fields = record(T::CLASS_ID, x, y);
        // Clouds get this field written too; with the default kind it is simply 0.
        fields[CSpaceStar::RECORD_KIND] = static_cast<short>(kind);
        if (!made->Init(fields.data()))
            return nullptr;
        made->Activate();
        return made;
    }
};

TEST_F(SpaceSceneryTest, EverythingDriftsWithTheHerosSpeedAndCloudsGrow)
{
    CFlyWorm* hero = rocket();
    hero->m_speed = -8000.0f;
    CSpaceCloudBase* clouds[] = {scenery<CSpaceCloud>(), scenery<CSpaceCloud2>(), scenery<CSpaceCloud3>()};
    CSpaceStar* star = scenery<CSpaceStar>(0, 100, -50);
    ASSERT_TRUE(star);
    step(33);
    for (CSpaceCloudBase* cloud : clouds) {
        // The three clouds start in different places, so the drift is measured from where each one
        // was.
        const float x = cloud->m_viewPos[0][0], y = cloud->m_viewPos[0][1];
        cloud->Update();
        // The drift is 1.29737 units long at 30 degrees below the horizontal: 1.12356 across and
        // 0.64869 down. A cloud's scale starts at 0 and grows by a thousandth of that length,
        // 0.00129737.
        EXPECT_NEAR(cloud->m_viewPos[0][0] - x, 1.12356f, 1e-4f);
        EXPECT_NEAR(cloud->m_viewPos[0][1] - y, 0.64869f, 1e-4f);
        EXPECT_NEAR(cloud->m_cloudScaleX, 0.00129737f, 1e-7f);
        EXPECT_NEAR(cloud->m_cloudScaleY, 0.00129737f, 1e-7f);
        EXPECT_FLOAT_EQ(cloud->m_pos.Z, -2000000.0f);
    }
    star->Update();
    EXPECT_NEAR(star->m_viewPos[0][0], 100.0f + 1.12356f, 1e-4f);
    EXPECT_NEAR(star->m_viewPos[0][1], -50.0f + 0.64869f, 1e-4f);

    // Standing still nothing drifts; the clouds still spin.
    hero->m_speed = 0.0f;
    const float x = clouds[0]->m_viewPos[0][0];
    const float spin = clouds[0]->m_spin;
    clouds[0]->Update();
    EXPECT_EQ(clouds[0]->m_viewPos[0][0], x);
    // The spin runs on time and not on speed: 6 per second over 0.033 s adds 0.198 even beside a
    // standing rocket.
    EXPECT_NEAR(clouds[0]->m_spin - spin, 6.0f * 0.033f, 1e-5f);
}

TEST_F(SpaceSceneryTest, CloudsStartAndWrapEachInTheirOwnPlaces)
{
    CFlyWorm* hero = rocket();
    hero->m_speed = -8000.0f;
    step(33);
    // The start and the restart are separate places: the first cloud begins at 320, 180 but comes
    // back at -320, -180, while the other two return to where they began.
    const struct
    {
        CSpaceCloudBase* cloud;
        float startX, startY, restartX, restartY, wrapX, wrapY;
    } cases[] = {
        {scenery<CSpaceCloud>(), 320, 180, -320, -180, 1920, 1080},
        {scenery<CSpaceCloud2>(), -960, -180, -960, -180, 640, 1080},
        {scenery<CSpaceCloud3>(), -320, -360, -320, -360, 2560, 1440},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cloud->m_viewPos[0][0], c.startX);
        EXPECT_EQ(c.cloud->m_viewPos[0][1], c.startY);
        // Far beyond the right edge but not yet below: it goes on.
        c.cloud->m_viewPos[0][0] = c.wrapX + 500.0f;
        // One frame moves a cloud down by about 0.65, so from 100 above the limit y stays short of
        // it and x alone must not cause a wrap.
        c.cloud->m_viewPos[0][1] = c.wrapY - 100.0f;
        c.cloud->Update();
        EXPECT_GT(c.cloud->m_viewPos[0][0], c.wrapX + 500.0f);
        EXPECT_GT(c.cloud->m_cloudScaleX, 0.0f);
        c.cloud->m_viewPos[0][0] = c.wrapX + 1.0f;
        // With y exactly on the limit, this frame's drift takes it past and the wrap happens in
        // the same Update. The cloud lands exactly on its restart point, so the overshoot is
        // dropped.
        c.cloud->m_viewPos[0][1] = c.wrapY;
        c.cloud->Update();
        EXPECT_EQ(c.cloud->m_viewPos[0][0], c.restartX) << "wrapped only once y passed " << c.wrapY;
        EXPECT_EQ(c.cloud->m_viewPos[0][1], c.restartY);
        EXPECT_NEAR(c.cloud->m_cloudScaleX, 0.00129737f, 1e-7f) << "small again, then this frame's growth";
    }
}

TEST_F(SpaceSceneryTest, TheCloudsTurnsAtNoSpinAreTheirTilts)
{
    // The last two rows are a pair of 30 degree turns about two axes: sin 15 times cos 15 is 0.25,
    // sin 15 squared is 0.066987 and cos 15 squared is 0.933013. Reversing one turn flips the
    // signs of Y and Z. A quaternion and its negative mean the same rotation, but this check
    // accepts just the sign given.
    const struct
    {
        vuz::core::quaternion rotation;
        vuz::core::quaternion expected;
    } cases[] = {
        {CSpaceCloud().RotationAt(0.0f), {0.388716f, -0.41012f, 0.448108f, 0.692749f}},
        {CSpaceCloud2().RotationAt(0.0f), {0.25f, 0.25f, -0.066987f, 0.933013f}},
        {CSpaceCloud3().RotationAt(0.0f), {0.25f, -0.25f, 0.066987f, 0.933013f}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.rotation.X, c.expected.X, 1e-5f);
        EXPECT_NEAR(c.rotation.Y, c.expected.Y, 1e-5f);
        EXPECT_NEAR(c.rotation.Z, c.expected.Z, 1e-5f);
        EXPECT_NEAR(c.rotation.W, c.expected.W, 1e-5f);
    }
}

TEST_F(SpaceSceneryTest, StarsTwinkleOutOfPhaseAndTheirKindPicksTheAnimation)
{
    rocket();
    CSpaceStar* stars[] = {scenery<CSpaceStar>(-1), scenery<CSpaceStar>(1), scenery<CSpaceStar>(2)};
    for (CSpaceStar* star : stars)
        ASSERT_TRUE(star);
    EXPECT_EQ(stars[0]->m_kind, 0) << "kind -1 reads 0";
    // The animation is 17 plus the kind, so kinds 0 to 2 use 17 to 19, the last three of the
    // sprite's twenty.
    EXPECT_EQ(stars[0]->m_curAnim, 17);
    EXPECT_EQ(stars[2]->m_curAnim, 19);
    // Stars made one after another start 40 apart. Comparing differences keeps the test free of
    // the phase the first one happens to get.
    EXPECT_FLOAT_EQ(stars[1]->m_animTime - stars[0]->m_animTime, 40.0f);
    EXPECT_FLOAT_EQ(stars[2]->m_animTime - stars[1]->m_animTime, 40.0f);
    for (CSpaceStar* star : stars) {
        // The starting size and rest vary from star to star, so ranges are checked here and not
        // values.
        EXPECT_GE(star->m_shrink, 1.0f);
        EXPECT_LE(star->m_shrink, 10.0f);
        EXPECT_LT(star->m_holdTime, 800.0f);
    }
    // A kind the sprite has no animation for, or another negative one, is refused.
    EXPECT_EQ(scenery<CSpaceStar>(3), nullptr);
    EXPECT_EQ(scenery<CSpaceStar>(-2), nullptr);
}

TEST_F(SpaceSceneryTest, AStarShrinksToATenthAndGrowsBackToRestAtFullSize)
{
    rocket();
    CSpaceStar* star = scenery<CSpaceStar>();
    // The shrink divides the size, so a growing star's value falls. It changes by 0.004 per ms, or
    // 0.132 in 33 ms: 9.99 becomes 9.858. From 9.9 it would reach 10.032, so it stops at 10 and
    // turns; from 1.1 it would reach 0.968, so it stops at 1 and rests for 800 ms. While a rest
    // runs the size stands still, even in the frame that ends it.
    const struct
    {
        float shrink;
        bool growing;
        float hold;
        float shrinkAfter;
        bool growingAfter;
        float holdAfter;
    } cases[] = {
        {9.99f, true, 0.0f, 9.858f, true, 0.0f},   {9.9f, false, 0.0f, 10.0f, true, 0.0f},
        {1.1f, true, 0.0f, 1.0f, false, 800.0f},   {5.0f, false, 20.0f, 5.0f, false, 0.0f},
        {5.0f, true, 100.0f, 5.0f, true, 67.0f},   {5.0f, false, 0.0f, 5.132f, false, 0.0f},
    };
    for (const auto& c : cases) {
        star->m_shrink = c.shrink;
        star->m_bGrowing = c.growing;
        star->m_holdTime = c.hold;
        star->Twinkle(33.0f);
        EXPECT_NEAR(star->m_shrink, c.shrinkAfter, 1e-4f) << c.shrink << " " << c.growing;
        EXPECT_EQ(star->m_bGrowing, c.growingAfter) << c.shrink;
        EXPECT_FLOAT_EQ(star->m_holdTime, c.holdAfter) << c.shrink;
    }
}

TEST_F(SpaceSceneryTest, AStarPastTheLowerRightComesBackOneScreenUpAndLeft)
{
    CFlyWorm* hero = rocket();
    hero->m_speed = -8000.0f;
    step(33);
    CSpaceStar* star = scenery<CSpaceStar>(0, 639, 300);
    // x passes the half width of 640, but y is about 300.65 and short of 360, so the star goes on.
    star->Update();
    EXPECT_NEAR(star->m_viewPos[0][0], 640.12356f, 1e-3f) << "only past both halves";
    star->m_viewPos[0][1] = 360.0f;
    star->Update();
    // The star moves by a whole screen, 1280 by 720, and keeps its overshoot, unlike a cloud:
    // 641.247 becomes -638.753.
    EXPECT_NEAR(star->m_viewPos[0][0], 641.24712f - 1280.0f, 1e-3f);
    EXPECT_NEAR(star->m_viewPos[0][1], 360.64869f - 720.0f, 1e-3f);
}

} // namespace
} // namespace test
