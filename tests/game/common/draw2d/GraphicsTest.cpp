/*
 * Drives Graphics against a driver that only records, and checks what comes out at three places:
 * the driver's list of calls, the vertices waiting in the batch layer, and the public fields of
 * Graphics itself. Most tests run the same course: make Graphics, open a UI or world pass, submit
 * quads or primitives, read the results, close the pass. Opening a pass resets the material mode,
 * direct drawing and the bound layer, so a test that wants other values sets them after the pass
 * has begun. Calls keeps growing until a test clears it, which is why many tests clear it just
 * before the step they measure.
 */
#include "common/draw2d/RenderFX.h"
#include "scene/cameras/ICameraSceneNode.h"

#include "GraphicsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using vuz::s32;
using vuz::u16;
using vuz::u32;
using vuz::core::matrix4;
using vuz::core::rect;
using vuz::core::vector3df;
using vuz::video::S3DVertex;
using vuz::video::SColor;
using vuz::video::SMaterial;
using test::GraphicsRecordingTest;
using test::Quad;

namespace {

// The float nearest to a right angle lies slightly above it, so its cosine comes out as this tiny
// negative number and not as 0.
const float QUARTER_TURN_COSINE = -4.371139e-08f;
// Half the design height over the tangent of half the field of view the constructor sets: 360 /
// tan(0.4712389 / 2) = 1499.5.
const float FIRST_FOCAL_LENGTH = 1499.5079f;
// The same formula once a pass has set the field of view to 360, which counts as radians: 360 /
// tan(180 rad) = 268.9.
const float PASS_FOCAL_LENGTH = 268.91959f;
// Two triangles over corners that run round the quad (top-left, top-right, bottom-right,
// bottom-left); they share the diagonal from corner 1 to corner 3.
const u16 QUAD_ORDER[6] = {0, 1, 3, 3, 1, 2};
// For corners stored row by row (top-left, top-right, bottom-left, bottom-right), so the shared
// diagonal runs from 0 to 3. The two orders can't be exchanged, because corners 2 and 3 swap
// places between the layouts.
const std::vector<u16> RECT_ORDER = {0, 3, 2, 0, 1, 3};

// The default tolerance suits coordinates of a few hundred. Near the first focal length of about
// 1500, neighbouring floats are already 0.00012 apart, so there the Z check passes only on an
// exact match.
void expectVector(const vector3df& actual, const vector3df& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// The last matrix the driver was given for a state.
const test::DriverCall* lastTransform(const test::TurnableRecordingDriver* driver,
                                     vuz::video::E_TRANSFORMATION_STATE state)
{
    // Points into the driver's Calls, so it must not be used after Calls is cleared or has grown.
    // It stays null when the state was never set.
    const test::DriverCall* found = nullptr;
    // Runs to the end without stopping at a match, because a pass sets the view twice and the
    // later matrix is the one in force.
    for (const test::DriverCall& call : driver->Calls)
        if (call.what == "transform" && call.state == state)
            found = &call;
    return found;
}

// Takes the point by value, transforms that copy with the view last given to the driver and
// returns it.
vector3df throughView(const test::TurnableRecordingDriver* driver, vector3df p)
{
    const test::DriverCall* view = lastTransform(driver, vuz::video::ETS_VIEW);
    if (!view) {
        // ASSERT macros can only be used in functions returning void, so the failure is recorded
        // here and the point goes back unchanged.
        ADD_FAILURE() << "no view transform";
        return p;
    }
    view->matrix.transformVect(p);
    return p;
}

} // namespace

// Construction and the camera

TEST_F(GraphicsRecordingTest, ConstructionMakesTheTwoDCameraAndSwitchesMipmapsOff)
{
    // Switched on first, so that finding it off at the end proves the constructor did it.
    Driver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, true);
    // With no active camera the constructor has to make one; the next test covers the other
    // branch.
    ASSERT_EQ(Manager->getActiveCamera(), nullptr);
    Graphics* graphics = makeGraphics();

    vuz::scene::ICameraSceneNode* camera = Manager->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getID(), 255);
    EXPECT_EQ(camera->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(camera->getPosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0.0f, 0.0f, 100.0f));
    // 0.4712389 radians are 27 degrees.
    EXPECT_EQ(camera->getFOV(), 0.4712389f);
    EXPECT_FALSE(Driver->getOption(vuz::video::OPTION_TEXTURE_MIPMAPS));

    EXPECT_EQ(graphics->mVuzDevice, Device);
    EXPECT_EQ(graphics->mVideoDriver, Driver);
    EXPECT_EQ(graphics->mScreenRect, rect<s32>(0, 0, 1280, 720));
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->mMaterialMode, 1);
    EXPECT_TRUE(graphics->mDirectDraw);
    EXPECT_FALSE(graphics->mCacheEnabled);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
    EXPECT_EQ(graphics->mMaterial, SMaterial());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(graphics->mQuadIndices[i], QUAD_ORDER[i]) << i;
    EXPECT_EQ(graphics->mWorldScale, 1.0f);
    // Zoom 48 belongs to world scale 1: the scale is the zoom level divided by 48.
    EXPECT_EQ(graphics->mZoom, 48.0f);
    EXPECT_EQ(graphics->mSavedWorldScale, 1.0f);
    EXPECT_EQ(graphics->mSavedZoom, 48.0f);
    EXPECT_EQ(GetVuzDevice(), Device);
}

// The constructor reuses whatever camera is active. It keeps the camera's identity (ID 3) but
// overwrites position, target and field of view, so all three start here with values it would not
// choose.
TEST_F(GraphicsRecordingTest, AnActiveCameraIsPointedAgainInsteadOfReplaced)
{
    vuz::scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, vector3df(5, 6, 7), vector3df(1, 1, 1), 3);
    camera->setFOV(1.0f);
    makeGraphics();
    EXPECT_EQ(Manager->getActiveCamera(), camera);
    EXPECT_EQ(camera->getID(), 3);
    EXPECT_EQ(camera->getPosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(camera->getFOV(), 0.4712389f);
    EXPECT_EQ(Manager->getSceneNodeFromId(255), nullptr) << "no second camera";
}

