#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/scene/cameras/FrustumTestCamera.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/collision/ISceneCollisionManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef core::vector3df V;
typedef core::position2d<s32> ScreenPoint;

// Unit boxes on the z axis: Near at z = -10 with its child NearChild 20
// further towards -z, and Far at z = 10. The ray runs along the z axis from
// z = -100 to 100.
class PickByBox : public testing::Test
{
protected:
    PickByBox()
    {
        Near = add(Root, V(0, 0, -10), 1);
        NearChild = add(Near, V(0, 0, -20), 4);
        Far = add(Root, V(0, 0, 10), 2);
    }
    ~PickByBox() override
    {
        Manager->drop();
        Driver->drop();
    }

    test::ProbeNode* add(ISceneNode* parent, const V& position, s32 id)
    {
        test::ProbeNode* node = new test::ProbeNode(parent, Manager, position);
        node->setID(id);
        node->drop();
        Nodes.push_back(node);
        return node;
    }
    // Parents were added before their children.
    void place()
    {
        for (ISceneNode* node : Nodes)
            node->updateAbsolutePosition(false);
    }
    ISceneNode* pick(s32 mask = 0, bool noDebugObjects = false, ISceneNode* root = nullptr)
    {
        place();
        return collision()->getSceneNodeFromRayBB(Ray, mask, noDebugObjects, root);
    }

    ISceneCollisionManager* collision() { return Scene->getSceneCollisionManager(); }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    ISceneNode* Root = Manager->getRootSceneNode();
    std::vector<ISceneNode*> Nodes;
    test::ProbeNode* Near;
    test::ProbeNode* NearChild;
    test::ProbeNode* Far;
    const core::line3df Ray{0, 0, -100, 0, 0, 100};
};

TEST_F(PickByBox, MaskDebugObjectsVisibilityAndFlatNodesChooseTheCandidates)
{
    struct Case
    {
        const char* what;
        s32 mask;
        bool noDebugObjects;
        bool nearIsDebug;
        bool nearVisible;
        f32 nearScale;
        ISceneNode* expected;
    };
    const Case cases[] = {
        {"every node", 0, false, false, true, 1, NearChild},
        {"id 2 only", 2, false, false, true, 1, Far},
        {"id 1 only", 1, false, false, true, 1, Near},
        {"ids 1 and 2", 3, false, false, true, 1, Near},
        {"ids 2 and 4", 6, false, false, true, 1, NearChild},
        {"no id shares a bit", 8, false, false, true, 1, nullptr},
        {"debug object left out", 3, true, true, true, 1, Far},
        {"debug object's child still picked", 0, true, true, true, 1, NearChild},
        {"debug objects allowed", 1, false, true, true, 1, Near},
        {"invisible node hides its child", 0, false, false, false, 1, Far},
        {"flat node and its child skipped", 0, false, false, true, 0, Far},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Near->setIsDebugObject(c.nearIsDebug);
        Near->setVisible(c.nearVisible);
        Near->setScale(V(c.nearScale, c.nearScale, c.nearScale));
        EXPECT_EQ(pick(c.mask, c.noDebugObjects), c.expected);
    }
}

TEST_F(PickByBox, TheNearestFarthestCornerWinsMeasuredInNodeSpace)
{
    // A big box around the origin reaches nearer to the ray's start than a
    // unit box at z = 40, but its farthest corner lies further off.
    Near->setVisible(false);
    Far->setVisible(false);
    test::ProbeNode* big = add(Root, V(0, 0, 0), 8);
    big->Box = core::aabbox3df(V(-50, -50, -50), V(50, 50, 50));
    test::ProbeNode* small = add(Root, V(0, 0, 40), 16);
    EXPECT_EQ(pick(), small);

    // Scaled up tenfold, a far box is near in its own space.
    test::ProbeNode* scaled = add(Root, V(0, 0, 60), 32);
    scaled->setScale(V(10, 10, 10));
    EXPECT_EQ(pick(), scaled);
    EXPECT_EQ(pick(8 | 16), small);
}

TEST_F(PickByBox, OfEqualBoxesTheOneVisitedFirstWins)
{
    Near->setVisible(false);
    Far->setVisible(false);
    test::ProbeNode* first = add(Root, V(0, 0, 30), 8);
    test::ProbeNode* second = add(Root, V(0, 0, 30), 16);
    EXPECT_EQ(pick(), first);
    // Moving the first to the end of the list turns the order round.
    Root->addChild(first);
    EXPECT_EQ(pick(), second);
}

TEST_F(PickByBox, TheSearchStaysBelowTheGivenRootAndMissesBesideTheRay)
{
    EXPECT_EQ(pick(0, false, Near), NearChild);
    EXPECT_EQ(pick(0, false, NearChild), nullptr);
    place();
    EXPECT_EQ(collision()->getSceneNodeFromRayBB(core::line3df(5, 0, -100, 5, 0, 100)), nullptr);
    EXPECT_EQ(collision()->getSceneNodeFromRayBB(core::line3df(0, 0, -100, 0, 0, -40)), nullptr);
    EXPECT_EQ(collision()->getSceneNodeFromRayBB(core::line3df(0, 0, -100, 0, 0, -25)), NearChild);
}

