// The race's track model: where a record lies on the track, and where a
// track point lands in a view.

#include "SpaceTestSupport.h"

#include "ai/space/track/SpaceTrack.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Checks the pure geometry of the track without a level or actors. Project turns an angle and a
// depth into a view point and a scale, with depth 500 as the plane where the scale is 1 and the
// tube's radius is 320. RecordAngle and RecordDepth turn a record's position into track values.
TEST(SpaceTrack, APointOnTheHeroPlaneLandsOnTheTubeAtScaleOne)
{
    for (float angle : {0.0f, 0.7f, HALF_PI, 2.5f, PI}) {
        SpacePoint point;
        ASSERT_TRUE(SpaceTrack::Project(angle, 500.0f, point));
        EXPECT_NEAR(point.x, 320.0f * std::cos(angle), 0.01f) << angle;
        EXPECT_NEAR(point.y, 320.0f * std::sin(angle), 0.01f) << angle;
        EXPECT_FLOAT_EQ(point.scale, 1.0f) << angle;
    }
}

TEST(SpaceTrack, FartherPointsShrinkTowardTheVanishingPointAndTooNearOnesAreHidden)
{
    SpacePoint near;
    SpacePoint far;
    ASSERT_TRUE(SpaceTrack::Project(HALF_PI, 1000.0f, near));
    ASSERT_TRUE(SpaceTrack::Project(HALF_PI, 20000.0f, far));
    EXPECT_LT(far.scale, near.scale);
    EXPECT_LT(far.y, near.y);
    // Far away every angle meets above the view's centre.
    SpacePoint farLeft;
    // Angle pi lies far to the left at the hero plane, yet at this depth it has closed in on the
    // vanishing point.
    ASSERT_TRUE(SpaceTrack::Project(PI, 1.0e7f, farLeft));
    EXPECT_NEAR(farLeft.x, 34.7f, 0.5f);
    EXPECT_NEAR(farLeft.y, -129.4f, 0.5f);

    SpacePoint edge;
    // Depth 125 is the nearest that still shows; the limit itself is included.
    EXPECT_TRUE(SpaceTrack::Project(HALF_PI, 125.0f, edge));
    EXPECT_GT(edge.scale, 1.0f);
    SpacePoint hidden;
    // Marker values reveal a write: a hidden point gets scale 0 but keeps its old x and y.
    hidden.x = 11.0f;
    hidden.y = 22.0f;
    hidden.scale = 0.5f;
    EXPECT_FALSE(SpaceTrack::Project(HALF_PI, 124.9f, hidden));
    EXPECT_EQ(hidden.scale, 0.0f);
    EXPECT_EQ(hidden.x, 11.0f);
    EXPECT_EQ(hidden.y, 22.0f);
}

TEST(SpaceTrack, RecordsMapOntoAnglesClampedToTheLowerHalfAndDistancesFortyTimesPosY)
{
    // The angle is pi/2 at x0 and changes by pi/2 over 640 units, falling to the right: 320 to the
    // right gives pi/4. Beyond 640 on either side it stays at 0 or pi.
    const struct
    {
        short posX;
        float angle;
    } cases[] = {{640 + 640, 0.0f}, {640 + 1280, 0.0f}, {640, HALF_PI}, {640 - 640, PI}, {640 - 2000, PI},
                 {640 + 320, HALF_PI / 2.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(SpaceTrack::RecordAngle(c.posX, 640.0f), c.angle, 1e-5f) << c.posX;
    // A negative POSX is read signed.
    EXPECT_NEAR(SpaceTrack::RecordAngle(-640, 0.0f), PI, 1e-5f);
    EXPECT_EQ(SpaceTrack::RecordDepth(-1000), -4000.0f);
    EXPECT_EQ(SpaceTrack::RecordDepth(250), 1000.0f);
}

} // namespace
} // namespace test