// The field of view a pass sets outlives the pass, so the focal length differs between the first
// pass and later ones. Code that needs the value in force must read mFocalLength after the pass
// has started.
TEST_F(GraphicsRecordingTest, FocalLengthFollowsTheCamerasFieldOfView)
{
    Graphics* graphics = makeGraphics();
    EXPECT_FLOAT_EQ(graphics->GetFocalLength(nullptr), FIRST_FOCAL_LENGTH);
    EXPECT_FLOAT_EQ(graphics->mFocalLength, FIRST_FOCAL_LENGTH);

    // The focal length is measured before the field of view becomes 360, so the first pass still
    // works with 1499.5 and moves the view that far along Z.
    graphics->Start2DRender(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(graphics->mFocalLength, FIRST_FOCAL_LENGTH) << "measured before the pass widens the FOV";
    EXPECT_FLOAT_EQ(throughView(Driver, vector3df(0, 0, 0)).Z, FIRST_FOCAL_LENGTH);
    graphics->End2DRender();

    // End2DRender has not put the old field of view back: measuring now gives 268.9, and the
    // second pass uses it.
    EXPECT_FLOAT_EQ(graphics->GetFocalLength(Manager), PASS_FOCAL_LENGTH);
    graphics->Start2DRender(0.0f, 0.0f);
    // The point's own depth of 2 is added to the focal length, as the world scale is 1.
    EXPECT_FLOAT_EQ(throughView(Driver, vector3df(0, 0, 2)).Z, PASS_FOCAL_LENGTH + 2.0f);
    graphics->End2DRender();
}

// A pass without a camera returns before it touches any state. The odd values set first (mode 2,
// direct drawing off, focal length 7) would be overwritten if the set-up ran even partly.
TEST_F(GraphicsRecordingTest, WithoutACameraNothingIsSetUpAndTheFocalLengthIsZero)
{
    Graphics* graphics = makeGraphics();
    Manager->setActiveCamera(nullptr);
    graphics->mMaterialMode = 2;
    graphics->mDirectDraw = false;
    graphics->mFocalLength = 7.0f;
    Driver->Calls.clear();

    graphics->Start2DRender(100.0f, -50.0f);
    EXPECT_EQ(graphics->mCamera, nullptr);
    EXPECT_EQ(graphics->mMaterialMode, 2);
    EXPECT_FALSE(graphics->mDirectDraw);
    EXPECT_FALSE(graphics->mCacheEnabled);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
    EXPECT_EQ(graphics->mViewRect, rect<s32>(0, 0, 0, 0));
    EXPECT_TRUE(Driver->Calls.empty());
    // GetFocalLength returns 0 here but leaves the stored length at 7, so the return value and
    // mFocalLength can differ.
    EXPECT_EQ(graphics->GetFocalLength(nullptr), 0.0f);
    EXPECT_EQ(graphics->mFocalLength, 7.0f);
}

// Graphics takes the camera in its first pass and keeps the pointer. Adding another camera makes
// that one active, yet the second pass still works with the first.
TEST_F(GraphicsRecordingTest, TheCameraIsKeptOnceFetched)
{
    Graphics* graphics = makeGraphics();
    vuz::scene::ICameraSceneNode* first = Manager->getActiveCamera();
    graphics->Start2DRender(0.0f, 0.0f);
    graphics->End2DRender();
    Manager->addCameraSceneNode(nullptr, vector3df(), vector3df(0, 0, 100), 9);
    graphics->Start2DRender(0.0f, 0.0f);
    graphics->End2DRender();
    EXPECT_EQ(graphics->mCamera, first);
}

// Pass set-up

TEST_F(GraphicsRecordingTest, APassMakesTheCameraOrthogonalAndThenSetsItsOwnView)
{
    Graphics* graphics = makeGraphics();
    vuz::scene::ICameraSceneNode* camera = Manager->getActiveCamera();
    // Moved away from the origin, so that finding it back there shows the pass itself resets the
    // position and not only the constructor.
    camera->setPosition(vector3df(4, 5, 6));
    Driver->Calls.clear();
    graphics->Start2DRender(0.0f, 0.0f);

    EXPECT_TRUE(camera->isOrthogonal());
    EXPECT_EQ(camera->getFOV(), 360.0f);
    EXPECT_EQ(camera->getPosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0.0f, 0.0f, 100.0f));
    const test::DriverCall* projection = lastTransform(Driver, vuz::video::ETS_PROJECTION);
    ASSERT_NE(projection, nullptr) << "the camera handed its projection to the driver";
    EXPECT_EQ(projection->matrix, camera->getProjectionMatrix());

    // The camera's view comes first and is replaced; the world is the identity.
    std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
    // At least four: the projection and view the camera hands over, then the view and world matrix
    // the pass sets itself. The last two are therefore picked by counting from the end.
    ASSERT_GE(transforms.size(), 4u);
    const test::DriverCall& view = transforms[transforms.size() - 2];
    const test::DriverCall& world = transforms.back();
    EXPECT_EQ(view.state, vuz::video::ETS_VIEW);
    EXPECT_FALSE(view.matrix.getDefinitelyIdentityMatrix());
    EXPECT_EQ(world.state, vuz::video::ETS_WORLD);
    // Asked first: a matrix found to be the identity remembers it.
    EXPECT_FALSE(world.matrix.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(world.matrix.isIdentity());
    graphics->End2DRender();
}

// One screen orientation with the displacement it should give. The offset in world axes, y up, is
// (10, -20): a quarter turn makes it (y, -x) = (-20, -10) for EOO_90 and (-y, x) = (20, 10) for
// EOO_MINUS_90, and the half turn negates both.
struct OrientationCase
{
    vuz::video::E_ORTHO_ORIENTATION orientation;
    // Where a point 10 right of and 20 below the camera point ends up.
    vector3df offset;
};

// The camera point must land on x = y = 0 in every orientation, and a second point shows which way
// the picture turned around it.
TEST_F(GraphicsRecordingTest, TheViewCentresTheCameraPointAndTurnsWithTheScreen)
{
    const OrientationCase cases[] = {
        {vuz::video::EOO_0, {10, -20, 0}},
        {vuz::video::EOO_MINUS_90, {20, 10, 0}},
        {vuz::video::EOO_180, {-10, 20, 0}},
        {vuz::video::EOO_90, {-20, -10, 0}},
    };
    Graphics* graphics = makeGraphics();
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        // Set before the pass opens, since the view matrix is built when it starts.
        Driver->Orientation = c.orientation;
        // The level passes its camera's x and negated y: the camera is at (1000, 500).
        graphics->Start2DRender(1000.0f, -500.0f);
        // Read anew for every case: the first pass uses 1499.5 and the following ones 268.9.
        const float f = graphics->mFocalLength;
        // Vertices reach the view with their y negated.
        expectVector(throughView(Driver, vector3df(1000, -500, 5)), vector3df(0, 0, 5 + f));
        expectVector(throughView(Driver, vector3df(1010, -520, 5)), c.offset + vector3df(0, 0, 5 + f));
        graphics->End2DRender();
    }
}

// Compares the matrix elements exactly. Elements 0 and 5 hold the cosine, 1 and 4 the sine, so a
// view built from neat zeros would fail here although the picture would look the same.
TEST_F(GraphicsRecordingTest, TheQuarterTurnKeepsTheFloatCosineOfARightAngle)
{
    Graphics* graphics = makeGraphics();
    Driver->Orientation = vuz::video::EOO_90;
    graphics->Start2DRender(0.0f, 0.0f);
    // A reference into the recorded call, good only while Calls stays unchanged, so the checks
    // come before the pass is closed.
    const matrix4& view = lastTransform(Driver, vuz::video::ETS_VIEW)->matrix;
    EXPECT_EQ(view[0], QUARTER_TURN_COSINE);
    EXPECT_EQ(view[5], QUARTER_TURN_COSINE);
    EXPECT_EQ(view[1], -1.0f);
    EXPECT_EQ(view[4], 1.0f);
    graphics->End2DRender();
}

// The camera offset is scaled first and cut to whole pixels afterwards, while the points
// themselves keep their fractions.
TEST_F(GraphicsRecordingTest, TheWorldScaleScalesAboutWholePixelCameraOffsets)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.6666667f;
    graphics->Start2DRender(100.7f, -50.2f);
    const float f = graphics->mFocalLength;
    // -(100.7 x 2/3) = -67.13 and 50.2 x 2/3 = 33.47 are cut to whole pixels.
    expectVector(throughView(Driver, vector3df(0, 0, 0)), vector3df(-67, 33, f));
    // (3, -6, 3) times 2/3 is (2, -4, 2); added to the cut offset (-67, 33, f) it gives (-65, 29,
    // 2 + f).
    expectVector(throughView(Driver, vector3df(3, -6, 3)), vector3df(-65, 29, 2 + f));
    graphics->End2DRender();
}

TEST_F(GraphicsRecordingTest, OnlyTheTexelShiftDriverMovesTheViewByHalfATexel)
{
    for (vuz::video::E_DRIVER_TYPE type : {vuz::video::EDT_DIRECT3D9, vuz::video::EDT_OPENGLES1_DRIVER}) {
        SCOPED_TRACE(testing::Message() << "driver type " << type);
        Driver->Type = type;
        // A new Graphics for each type, so that the type is in place from construction on. The old
        // one is deleted at the end of the round, because makeGraphics overwrites the pointer in
        // Root without freeing it.
        Graphics* graphics = makeGraphics();
        graphics->Start2DRender(0.0f, 0.0f);
        const float shift = type == vuz::video::EDT_DIRECT3D9 ? 0.5f : 0.0f;
        expectVector(throughView(Driver, vector3df(0, 0, 0)), vector3df(shift, shift, graphics->mFocalLength));
        graphics->End2DRender();
        SAFE_DELETE(Root::GetSingleton()->m_graphics);
    }
    // The two globals hold 0.5 even though the last driver type did not shift: they give the size
    // of the shift and don't tell whether it applies.
    EXPECT_EQ(texel_to_pixel_x, 0.5f);
    EXPECT_EQ(texel_to_pixel_y, 0.5f);
}

// x and y are the arguments of Start2DRender, so y is the negated camera y, while the expected
// rectangle has y running down. A UI case doesn't use x and y.
struct ViewRectCase
{
    const char* name;
    bool ui;
    float worldScale;
    float x, y;
    rect<s32> expected;
};

// Each side gets one pixel more, plus the extra length that the scale uncovers on the other axis.
// At 2/3 the screen shows 1920 x 1080, an extra 640 across and 360 down: left and right grow by
// 360 (-361 to 1641), top and bottom by 640 (-641 to 1361).
TEST_F(GraphicsRecordingTest, TheVisibleRectangleGrowsByTheMarginOfTheOtherAxis)
{
    const ViewRectCase cases[] = {
        {"UI pass", true, 0.5f, 0, 0, {-1, -1, 1281, 721}},
        {"world pass at the origin", false, 1.0f, 0, 0, {-1, -1, 1281, 721}},
        {"camera at (1000, 500)", false, 1.0f, 1000, -500, {999, 499, 2281, 1221}},
        {"zoomed out to 2/3", false, 0.6666667f, 0, 0, {-361, -641, 1641, 1361}},
        {"fractions are cut", false, 1.0f, 10.9f, -20.9f, {9, 19, 1291, 741}},
    };
    Graphics* graphics = makeGraphics();
    for (const ViewRectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case. The UI case asks for 0.5 and still expects no margin, because a UI
        // pass works at scale 1.
        graphics->mWorldScale = c.worldScale;
        if (c.ui) {
            graphics->StartUIRender();
            EXPECT_EQ(graphics->mViewRect, c.expected);
            graphics->EndUIRender();
        } else {
            graphics->Start2DRender(c.x, c.y);
            EXPECT_EQ(graphics->mViewRect, c.expected);
            graphics->End2DRender();
        }
    }
}