// A camera at the origin looking along +Z, its far plane at z = 100 and its
// sides spreading one unit per unit of depth, on a 320 x 480 screen.
class PickOnScreen : public PickByBox
{
protected:
    PickOnScreen()
    {
        Camera->updateAbsolutePosition(false);
        Scene->setActiveCamera(Camera);
        Camera->drop();
    }

    test::FrustumTestCamera* Camera = test::FrustumTestCamera::alongZ(V(0, 0, 0), 1, 100, 1, 1);
};

// The ray runs through the pixel's centre: the far plane's 200 x 200 units
// spread over 320 x 480 pixels put the first pixel's centre 0.3125 units
// right of and 0.2083 below the far plane's corner.
TEST_F(PickOnScreen, AScreenPixelStandsForARayThroughItsCentreToTheFarPlane)
{
    struct Case
    {
        ScreenPoint pixel;
        V end;
    };
    const Case cases[] = {
        {{0, 0}, V(-99.6875f, 99.79167f, 100)},
        {{319, 479}, V(99.6875f, -99.79167f, 100)},
        {{160, 240}, V(0.3125f, -0.20833f, 100)},
        {{80, 360}, V(-49.6875f, -50.20833f, 100)},
    };
    for (const Case& c : cases) {
        const core::line3df ray = collision()->getRayFromScreenCoordinates(c.pixel);
        EXPECT_EQ(ray.start, V(0, 0, 0));
        EXPECT_NEAR(ray.end.X, c.end.X, 1e-3f) << c.pixel.X << ", " << c.pixel.Y;
        EXPECT_NEAR(ray.end.Y, c.end.Y, 1e-3f) << c.pixel.X << ", " << c.pixel.Y;
        EXPECT_NEAR(ray.end.Z, c.end.Z, 1e-3f) << c.pixel.X << ", " << c.pixel.Y;
    }
}

TEST_F(PickOnScreen, TheNodeUnderAScreenPointIsPicked)
{
    Near->setVisible(false);
    test::ProbeNode* corner = add(Root, V(-50, 50, 50), 8);
    struct Case
    {
        ScreenPoint pixel;
        ISceneNode* expected;
    };
    const Case cases[] = {{{160, 240}, Far}, {{0, 0}, corner}, {{320, 0}, nullptr}};
    place();
    for (const Case& c : cases)
        EXPECT_EQ(collision()->getSceneNodeFromScreenCoordinatesBB(c.pixel), c.expected)
            << c.pixel.X << ", " << c.pixel.Y;
    EXPECT_EQ(collision()->getSceneNodeFromScreenCoordinatesBB(ScreenPoint(160, 240), 8), nullptr);

    // Without an active camera the ray has no length and picks nothing,
    // though the origin lies in a box.
    add(Root, V(0, 0, 0), 16);
    place();
    Scene->setActiveCamera(nullptr);
    EXPECT_EQ(collision()->getSceneNodeFromScreenCoordinatesBB(ScreenPoint(160, 240)), nullptr);
}

TEST_F(PickOnScreen, ACameraPicksWhatLiesAheadUpToItsFarValue)
{
    EXPECT_EQ(collision()->getSceneNodeFromCameraBB(nullptr), nullptr);

    test::FrustumTestCamera* behind = test::FrustumTestCamera::alongZ(V(0, 0, -100), 1, 50, 1, 1);
    behind->updateAbsolutePosition(false);
    behind->setTarget(V(0, 0, -99));
    place();
    EXPECT_EQ(collision()->getSceneNodeFromCameraBB(behind), nullptr);
    behind->setFarValue(95);
    EXPECT_EQ(collision()->getSceneNodeFromCameraBB(behind), NearChild);
    EXPECT_EQ(collision()->getSceneNodeFromCameraBB(behind, 3), Near);
    // Looking away along -Z nothing is ahead.
    behind->setTarget(V(0, 0, -101));
    EXPECT_EQ(collision()->getSceneNodeFromCameraBB(behind), nullptr);
    behind->drop();
}

// The camera's matrices make w the point's z: a point in the camera plane
// is projected as if w were 1, one behind it is off screen.
TEST_F(PickOnScreen, APointInTheCameraPlaneIsProjectedWithoutDividing)
{
    core::matrix4 projection;
    projection.setScale(V(0.1f, 0.1f, 0.1f));
    projection[11] = 1;
    projection[15] = 0;
    Camera->setProjectionMatrix(projection, false);
    struct Case
    {
        V point;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {V(5, 5, 0), {240, 120}},
        {V(5, 5, 2), {200, 180}},
        {V(5, 5, -1), {-10000, -10000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(c.point), c.expected) << c.point.Z;
}

} // namespace
