/*
 * Checks the camera's fixed-point arithmetic without opening a GL context: the view set by Init,
 * projection to and from the screen, the angles that turn it to a target, and the side planes.
 * Lengths are 16.16 numbers, so 65536 is one unit, while FX_MUL counts 4096 as one. The dirty flag
 * runs through the cases: Init leaves it raised, computing the matrix or projecting a point lowers
 * it, and a look-at that takes effect raises it again.
 */
#include "client/graphics/CLumoraGL3DCamera.h"
#include "client/math/GLTFixed.h"

#include <gtest/gtest.h>

namespace {

CLumoraGL3DCamera initialised()
{
    CLumoraGL3DCamera camera;
    camera.Init(nullptr, false);
    return camera;
}

} // namespace

TEST(Camera, InitSetsTheClientsView)
{
    CLumoraGL3DCamera camera;
    EXPECT_EQ(camera.GetFov(), 5 * 65536);
    camera.Init(nullptr, false);
    // In 16.16 these are 21 degrees, a near plane at 1.5 and a far plane at 129. The focal length
    // is 418.6 units, or 160 / 0.38222, the tangent of the scaled angle 238.
    EXPECT_EQ(camera.GetFov(), 1376256);
    EXPECT_EQ(camera.GetNearPlane(), 98304);
    EXPECT_EQ(camera.GetFarPlane(), 8454144);
    EXPECT_TRUE(camera.IsDirty());
    EXPECT_EQ(camera.GetFoVAtScale(), 238);
    EXPECT_EQ(camera.GetFocalLength(), 27434258);
}

TEST(Camera, ProjectsOnlyPointsBeforeTheEye)
{
    CLumoraGL3DCamera camera = initialised();
    const std::int32_t focal = camera.GetFocalLength();

    struct Case
    {
        GLTvec3D world;
        GLTvec3D screen;
    };
    // The y axis flips on the way to the screen: 1 unit up at distance 2 becomes -focal / 2.
    // Points that are not projected keep their x and y, and only z = 0 tells them apart.
    const Case cases[] = {
        // Exactly one unit ahead is not projected: its z comes back 0.
        {{65536, 2 * 65536, -65536}, {65536, 2 * 65536, 0}},
        {{65536, 0, 0}, {65536, 0, 0}},
        {{0, 0, 5 * 65536}, {0, 0, 0}},
        // Two units ahead: x and y scaled by focal / z.
        {{2 * 65536, 65536, -2 * 65536}, {focal, -focal / 2, -2 * 65536}},
    };
    for (const Case& c : cases) {
        GLTvec3D screen;
        camera.GetScreenPosition(c.world, screen);
        EXPECT_NEAR(screen.x, c.screen.x, 2) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(screen.y, c.screen.y, 2);
        EXPECT_EQ(screen.z, c.screen.z);
    }
    EXPECT_FALSE(camera.IsDirty());
}

TEST(Camera, AlignmentFacesAlongZ)
{
    const GLTvec3D origin(0, 0, 0);
    EXPECT_EQ(CLumoraGL3DCamera::GetAlignmentRotation(origin, {0, 0, 65536}), GLT_DEGREES_180);
    EXPECT_EQ(CLumoraGL3DCamera::GetAlignmentRotation(origin, {0, 0, -65536}), 0);
    EXPECT_EQ(CLumoraGL3DCamera::GetAlignmentRotation(origin, {0, 65536, 0}), 0);
    // Straight along -x: minus the arcsine of -1.
    EXPECT_EQ(CLumoraGL3DCamera::GetAlignmentRotation(origin, {-65536, 0, 0}), 5898240);
    EXPECT_EQ(CLumoraGL3DCamera::ASin(65536), 5898240);
    EXPECT_EQ(CLumoraGL3DCamera::ASin(-65536), -5898240);
    EXPECT_EQ(CLumoraGL3DCamera::ASin(0), 0);
}

TEST(Camera, LookAtTurnsTowardsTheTargetUnlessAboveIt)
{
    CLumoraGL3DCamera camera = initialised();
    camera.ComputeMatrix();
    // The target shares the eye's x and z, so there is no heading to turn to and the camera stays
    // as it was, not even dirty.
    camera.SetLookAt({0, 0, 0}, {0, 5 * 65536, 0});
    EXPECT_FALSE(camera.IsDirty());
    EXPECT_EQ(camera.GetRotation().z, 0);

    camera.SetLookAt({65536, 0, 0}, {65536, 0, 4 * 65536});
    EXPECT_TRUE(camera.IsDirty());
    EXPECT_EQ(camera.GetPosition().x, 65536);
    EXPECT_EQ(camera.GetRotation().y, GLT_DEGREES_180);
    EXPECT_EQ(camera.GetRotation().x, 0);
    EXPECT_EQ(camera.GetRotation().z, 5898240);
}

TEST(Camera, ScreenPointsMapBackBeforeTheEye)
{
    CLumoraGL3DCamera camera = initialised();
    GLTvec3D world;
    EXPECT_EQ(camera.ScreenPositionToWorld({0, 0, 0}, world), 1);
    EXPECT_EQ(world.x, 0);
    EXPECT_EQ(world.y, 0);
    EXPECT_EQ(world.z, -camera.GetFocalLength());

    GLTvec3D direction;
    camera.GetDirectionFromRot(direction);
    EXPECT_EQ(direction.z, -65536);

    camera.ComputeFrustrumBTLR(0, 65536, 0, 0);
    // The top and bottom planes lean 45 degrees for a half-height of 1.
    EXPECT_NEAR(camera.GetSidePlane(0).y, -46341, 2);
    // 46341 is 65536 / sqrt(2), one component of a unit normal at 45 degrees.
    EXPECT_NEAR(camera.GetSidePlane(1).z, 46341, 2);
}

TEST(Camera, FloatProductTruncatesTowardZero)
{
    EXPECT_EQ(CLumoraGL3DCamera::FX_MUL(2 * 4096, 3 * 4096), 6 * 4096);
    EXPECT_EQ(CLumoraGL3DCamera::FX_MUL(-4096, 2048 + 1), -2049);
    // The true product is far beyond 32 bits, so the result has to stop at INT32_MAX instead of
    // wrapping.
    EXPECT_EQ(CLumoraGL3DCamera::FX_MUL(INT32_MAX, INT32_MAX), INT32_MAX);
}