// A rectangle with y running down, and whether IsRectInScreen should accept it.
struct CullCase
{
    rect<float> r;
    bool inScreen;
};

TEST_F(GraphicsRecordingTest, CullingInAUIPassUsesDesignCoordinatesWithStrictEdges)
{
    const CullCase cases[] = {
        {{0, 0, 1280, 720}, true},    {{-50, 0, 0, 10}, true},      {{-50, 0, -1, 10}, false},
        {{1280, 0, 1300, 10}, true},  {{1281, 0, 1300, 10}, false}, {{0, -50, 10, 0}, true},
        {{0, -50, 10, -1}, false},    {{0, 720, 10, 800}, true},    {{0, 721, 10, 800}, false},
        {{-50, 0, -0.5f, 10}, true},  {{-50, 0, -1.9f, 10}, false},
    };
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    for (const CullCase& c : cases) {
        // The case is const, so a local copy is handed to the call.
        rect<float> r = c.r;
        EXPECT_EQ(graphics->IsRectInScreen(r), c.inScreen)
            << r.UpperLeftCorner.X << ", " << r.UpperLeftCorner.Y << " - " << r.LowerRightCorner.X << ", "
            << r.LowerRightCorner.Y;
    }
    graphics->EndUIRender();
}

// In a world pass the camera point is the middle of the screen, so half the screen plus one pixel
// is the limit on each side: a left edge at 1640 is 640 away and in, one at 1641 is out.
TEST_F(GraphicsRecordingTest, CullingInAWorldPassMeasuresFromTheCamera)
{
    // Camera at (1000, 500): within 641 of its x and 361 of its y.
    const CullCase atCamera[] = {
        {{1640, 490, 1700, 510}, true}, {{1641, 490, 1700, 510}, false},
        {{300, 490, 360, 510}, true},   {{300, 490, 359, 510}, false},
        {{990, 860, 1010, 900}, true},  {{990, 861, 1010, 900}, false},
        {{990, 100, 1010, 140}, true},  {{990, 100, 1010, 139}, false},
    };
    Graphics* graphics = makeGraphics();
    graphics->Start2DRender(1000.0f, -500.0f);
    for (const CullCase& c : atCamera) {
        rect<float> r = c.r;
        EXPECT_EQ(graphics->IsRectInScreen(r), c.inScreen) << r.UpperLeftCorner.X << ", " << r.UpperLeftCorner.Y;
    }
    graphics->End2DRender();

    // Zoomed out to 2/3 at the origin: 360 further out sideways, 640 up and down.
    const CullCase zoomedOut[] = {
        {{1000, 0, 1100, 10}, true},  {{1001, 0, 1100, 10}, false},
        {{-1100, 0, -1000, 10}, true}, {{-1100, 0, -1001, 10}, false},
        {{0, 1000, 10, 1100}, true},  {{0, 1001, 10, 1100}, false},
        {{0, -1100, 10, -1000}, true}, {{0, -1100, 10, -1001}, false},
    };
    // Both axes now have the same limit of 1001: 640 + 360 + 1 sideways and 360 + 640 + 1 up and
    // down.
    graphics->mWorldScale = 0.6666667f;
    graphics->Start2DRender(0.0f, 0.0f);
    for (const CullCase& c : zoomedOut) {
        rect<float> r = c.r;
        EXPECT_EQ(graphics->IsRectInScreen(r), c.inScreen) << r.UpperLeftCorner.X << ", " << r.UpperLeftCorner.Y;
    }
    graphics->End2DRender();
}

// Both rectangles reach beyond what a 32-bit integer holds (2147483647). The comparison has to
// keep their order all the same: the one that surrounds the screen stays visible, the one that
// starts at 3e9 stays out.
TEST_F(GraphicsRecordingTest, HugeRectanglesAreCulledWithoutWrappingAround)
{
    Graphics* graphics = makeGraphics();
    graphics->Start2DRender(0.0f, 0.0f);
    rect<float> covering(-1e30f, -1e30f, 1e30f, 1e30f);
    EXPECT_TRUE(graphics->IsRectInScreen(covering));
    rect<float> farRight(3e9f, 0.0f, 4e9f, 10.0f);
    EXPECT_FALSE(graphics->IsRectInScreen(farRight));
    graphics->End2DRender();
}

TEST_F(GraphicsRecordingTest, APassBindsTheApplicationsLayerAtTheOrigin)
{
    Graphics* graphics = makeGraphics();
    // Only the scene holds the layer so far: addBatchLayer dropped its own reference and
    // constructing Graphics takes none.
    EXPECT_EQ(Layer->getReferenceCount(), 1);
    // Three values that the start of a world pass must put back to 1, true and false.
    graphics->mMaterialMode = 5;
    graphics->mDirectDraw = false;
    graphics->mUIMode = true;
    graphics->Start2DRender(3.0f, 4.0f);
    EXPECT_EQ(graphics->mCacheNode, Layer);
    EXPECT_TRUE(graphics->mCacheEnabled);
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->mMaterialMode, 1);
    EXPECT_TRUE(graphics->mDirectDraw);
    // addBatchLayer places the node at z = 330, so the pass has moved it. The absolute position
    // must follow at once, as it is checked without a scene update in between.
    EXPECT_EQ(Layer->getPosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Layer->getAbsolutePosition(), vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Layer->getReferenceCount(), 2) << "held while Graphics lives";
    graphics->End2DRender();

    // Even out of the scene the layer stays valid for Graphics.
    Layer->remove();
    // The scene's reference is gone and the one Graphics took in the first pass remains. A search
    // by name in the scene would find nothing now, so the next pass must bind the layer from the
    // kept pointer.
    EXPECT_EQ(Layer->getReferenceCount(), 1);
    graphics->StartUIRender();
    EXPECT_EQ(graphics->mCacheNode, Layer);
    graphics->EndUIRender();
}

// StartUIRender saves the world's scale and zoom and works with 1 and 48; EndUIRender writes the
// saved pair back. Changes to mWorldScale or mZoom inside a UI pass are therefore lost when it
// ends.
TEST_F(GraphicsRecordingTest, UIPassUsesWorldScaleOneAndRestoresTheWorldsAfterwards)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.75f;
    graphics->mZoom = 36.0f;
    EXPECT_EQ(graphics->GetWorldScale(), 0.75f);

    // The free functions reach Graphics through Root, where makeGraphics has put it.
    GFX_StartUIRender();
    EXPECT_TRUE(graphics->mUIMode);
    EXPECT_EQ(graphics->GetWorldScale(), 1.0f);
    EXPECT_EQ(graphics->mWorldScale, 1.0f);
    EXPECT_EQ(graphics->mZoom, 48.0f);
    EXPECT_EQ(graphics->mSavedWorldScale, 0.75f);
    EXPECT_EQ(graphics->mSavedZoom, 36.0f);
    // A UI pass is the world pass at the origin with scale 1.
    expectVector(throughView(Driver, vector3df(0, 0, 0)), vector3df(0, 0, graphics->mFocalLength));
    expectVector(throughView(Driver, vector3df(10, 10, 0)), vector3df(10, 10, graphics->mFocalLength));

    GFX_EndUIRender();
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->mWorldScale, 0.75f);
    EXPECT_EQ(graphics->mZoom, 36.0f);
}

// GetWorldScale goes by the UI flag and not by the kind of pass. Setting the flag by hand makes it
// answer 1, while mWorldScale keeps 0.75 and shows again once the flag is cleared.
TEST_F(GraphicsRecordingTest, TheLevelsPadModeReadsScaleOneInAWorldPass)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.75f;
    graphics->Start2DRender(0.0f, 0.0f);
    graphics->mUIMode = true;
    EXPECT_EQ(graphics->GetWorldScale(), 1.0f);
    graphics->mUIMode = false;
    EXPECT_EQ(graphics->GetWorldScale(), 0.75f);
    graphics->End2DRender();
}

// Only EndUIRender restores the saved scale. End2DRender clears the UI flag and leaves scale 1 and
// zoom 48 behind, so a UI pass closed with the wrong bracket loses the world's zoom.
TEST_F(GraphicsRecordingTest, ClosingAUIPassAsAWorldPassKeepsScaleOne)
{
    Graphics* graphics = makeGraphics();
    graphics->mWorldScale = 0.75f;
    graphics->StartUIRender();
    graphics->End2DRender();
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_EQ(graphics->GetWorldScale(), 1.0f);
    EXPECT_EQ(graphics->mZoom, 48.0f);
}

TEST_F(GraphicsRecordingTest, EndingAPassFlushesABatchingLayerAndUnbindsIt)
{
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    Quad quad(100, 100, 200, 150);
    // With a layer bound and the cache enabled, the quad goes into the layer's batch and no draw
    // call is made yet.
    graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
    EXPECT_TRUE(Driver->callsOf("list").empty()) << "batched until the pass ends";
    ASSERT_EQ(Layer->getMaterialCount(), 1u);
    EXPECT_EQ(Layer->GetBatchVertices(0).size(), 4u);

    graphics->EndUIRender();
    std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].vertices.size(), 4u);
    // The flush empties the batch but keeps its slot, so index 0 can still be read.
    EXPECT_EQ(Layer->GetBatchVertices(0).size(), 0u);
    EXPECT_FALSE(graphics->mUIMode);
    EXPECT_FALSE(graphics->mCacheEnabled);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
}

TEST_F(GraphicsRecordingTest, ABakingLayerKeepsItsQuadsWhenThePassEnds)
{
    Graphics* graphics = makeGraphics();
    // addBatchLayer gives every layer the application's name, so this one is renamed to keep a
    // lookup by name from finding it. Its cache mode then decides that the end of a pass does not
    // flush it.
    BCTextSceneNode* background = test::addBatchLayer(Manager);
    background->setName("background");
    background->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_KEEP);

    // The level bakes its background inside a UI pass by redirecting the quads.
    graphics->StartUIRender();
    // Must come after StartUIRender, which binds the application's own layer and would undo the
    // redirection.
    graphics->mCacheEnabled = true;
    graphics->mCacheNode = background;
    Quad quad(0, 0, 64, 64);
    graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
    graphics->EndUIRender();

    EXPECT_TRUE(Driver->callsOf("list").empty());
    ASSERT_EQ(background->getMaterialCount(), 1u);
    EXPECT_EQ(background->GetBatchVertices(0).size(), 4u);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
    EXPECT_FALSE(graphics->mCacheEnabled);
}

// The cache counts as enabled even when no layer was found. The null node is what sends the quad
// straight to the driver, so both have to be checked before batching.
TEST_F(GraphicsRecordingTest, WithoutTheLayerQuadsAreDrawnAtOnce)
{
    Graphics* graphics = makeGraphics(false);
    graphics->StartUIRender();
    EXPECT_TRUE(graphics->mCacheEnabled);
    EXPECT_EQ(graphics->mCacheNode, nullptr);
    Quad quad(0, 0, 64, 64);
    graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
    EXPECT_EQ(Driver->callsOf("list").size(), 1u);
    graphics->EndUIRender();
}

// Sprite quads

TEST_F(GraphicsRecordingTest, TheQuadMaterialIsRebuiltForEveryQuad)
{
    test::TestTexture& texture = makeTexture("sprite.png");
    Graphics* graphics = makeGraphics(false);
    graphics->StartUIRender();
    // Sends the quads past any batch, so that only the material is under test.
    graphics->mCacheEnabled = false;
    for (bool depth : {true, false}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        // A foreign type and parameter, written before each quad; neither may survive the call.
        graphics->mMaterial.setMaterialType(vuz::video::EMT_TRANS_ADD);
        graphics->mMaterial.setParam1(9.0f);
        Quad quad(0, 0, 10, 10);
        graphics->RenderQuadPerspective(quad.v, &texture, &g_rfx, depth);
        const SMaterial& m = graphics->mMaterial;
        EXPECT_EQ(m.getMaterialType(), 27);
        EXPECT_EQ(m.getTexture(0), &texture);
        EXPECT_EQ(m.getTexture(1), nullptr);
        EXPECT_EQ(m.getParam1(), 0.003921569f);
        EXPECT_EQ(m.getParam2(), 0.0f);
        EXPECT_EQ(m.getParam4(), 0.0f);
        EXPECT_FALSE(m.getFlag(vuz::video::EMF_LIGHTING));
        // The depth argument switches depth test and depth writing together.
        EXPECT_EQ(m.getFlag(vuz::video::EMF_ZBUFFER), depth);
        EXPECT_EQ(m.getFlag(vuz::video::EMF_ZWRITE_ENABLE), depth);
        EXPECT_FALSE(m.getFlag(vuz::video::EMF_BACK_FACE_CULLING));
    }
    graphics->EndUIRender();
}

TEST_F(GraphicsRecordingTest, AQuadMaterialChangedBetweenQuadsIsRebuiltWhole)
{
    // Whatever was written into the material after the last quad, even with
    // its key worked out again, is gone from the next quad's material, and
    // that quad joins the batch of the first.
    test::TestTexture& texture = makeTexture("sprite.png");
    test::TestTexture& other = makeTexture("other.png");
    // Some changes also refresh the sort key and some leave it stale, so a rebuild that trusted
    // the key to notice a change would fail in one group or the other.
    const std::vector<std::pair<const char*, std::function<void(SMaterial&)>>> changes = {
        {"diffuse", [](SMaterial& m) { m.setDiffuseColor(SColor(0x80102030)); }},
        {"layer matrix", [](SMaterial& m) { m.getTextureMatrix(0).setTranslation({1.0f, 0.0f, 0.0f}); }},
        {"parameter, key refreshed", [](SMaterial& m) { m.setParam2(2.0f), m.refreshSortKey(); }},
        {"second layer", [&other](SMaterial& m) { m.setTexture(1, &other), m.refreshSortKey(); }},
        {"colour-material request", [](SMaterial& m) { m.setFlag(vuz::video::EMF_COLOR_MATERIAL, false); }},
        {"texture removed", [](SMaterial& m) { m.setTexture(0, nullptr), m.refreshSortKey(); }},
    };
    Graphics* graphics = makeGraphics();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        graphics->StartUIRender();
        Quad first(0, 0, 10, 10);
        graphics->RenderQuadPerspective(first.v, &texture, &g_rfx, false);
        // A copy, because the next quad rewrites mMaterial in place.
        const SMaterial before = graphics->mMaterial;
        before.refreshSortKey();
        change.second(graphics->mMaterial);
        Quad second(20, 0, 30, 10);
        graphics->RenderQuadPerspective(second.v, &texture, &g_rfx, false);
        const SMaterial& m = graphics->mMaterial;
        EXPECT_EQ(m.getDiffuseColor(), SColor(0xFFFFFFFF));
        EXPECT_EQ(m.getTextureMatrixPointer(0), nullptr);
        EXPECT_EQ(m.getParam2(), 0.0f);
        EXPECT_EQ(m.getTexture(0), &texture);
        EXPECT_EQ(m.getTexture(1), nullptr);
        EXPECT_TRUE(m.getFlag(vuz::video::EMF_COLOR_MATERIAL)) << "the request a new material makes";
        // The key is refreshed on both materials before they are compared, so that a stale stored
        // key can't decide the result.
        m.refreshSortKey();
        EXPECT_EQ(m.getSortKey(), before.getSortKey());
        ASSERT_EQ(Layer->getMaterialCount(), 1u);
        // Each round starts with an emptied batch, as EndUIRender flushed the previous one: 4 + 4
        // vertices.
        EXPECT_EQ(Layer->GetBatchVertices(0).size(), 8u) << "both quads in one batch";
        graphics->EndUIRender();
    }
}

TEST_F(GraphicsRecordingTest, BatchedQuadsCarryTheMaterialWithoutConstantAlpha)
{
    test::TestTexture& texture = makeTexture("sprite.png");
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    Quad first(0, 0, 10, 10);
    Quad second(20, 0, 30, 10);
    graphics->RenderQuadPerspective(first.v, &texture, &g_rfx, false);
    graphics->RenderQuadPerspective(second.v, &texture, &g_rfx, false);
    ASSERT_EQ(Layer->getMaterialCount(), 1u) << "one batch for quads of one texture";
    // A batched material carries constant alpha 0, while a quad drawn directly is sent with 1.
    EXPECT_EQ(Layer->getMaterial(0).getConstantAlpha(), 0.0f);
    EXPECT_EQ(Layer->getMaterial(0).getTexture(0), &texture);
    const vuz::core::array<u16>& indices = Layer->GetBatchIndices(0);
    // The second quad's vertices start at 4, so its indices are the usual order plus 4.
    const u16 expected[12] = {0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6};
    ASSERT_EQ(indices.size(), 12u);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(indices[i], expected[i]) << i;
    graphics->EndUIRender();
}

TEST_F(GraphicsRecordingTest, MaterialModeTwoOnlySwapsTheTextureAndOtherModesKeepEverything)
{
    test::TestTexture& first = makeTexture("first.png");
    test::TestTexture& second = makeTexture("second.png");
    Graphics* graphics = makeGraphics(false);
    graphics->StartUIRender();
    graphics->mCacheEnabled = false;
    // The level's water quad: its own material, only the texture swapped.
    graphics->mMaterialMode = 2;
    graphics->mMaterial.setMaterialType(vuz::video::EMT_TRANS_ADD);
    graphics->mMaterial.setParam1(9.0f);
    graphics->mMaterial.setTexture(0, &first);
    Quad quad(0, 0, 10, 10);
    graphics->RenderQuadPerspective(quad.v, &second, &g_rfx, true);
    EXPECT_EQ(graphics->mMaterial.getMaterialType(), vuz::video::EMT_TRANS_ADD);
    EXPECT_EQ(graphics->mMaterial.getParam1(), 9.0f);
    EXPECT_EQ(graphics->mMaterial.getTexture(0), &second);

    graphics->mMaterialMode = 3;
    Quad another(0, 0, 10, 10);
    graphics->RenderQuadPerspective(another.v, &first, &g_rfx, true);
    // Mode 3 ignores even the texture handed over: the one from the mode 2 quad stays.
    EXPECT_EQ(graphics->mMaterial.getTexture(0), &second);
    EXPECT_EQ(graphics->mMaterial.getMaterialType(), vuz::video::EMT_TRANS_ADD);
    graphics->EndUIRender();
}

// Positions are converted in the caller's own array. A UI quad moves the origin to the screen
// centre and turns y up, (x - 640, 360 - y), so (100, 50) becomes (-540, 310). A world quad only
// has its y negated; the camera is left to the view matrix.
TEST_F(GraphicsRecordingTest, QuadVerticesBecomeViewSpaceByThePass)
{
    RenderFX fx;
    const float offsets[4] = {0.125f, 0.25f, 0.375f, 0.5f};
    // One value per corner, added to V only.
    fx.SetTexCoordOffset(offsets);
    Graphics* graphics = makeGraphics();

    graphics->StartUIRender();
    // Spoiled on purpose: the call has to write the index order again for each quad.
    for (u16& index : graphics->mQuadIndices)
        index = 9;
    Quad ui(100, 50, 200, 80, 4);
    graphics->RenderQuadPerspective(ui.v, nullptr, &fx, false);
    const vector3df designExpected[4] = {{-540, 310, 4}, {-440, 310, 4}, {-440, 280, 4}, {-540, 280, 4}};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // The caller's array is changed in place; the batch lowers it a little too.
        expectVector(ui.v[i].Pos, designExpected[i] - vector3df(0, 0, 0.01f));
        EXPECT_FLOAT_EQ(ui.v[i].TCoords.Y, vs[i] + offsets[i]) << i;
        expectVector(Layer->GetBatchVertices(0)[i].Pos, ui.v[i].Pos);
        EXPECT_EQ(graphics->mQuadIndices[i], QUAD_ORDER[i]);
    }
    graphics->EndUIRender();

    graphics->Start2DRender(1000.0f, -500.0f);
    Quad world(990, 490, 1010, 510);
    graphics->RenderQuadPerspective(world.v, nullptr, nullptr, false);
    const vector3df worldExpected[4] = {{990, -490, 0}, {1010, -490, 0}, {1010, -510, 0}, {990, -510, 0}};
    for (int i = 0; i < 4; ++i) {
        // Lowered by 0.01 again, so the depth step of the first pass has not carried over into
        // this one.
        expectVector(world.v[i].Pos, worldExpected[i] - vector3df(0, 0, 0.01f));
        EXPECT_EQ(world.v[i].TCoords.Y, vs[i]) << "no effects, no shift";
    }
    graphics->End2DRender();
}

TEST_F(GraphicsRecordingTest, DirectDrawingDrawsTheQuadAtOnceAtFullConstantAlpha)
{
    Graphics* graphics = makeGraphics();
    for (bool depth : {true, false}) {
        SCOPED_TRACE(testing::Message() << "depth " << depth);
        graphics->StartUIRender();
        // Opening the pass switched the cache on, so it is switched off in every round.
        graphics->mCacheEnabled = false;
        Driver->Calls.clear();
        Quad quad(0, 0, 10, 10);
        graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, depth);
        // The checks below take Calls 0, 1 and 2 as material, option and list, which relies on
        // this order.
        EXPECT_EQ(Driver->sequence(), "material option list");
        const test::DriverCall& material = Driver->Calls[0];
        EXPECT_EQ(material.material.getConstantAlpha(), 1.0f);
        EXPECT_EQ(material.material.getMaterialType(), 27);
        EXPECT_EQ(Driver->Calls[1].option, static_cast<u32>(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT));
        EXPECT_EQ(Driver->Calls[1].value, depth);
        const test::DriverCall& list = Driver->Calls[2];
        EXPECT_EQ(list.primitiveCount, 2u);
        EXPECT_EQ(list.primitiveType, vuz::video::EPT_TRIANGLES);
        EXPECT_EQ(list.indices, std::vector<u16>(QUAD_ORDER, QUAD_ORDER + 6));
        ASSERT_EQ(list.vertices.size(), 4u);
        // (0, 0) moves to (-640, 360). The depth stays exactly 0, since the small lowering belongs
        // to batching.
        expectVector(list.vertices[0].Pos, vector3df(-640, 360, 0));
        graphics->EndUIRender();
    }
}

TEST_F(GraphicsRecordingTest, QuadsWithNowhereToGoAreDroppedAndNullVerticesIgnored)
{
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    graphics->mCacheEnabled = false;
    // With the batch and direct drawing both off, the quad has no destination and is dropped
    // without an error.
    graphics->mDirectDraw = false;
    Driver->Calls.clear();
    Quad quad(0, 0, 10, 10);
    graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
    EXPECT_TRUE(Driver->Calls.empty());
    EXPECT_EQ(Layer->getMaterialCount(), 0u);

    graphics->mCacheEnabled = true;
    // A marker: null vertices must make the call return before it rebuilds the material, so this
    // type has to be there afterwards.
    graphics->mMaterial.setMaterialType(vuz::video::EMT_TRANS_ADD);
    graphics->RenderQuadPerspective(nullptr, nullptr, &g_rfx, false);
    EXPECT_EQ(graphics->mMaterial.getMaterialType(), vuz::video::EMT_TRANS_ADD) << "nothing was prepared";
    EXPECT_EQ(Layer->getMaterialCount(), 0u);
    graphics->EndUIRender();
}

// Textures are counted: one reference belongs to the fixture and one more to the quad material
// while it names the texture. Changing textures must release the old one, and naming the same one
// again must not add a reference.
TEST_F(GraphicsRecordingTest, TheQuadMaterialHoldsOnlyTheTextureOfTheLastQuad)
{
    test::TestTexture& first = makeTexture("first.png");
    test::TestTexture& second = makeTexture("second.png");
    Graphics* graphics = makeGraphics(false);
    graphics->StartUIRender();
    // Prepared and dropped: only the quad material holds the textures.
    graphics->mCacheEnabled = false;
    graphics->mDirectDraw = false;
    Quad a(0, 0, 10, 10);
    graphics->RenderQuadPerspective(a.v, &first, &g_rfx, false);
    EXPECT_EQ(first.getReferenceCount(), 2);
    Quad b(0, 0, 10, 10);
    graphics->RenderQuadPerspective(b.v, &second, &g_rfx, false);
    EXPECT_EQ(first.getReferenceCount(), 1);
    EXPECT_EQ(second.getReferenceCount(), 2);
    Quad c(0, 0, 10, 10);
    graphics->RenderQuadPerspective(c.v, &second, &g_rfx, false);
    EXPECT_EQ(second.getReferenceCount(), 2);
    graphics->EndUIRender();
    // Deleting Graphics destroys its material, which gives up the last extra reference.
    SAFE_DELETE(Root::GetSingleton()->m_graphics);
    EXPECT_EQ(second.getReferenceCount(), 1);
}

TEST_F(GraphicsRecordingTest, ATextureHeldOnlyByTheQuadMaterialSurvivesBeingDrawnAgain)
{
    bool destroyed = false;
    // Made by hand and not through makeTexture, whose list would hold a reference until TearDown
    // and hide an early release.
    test::TestTexture* texture = new test::TestTexture("last.png", {4, 4}, vuz::video::ECF_A8R8G8B8, &destroyed);
    Graphics* graphics = makeGraphics(false);
    graphics->StartUIRender();
    graphics->mCacheEnabled = false;
    graphics->mDirectDraw = false;
    Quad a(0, 0, 10, 10);
    graphics->RenderQuadPerspective(a.v, texture, &g_rfx, false);
    // From here the quad material is the only owner.
    texture->drop();
    ASSERT_FALSE(destroyed);
    Quad b(0, 0, 10, 10);
    // Rebuilding the material for the same texture must not let its count reach 0 on the way;
    // releasing the old reference before taking the new one would destroy the texture in the
    // middle of the call.
    graphics->RenderQuadPerspective(b.v, texture, &g_rfx, false);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(graphics->mMaterial.getTexture(0), texture);
    graphics->EndUIRender();
    SAFE_DELETE(Root::GetSingleton()->m_graphics);
    EXPECT_TRUE(destroyed);
}

TEST_F(GraphicsRecordingTest, TheEndingRockSamplesNearestWithClampedEdges)
{
    test::TestTexture& texture = makeTexture("rock.png");
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    // Clears the change marks, so that the bits checked below come from this quad alone.
    texture.Flags = 0;

    gRenderingLevelEndRock = true;
    Quad rock(0, 0, 10, 10);
    graphics->RenderQuadPerspective(rock.v, &texture, &g_rfx, false);
    // A global flag read while drawing, so it is reset at once and doesn't affect the following
    // quads.
    gRenderingLevelEndRock = false;
    EXPECT_EQ(texture.MinFilter, vuz::video::ETFILTER_NEAREST);
    EXPECT_EQ(texture.MagFilter, vuz::video::ETFILTER_NEAREST);
    EXPECT_EQ(texture.WrapU, vuz::video::ETWRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.WrapV, vuz::video::ETWRAP_CLAMP_TO_EDGE);
    // The minification filter was nearest already: only what changed is sent again.
    EXPECT_EQ(texture.Flags & vuz::video::ETF_CHANGE_BITS,
              static_cast<u32>(vuz::video::ETF_MAG_FILTER_CHANGED | vuz::video::ETF_WRAP_U_CHANGED |
                               vuz::video::ETF_WRAP_V_CHANGED));

    // Drawn again without the flag: linear again, the edges stay clamped.
    texture.Flags = 0;
    Quad plain(0, 0, 10, 10);
    graphics->RenderQuadPerspective(plain.v, &texture, &g_rfx, false);
    EXPECT_EQ(texture.MinFilter, vuz::video::ETFILTER_LINEAR);
    EXPECT_EQ(texture.MagFilter, vuz::video::ETFILTER_LINEAR);
    // Only the filters return to linear. Clamping lasts on the texture itself, also for later
    // quads without the flag.
    EXPECT_EQ(texture.WrapU, vuz::video::ETWRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.WrapV, vuz::video::ETWRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.Flags & vuz::video::ETF_CHANGE_BITS,
              static_cast<u32>(vuz::video::ETF_MIN_FILTER_CHANGED | vuz::video::ETF_MAG_FILTER_CHANGED));

    // A kept material leaves the sampling alone.
    graphics->mMaterialMode = 2;
    gRenderingLevelEndRock = true;
    Quad kept(0, 0, 10, 10);
    graphics->RenderQuadPerspective(kept.v, &texture, &g_rfx, false);
    gRenderingLevelEndRock = false;
    // Mode 2 skips the part that sets the sampling, so the rock flag has no effect and the filter
    // stays linear.
    EXPECT_EQ(texture.MinFilter, vuz::video::ETFILTER_LINEAR);
    graphics->EndUIRender();
}

// World scale and zoom

TEST_F(GraphicsRecordingTest, ZoomMovesHalfALevelAndScalesByWholeLevels)
{
    // Zoom(true) moves out and Zoom(false) in, by 0.5 a call between 32 and 48. The scale uses the
    // whole part of the level: 47.5 and 47 both give 47/48, so it changes on every second call.
    Graphics* graphics = makeGraphics();
    EXPECT_TRUE(graphics->Zoom(true));
    EXPECT_EQ(graphics->mZoom, 47.5f);
    EXPECT_EQ(graphics->mWorldScale, 47.0f / 48.0f);
    EXPECT_TRUE(graphics->Zoom(true));
    EXPECT_EQ(graphics->mZoom, 47.0f);
    EXPECT_EQ(graphics->mWorldScale, 47.0f / 48.0f);
    EXPECT_TRUE(graphics->Zoom(false));
    EXPECT_EQ(graphics->mZoom, 47.5f);
    EXPECT_EQ(graphics->mWorldScale, 47.0f / 48.0f);

    graphics->ResetWorldScale();
    // A value no zoom level produces, to show that a refused step leaves the scale alone.
    graphics->mWorldScale = 0.9f;
    EXPECT_FALSE(graphics->Zoom(false));
    EXPECT_EQ(graphics->mZoom, 48.0f);
    EXPECT_EQ(graphics->mWorldScale, 0.9f) << "held at the end: the scale is not touched";

    graphics->mZoom = 32.0f;
    EXPECT_FALSE(graphics->Zoom(true));
    EXPECT_EQ(graphics->mZoom, 32.0f);
    EXPECT_EQ(graphics->mWorldScale, 0.9f);

    // Half a level above the lower end: this step still succeeds and lands exactly on 32, the
    // smallest scale of 32/48.
    graphics->mZoom = 32.5f;
    EXPECT_TRUE(graphics->Zoom(true));
    EXPECT_EQ(graphics->mWorldScale, 32.0f / 48.0f);
    EXPECT_EQ(graphics->GetMinWorldScale(), 0.6666667f);
}

TEST_F(GraphicsRecordingTest, BungeeZoomStepsTowardTheScaleThatShowsTheSpan)
{
    // The recorder's screen is 480 high: the smallest span is 408.
    Graphics* graphics = makeGraphics();
    // One zoom level as a scale, 1/48.
    const float step = 0.020833334f;

    graphics->mWorldScale = 0.9f;
    EXPECT_TRUE(graphics->ZoomBungee(0, 300, 0, 720));
    EXPECT_EQ(graphics->mWorldScale, 0.9f + step) << "a short span shows at scale 1";
    graphics->mWorldScale = 1.0f;
    // A span of exactly the smallest size still targets scale 1, so nothing moves.
    graphics->ZoomBungee(0, 408, 0, 720);
    EXPECT_EQ(graphics->mWorldScale, 1.0f);

    // 1.5 screens need 2/3; each call moves one level and stops short of passing it.
    std::vector<float> scales;
    // From 1 down to 2/3 are 16 levels, so 30 calls are enough to reach the end and then show that
    // it holds there.
    for (int i = 0; i < 30; ++i) {
        graphics->ZoomBungee(0, 2000, 0, 720);
        scales.push_back(graphics->mWorldScale);
    }
    EXPECT_EQ(scales[0], 1.0f - step);
    // Each call either stays or moves by one whole level; smaller part steps are not allowed.
    for (std::size_t i = 1; i < scales.size(); ++i)
        EXPECT_TRUE(scales[i] == scales[i - 1] || std::fabs(scales[i - 1] - scales[i] - step) < 1e-6f) << i;
    // Together the two limits pin the resting place: not below 2/3, and less than one step above
    // it.
    EXPECT_GE(scales.back(), 0.6666667f - 1e-6f);
    EXPECT_LT(scales.back() - step, 0.6666667f - 1e-7f);

    // Back to a short span: up again one level per call.
    graphics->ZoomBungee(0, 100, 0, 720);
    EXPECT_NEAR(graphics->mWorldScale, scales.back() + step, 1e-6f);
}

TEST_F(GraphicsRecordingTest, BungeeZoomWithAMaximumBelowTheSmallestSpanStaysAtScaleOne)
{
    // 96 would divide by zero and 50 would put the target below 0: either
    // would step the scale on without end.
    Graphics* graphics = makeGraphics();
    // Both maxima are far below the smallest span of 408, so no range is left to interpolate over.
    // The call still reports success, and five repetitions would reveal a slow drift.
    for (float maxSpan : {96.0f, 50.0f}) {
        SCOPED_TRACE(testing::Message() << "maximum span " << maxSpan);
        graphics->mWorldScale = 1.0f;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(graphics->ZoomBungee(0, 500, 0, maxSpan));
        EXPECT_EQ(graphics->mWorldScale, 1.0f);
    }
}

// The factor is 720 divided by the height: 360 gives 2 and 480 gives 1.5. The width plays no part,
// as the width of 100 shows.
TEST_F(GraphicsRecordingTest, DimScaleFitsTheDesignHeight)
{
    Graphics* graphics = makeGraphics();
    EXPECT_EQ(graphics->GetDimScale({1280, 720}), 1.0f);
    EXPECT_EQ(graphics->GetDimScale({640, 360}), 2.0f);
    EXPECT_EQ(graphics->GetDimScale({100, 480}), 1.5f);
    // No usable height: the design screen's own scale rather than infinity.
    EXPECT_EQ(graphics->GetDimScale({100, 0}), 1.0f);
    EXPECT_EQ(graphics->GetDimScale({100, -360}), 1.0f);
}

// Immediate primitives

TEST_F(GraphicsRecordingTest, FilledRectanglesAreInDesignCoordinatesInEveryPassAndBelowTheBatch)
{
    Graphics* graphics = makeGraphics();
    graphics->Start2DRender(1000.0f, -500.0f);
    Quad quad(990, 490, 1010, 510);
    graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
    Driver->Calls.clear();

    // Four different colours tell the corners apart; they are given as top-left, top-right,
    // bottom-left, bottom-right.
    const SColor c0(0xFF000001u), c1(0xFF000002u), c2(0xFF000003u), c3(0xFF000004u);
    graphics->Fill2DRect(rect<int>(10, 20, 110, 220), c0, c1, c2, c3, 3.0f, true);
    ASSERT_EQ(Driver->sequence(), "material option list");
    const SMaterial& m = Driver->Calls[0].material;
    EXPECT_EQ(m.getMaterialType(), vuz::video::EMT_TRANS_VERTEX_ALPHA);
    EXPECT_FALSE(m.getFlag(vuz::video::EMF_LIGHTING));
    EXPECT_TRUE(m.getFlag(vuz::video::EMF_ZBUFFER));
    EXPECT_TRUE(m.getFlag(vuz::video::EMF_ZWRITE_ENABLE));
    EXPECT_FALSE(m.getFlag(vuz::video::EMF_BACK_FACE_CULLING));
    EXPECT_EQ(m.getTexture(0), nullptr);
    EXPECT_TRUE(Driver->Calls[1].value);
    const test::DriverCall& list = Driver->Calls[2];
    EXPECT_EQ(list.indices, RECT_ORDER);
    EXPECT_EQ(list.primitiveCount, 2u);
    // x - 640 and 360 - y, as in a UI pass: (10, 20) becomes (-630, 340). The camera at (1000,
    // 500) has no influence, although a world pass is open. The depth of 3 is passed on as given.
    const vector3df corners[4] = {{-630, 340, 3}, {-530, 340, 3}, {-630, 140, 3}, {-530, 140, 3}};
    const SColor colours[4] = {c0, c1, c2, c3};
    ASSERT_EQ(list.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        expectVector(list.vertices[i].Pos, corners[i]);
        EXPECT_EQ(list.vertices[i].Color, colours[i]) << i;
        expectVector(list.vertices[i].Normal, vector3df(0, 0, 1));
        EXPECT_EQ(list.vertices[i].TCoords, vuz::core::vector2df(0, 0));
    }

    graphics->Fill2DRect(rect<int>(0, 0, 1280, 720), c3, 0.0f, false);
    const test::DriverCall& plain = Driver->Calls.back();
    for (const S3DVertex& v : plain.vertices)
        EXPECT_EQ(v.Color, c3);
    // Each rectangle records material, option and list, so the third entry from the end is this
    // rectangle's material.
    EXPECT_FALSE(Driver->Calls[Driver->Calls.size() - 3].material.getFlag(vuz::video::EMF_ZBUFFER));
    EXPECT_EQ(Layer->GetBatchVertices(0).size(), 4u) << "the batch waits for the end of the pass";

    graphics->End2DRender();
    // Two rectangles and the flushed batch. The quad was submitted first but is drawn last.
    std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists.back().vertices.size(), 4u) << "the batch comes last, above the rectangles";
}

// A line is converted like a sprite quad, centred in a UI pass and only negated in y in a world
// pass. Unlike a rectangle it also flushes the batch, so quads submitted earlier are drawn right
// after it and later ones start a new batch.
TEST_F(GraphicsRecordingTest, LinesFollowThePassAndFlushTheBatch)
{
    Graphics* graphics = makeGraphics();
    const SColor colour(0xFF00FF00u);
    struct LineCase
    {
        bool ui;
        vector3df a, b;
    };
    const LineCase cases[] = {{true, {-540, 310, 0}, {-440, 300, 0}}, {false, {100, -50, 0}, {200, -60, 0}}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.ui ? "UI pass" : "world pass");
        if (c.ui)
            graphics->StartUIRender();
        else
            graphics->Start2DRender(0.0f, 0.0f);
        Quad quad(0, 0, 10, 10);
        graphics->RenderQuadPerspective(quad.v, nullptr, &g_rfx, false);
        Driver->Calls.clear();

        graphics->DrawLine({100, 50}, {200, 60}, colour);
        std::vector<test::DriverCall> lists = Driver->callsOf("list");
        ASSERT_EQ(lists.size(), 2u) << "the line, then the batch";
        const test::DriverCall& line = lists[0];
        EXPECT_EQ(line.primitiveType, vuz::video::EPT_LINES);
        EXPECT_EQ(line.primitiveCount, 1u);
        EXPECT_EQ(line.indices, std::vector<u16>({0, 1}));
        ASSERT_EQ(line.vertices.size(), 2u);
        expectVector(line.vertices[0].Pos, c.a);
        expectVector(line.vertices[1].Pos, c.b);
        EXPECT_EQ(line.vertices[0].Color, colour);
        EXPECT_EQ(lists[1].vertices.size(), 4u);
        // Copied, because callsOf returns a temporary vector and a reference into it would dangle.
        const SMaterial m = Driver->callsOf("material").at(0).material;
        EXPECT_EQ(m.getMaterialType(), vuz::video::EMT_TRANS_VERTEX_ALPHA);
        EXPECT_FALSE(m.getFlag(vuz::video::EMF_LIGHTING));
        EXPECT_TRUE(m.getFlag(vuz::video::EMF_ZBUFFER));
        EXPECT_TRUE(m.getFlag(vuz::video::EMF_ZWRITE_ENABLE));
        EXPECT_TRUE(m.getFlag(vuz::video::EMF_BACK_FACE_CULLING));
        // Closes the UI round as well. That does no harm here, because scale and zoom are already
        // at 1 and 48 and there is nothing to restore.
        graphics->End2DRender();
    }
}

// x goes through unchanged while y becomes 360 - y, so 10 turns into 350: the caller has to supply
// x already relative to the screen centre.
TEST_F(GraphicsRecordingTest, TheWaterQuadTakesXAsGivenAndTheCallersMaterial)
{
    Graphics* graphics = makeGraphics();
    graphics->Start2DRender(0.0f, 0.0f);
    Driver->Calls.clear();
    SMaterial water;
    water.setMaterialType(vuz::video::EMT_TRANS_ADD);
    // Switched on beforehand, so that the check shows the call clearing it. The flags are changed
    // in the caller's own material, which comes back without culling and depth test.
    water.setFlag(vuz::video::EMF_FRONT_FACE_CULLING, true);
    rect<int> r(-100, 10, 100, 50);
    graphics->RenderQuad(r, water);

    EXPECT_FALSE(water.getFlag(vuz::video::EMF_BACK_FACE_CULLING));
    EXPECT_FALSE(water.getFlag(vuz::video::EMF_FRONT_FACE_CULLING));
    EXPECT_FALSE(water.getFlag(vuz::video::EMF_ZBUFFER));
    ASSERT_EQ(Driver->sequence(), "material option list");
    EXPECT_EQ(Driver->Calls[0].material, water);
    EXPECT_FALSE(Driver->Calls[1].value);
    const test::DriverCall& list = Driver->Calls[2];
    EXPECT_EQ(list.indices, RECT_ORDER);
    const vector3df corners[4] = {{-100, 350, 0}, {100, 350, 0}, {-100, 310, 0}, {100, 310, 0}};
    const vuz::core::vector2df uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        expectVector(list.vertices[i].Pos, corners[i]);
        EXPECT_EQ(list.vertices[i].TCoords, uvs[i]) << i;
        EXPECT_EQ(list.vertices[i].Color, SColor(0xDDDDDDDDu)) << i;
    }
    graphics->End2DRender();
}

TEST_F(GraphicsRecordingTest, EffectsAreInDesignCoordinatesAndFlipTheirTexture)
{
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    SMaterial effect;
    rect<int> r(100, 10, 300, 50);
    for (bool flip : {false, true}) {
        SCOPED_TRACE(testing::Message() << "flip " << flip);
        Driver->Calls.clear();
        graphics->DrawEffect(r, effect, flip);
        const test::DriverCall list = Driver->callsOf("list").at(0);
        const vector3df corners[4] = {{-540, 350, 0}, {-340, 350, 0}, {-540, 310, 0}, {-340, 310, 0}};
        // Flipping exchanges the V of the upper and lower corners; U stays as it is.
        const float top = flip ? 1.0f : 0.0f;
        const vuz::core::vector2df uvs[4] = {{0, top}, {1, top}, {0, 1 - top}, {1, 1 - top}};
        for (int i = 0; i < 4; ++i) {
            expectVector(list.vertices[i].Pos, corners[i]);
            EXPECT_EQ(list.vertices[i].TCoords, uvs[i]) << i;
            EXPECT_EQ(list.vertices[i].Color, SColor(0xFFFFFFFFu)) << i;
        }
    }
    graphics->EndUIRender();
}

TEST_F(GraphicsRecordingTest, ImagesTakeTheTexturesSizeUnlessGivenOne)
{
    test::TestTexture& texture = makeTexture("picture.png", {64, 32});
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    struct ImageCase
    {
        int width, height;
        float right, bottom;
    };
    // -1 stands for the texture's size on that axis, separately for each: a width of 64 ends at
    // 100 + 64 - 640 = -476, a height of 32 at 360 - 42 = 318.
    const ImageCase cases[] = {{-1, -1, -476, 318}, {10, 20, -530, 330}, {10, -1, -530, 318}};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Driver->Calls.clear();
        graphics->DrawImage(&texture, {100, 10}, c.width, c.height, false);
        const SMaterial m = Driver->callsOf("material").at(0).material;
        EXPECT_EQ(m.getMaterialType(), 27);
        EXPECT_EQ(m.getTexture(0), &texture);
        const test::DriverCall list = Driver->callsOf("list").at(0);
        expectVector(list.vertices[0].Pos, vector3df(-540, 350, 0));
        expectVector(list.vertices[3].Pos, vector3df(c.right, c.bottom, 0));
    }
    // The recorded calls contain copies of the material, each with a reference to the texture.
    // They have to go before the count can say anything about DrawImage.
    Driver->Calls.clear();
    EXPECT_EQ(texture.getReferenceCount(), 1) << "the image's material lets go of it";

    Driver->Calls.clear();
    graphics->DrawImage(nullptr, {100, 10}, 10, 10, false);
    EXPECT_TRUE(Driver->Calls.empty()) << "nothing to draw without a texture";
    graphics->EndUIRender();
}

TEST_F(GraphicsRecordingTest, FireDrawsTwoLayersPhasedByTheRealTime)
{
    test::TestTexture& flames = makeTexture("flames.png");
    test::TestTexture& noise = makeTexture("noise.png");
    // Clamped first, to show that Drawfire switches to repeat. It needs that, because its U
    // coordinate runs up to 3.75.
    flames.setWrapU(vuz::video::ETWRAP_CLAMP);
    flames.setWrapV(vuz::video::ETWRAP_CLAMP);
    Graphics* graphics = makeGraphics();
    graphics->StartUIRender();
    Driver->Calls.clear();
    // Sets the clock that Drawfire reads, which makes the phases below predictable.
    test::DrivenClock::now() = 5000;
    rect<int> r(100, 10, 300, 50);
    graphics->Drawfire(r, &flames, &noise, 0.5f);

    EXPECT_EQ(Driver->sequence(), "option material list material list");
    EXPECT_FALSE(Driver->Calls[0].value);
    EXPECT_EQ(flames.WrapU, vuz::video::ETWRAP_REPEAT);
    EXPECT_EQ(flames.WrapV, vuz::video::ETWRAP_REPEAT);
    std::vector<test::DriverCall> materials = Driver->callsOf("material");
    // 5000 ms over periods of 2000 and 1500 ms, in four phases.
    EXPECT_FLOAT_EQ(materials[0].material.getParam1(), 2.5f);
    EXPECT_FLOAT_EQ(materials[1].material.getParam1(), 5000.0f / 1500.0f);
    EXPECT_EQ(materials[0].material.getParam2(), 67079.0f);
    EXPECT_EQ(materials[1].material.getParam2(), 67073.0f);
    // 0x7F is 127, half of 255 cut to a whole number, matching the 0.5 passed in. The first layer
    // is dimmed in all four channels, the second in alpha only.
    EXPECT_EQ(materials[0].material.getDiffuseColor(), SColor(0x7F7F7F7Fu));
    EXPECT_EQ(materials[1].material.getDiffuseColor(), SColor(0x7FFFFFFFu));
    EXPECT_EQ(materials[0].material.getMaterialType(), vuz::video::EMT_SOLID);
    EXPECT_EQ(materials[0].material.getTexture(0), &flames);
    EXPECT_EQ(materials[0].material.getTexture(1), &noise);

    const test::DriverCall list = Driver->callsOf("list").at(0);
    EXPECT_EQ(list.indices, std::vector<u16>(QUAD_ORDER, QUAD_ORDER + 6));
    const vector3df corners[4] = {{-540, 350, 0}, {-340, 350, 0}, {-340, 310, 0}, {-540, 310, 0}};
    const vuz::core::vector2df uvs[4] = {{0, 0}, {3.75f, 0}, {3.75f, 0.8f}, {0, 0.8f}};
    for (int i = 0; i < 4; ++i) {
        expectVector(list.vertices[i].Pos, corners[i]);
        EXPECT_EQ(list.vertices[i].TCoords, uvs[i]) << i;
    }

    // At t = 1.5 the first period is 0: its phase is 0 rather than NaN.
    Driver->Calls.clear();
    // A null noise texture is accepted too.
    graphics->Drawfire(r, &flames, nullptr, 1.5f);
    EXPECT_EQ(Driver->callsOf("material").at(0).material.getParam1(), 0.0f);
    graphics->EndUIRender();
}

TEST_F(GraphicsRecordingTest, TriangleListsGoToTheDriverAndEmptyOnesDoNot)
{
    Graphics* graphics = makeGraphics();
    Quad quad(0, 0, 10, 10);
    u16 indices[6] = {0, 1, 3, 3, 1, 2};
    // Handed over but not sent: the driver receives only the list, so the caller must have set the
    // material on the driver beforehand.
    SMaterial unused;
    Driver->Calls.clear();
    graphics->Render2DVertex(quad.v, 4, indices, 2, unused);
    ASSERT_EQ(Driver->sequence(), "list");
    EXPECT_EQ(Driver->Calls[0].primitiveCount, 2u);
    EXPECT_EQ(Driver->Calls[0].vertices.size(), 4u);
    EXPECT_EQ(Driver->Calls[0].primitiveType, vuz::video::EPT_TRIANGLES);

    Driver->Calls.clear();
    // No vertices, a negative triangle count and either null array each end the call before the
    // driver is reached.
    graphics->Render2DVertex(quad.v, 0, indices, 2, unused);
    graphics->Render2DVertex(quad.v, 4, indices, -1, unused);
    graphics->Render2DVertex(nullptr, 4, indices, 2, unused);
    graphics->Render2DVertex(quad.v, 4, nullptr, 2, unused);
    EXPECT_TRUE(Driver->Calls.empty());
}

// The brackets and construction failures

TEST_F(GraphicsRecordingTest, BracketsDoNothingWithoutGraphics)
{
    // The fixture has not called makeGraphics, so each bracket finds a null pointer in Root. It
    // must return quietly and must not create a Graphics on demand.
    ASSERT_EQ(Root::GetSingleton()->m_graphics, nullptr);
    GFX_StartUIRender();
    GFX_Start2DRender(1.0f, 2.0f);
    GFX_End2DRender();
    GFX_EndUIRender();
    EXPECT_EQ(Root::GetSingleton()->m_graphics, nullptr);
    EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(GraphicsRecordingTest, NeedsDeviceAndDriver)
{
    Root::GetSingleton()->m_driver = nullptr;
    // EXPECT_DEATH runs the constructor in a child process and matches the text of the failed
    // assertion, so Root in this process is untouched.
    EXPECT_DEATH(Graphics(), "mVuzDevice && mVideoDriver");
    // Put back, so that the second failure is due to the missing device alone.
    Root::GetSingleton()->m_driver = Driver;
    Root::GetSingleton()->m_device = nullptr;
    EXPECT_DEATH(Graphics(), "mVuzDevice && mVideoDriver");
}
