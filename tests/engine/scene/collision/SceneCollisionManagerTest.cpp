#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/CSceneCollisionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef core::position2d<s32> ScreenPoint;

// A recording driver whose viewport and 3D screen orientation a test sets.
class TurnedViewDriver : public test::RecordingVideoDriver
{
public:
    void setViewPort(const core::rect<s32>& area) override { ViewPort = area; }
    video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Turn; }

    video::E_ORTHO_ORIENTATION Turn = video::EOO_0;
};

class ScreenFromScene : public testing::Test
{
protected:
    ~ScreenFromScene() override
    {
        Manager->drop();
        Driver->drop();
    }

    // At the origin looking along +Z, so its view is the identity; a tenth of
    // a unit per half screen, without perspective.
    ICameraSceneNode* addFlatCamera()
    {
        ICameraSceneNode* camera =
            Scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
        core::matrix4 projection;
        projection.setScale(core::vector3df(0.1f, 0.1f, 0.1f));
        camera->setProjectionMatrix(projection, true);
        see(camera);
        return camera;
    }
    ICameraSceneNode* addPerspectiveCamera()
    {
        ICameraSceneNode* camera =
            Scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
        see(camera);
        return camera;
    }
    static void see(ICameraSceneNode* camera)
    {
        camera->updateAbsolutePosition(false);
        camera->OnRegisterSceneNode();
    }

    ISceneCollisionManager* collision() { return Scene->getSceneCollisionManager(); }

    TurnedViewDriver* Driver = new TurnedViewDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
};

TEST_F(ScreenFromScene, AFlatViewPutsPointsAtTheirShareOfTheHalfViewport)
{
    struct Case
    {
        core::vector3df point;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 5}, {160, 240}},  {{10, 0, 5}, {320, 240}}, {{0, 10, 5}, {160, 0}},
        {{-5, 5, 5}, {80, 120}},  {{1, 1, 0}, {176, 216}},  {{-10, -10, 50}, {0, 480}},
    };
    ICameraSceneNode* flat = addFlatCamera();
    for (const Case& c : cases)
        EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(c.point, flat), c.expected)
            << c.point.X << ", " << c.point.Y << ", " << c.point.Z;
}

TEST_F(ScreenFromScene, WithoutACameraTheActiveOneIsAskedAndBehindItIsFarOff)
{
    ICameraSceneNode* flat = addFlatCamera();
    addPerspectiveCamera();
    ASSERT_NE(Scene->getActiveCamera(), flat);

    const core::vector3df point(-5, 5, 5);
    EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(point, flat), ScreenPoint(80, 120));
    EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 0)), ScreenPoint(160, 240));
    const ScreenPoint right = collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(1, 0, 0));
    EXPECT_GT(right.X, 160);
    EXPECT_EQ(right.Y, 240);
    const ScreenPoint up = collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 1, 0));
    EXPECT_EQ(up.X, 160);
    EXPECT_LT(up.Y, 240);
    EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, -20)), ScreenPoint(-10000, -10000));
}

TEST_F(ScreenFromScene, WithoutCameraManagerOrDriverThePointIsOffScreen)
{
    EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 5)), ScreenPoint(-1000, -1000));

    ICameraSceneNode* flat = addFlatCamera();
    CSceneCollisionManager noManager(nullptr, Driver);
    CSceneCollisionManager noDriver(Manager, nullptr);
    for (CSceneCollisionManager* lacking : {&noManager, &noDriver})
        EXPECT_EQ(lacking->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 5), flat), ScreenPoint(-1000, -1000));
}

// The viewport's size counts, halved to whole pixels; its corner does not.
TEST_F(ScreenFromScene, TheViewportGivesItsHalvedSizeButNotItsPlace)
{
    struct Case
    {
        core::rect<s32> viewport;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 321, 481}, {80, 120}},
        {{100, 50, 420, 530}, {80, 120}},
        {{0, 0, 160, 240}, {40, 60}},
    };
    ICameraSceneNode* flat = addFlatCamera();
    for (const Case& c : cases) {
        Driver->setViewPort(c.viewport);
        EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(-5, 5, 5), flat), c.expected)
            << c.viewport.getWidth() << " x " << c.viewport.getHeight();
    }
}

TEST_F(ScreenFromScene, TheScreenOrientationTurnsThePoint)
{
    struct Case
    {
        video::E_ORTHO_ORIENTATION turn;
        ScreenPoint expected;
    };
    // (80, 120) on the upright 320 x 480 screen.
    const Case cases[] = {
        {video::EOO_0, {80, 120}},
        {video::EOO_MINUS_90, {360, 80}},
        {video::EOO_180, {240, 360}},
        {video::EOO_90, {120, 240}},
    };
    ICameraSceneNode* flat = addFlatCamera();
    for (const Case& c : cases) {
        Driver->Turn = c.turn;
        EXPECT_EQ(collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(-5, 5, 5), flat), c.expected)
            << c.turn;
    }
}

// Far off the screen the point is held where adding the half viewport
// cannot overflow.
TEST_F(ScreenFromScene, PointsFarOffScreenStayWithinTheIntegerRange)
{
    ICameraSceneNode* flat = addFlatCamera();
    const ScreenPoint far = collision()->getScreenCoordinatesFrom3DPosition(core::vector3df(1e30f, -1e30f, 5), flat);
    EXPECT_EQ(far, ScreenPoint(160 + 1000000000, 240 + 1000000000));
}

// A node is picked where the screen shows it, and a node's point is shown
// where it is picked: the world's +X runs right and +Y up on the screen as
// its user holds it, whatever the turn, in pixels from the viewport's
// corner. Orthogonal: a tenth of a unit per half view, rays parallel from
// the camera plane. Perspective: 90 degrees over the shorter side, from 10
// units before the nodes' plane.
TEST_F(ScreenFromScene, NodesArePickedWhereTheTurnedScreenShowsThem)
{
    struct View
    {
        video::E_ORTHO_ORIENTATION turn;
        core::rect<s32> viewport;
        s32 width, height; // as its user sees it
    };
    const View views[] = {
        {video::EOO_0, {0, 0, 320, 480}, 320, 480},       {video::EOO_MINUS_90, {0, 0, 320, 480}, 480, 320},
        {video::EOO_180, {0, 0, 320, 480}, 320, 480},     {video::EOO_90, {0, 0, 320, 480}, 480, 320},
        {video::EOO_0, {100, 50, 260, 290}, 160, 240},    {video::EOO_90, {100, 50, 260, 290}, 240, 160},
    };
    ICameraSceneNode* flat = addFlatCamera();
    ICameraSceneNode* deep = addPerspectiveCamera();
    deep->setFOV(core::PI / 2);
    ISceneNode* root = Scene->getRootSceneNode();
    auto addNode = [&](const core::vector3df& at) {
        ISceneNode* node = new test::ProbeNode(root, Manager, at);
        node->updateAbsolutePosition(false);
        node->drop();
        return node;
    };
    // Each seen in the upper left quarter; the decoys lie opposite.
    ISceneNode* flatNode = addNode(core::vector3df(-5, 5, 5));
    addNode(core::vector3df(5, -5, 5));
    ISceneNode* deepNode = addNode(core::vector3df(5, 5, 0));
    addNode(core::vector3df(-5, -5, 0));

    for (const View& v : views) {
        SCOPED_TRACE(testing::Message() << "turn " << v.turn << ", " << v.width << " x " << v.height);
        Driver->Turn = v.turn;
        Driver->setViewPort(v.viewport);
        struct Shot
        {
            ICameraSceneNode* camera;
            ISceneNode* node;
            ScreenPoint pixel;
        };
        const Shot shots[] = {
            {flat, flatNode, {v.width / 4, v.height / 4}},
            {deep, deepNode, {v.width / 2 + v.height / 4, v.height / 4}},
        };
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.camera == flat ? "orthogonal" : "perspective");
            // The camera turns its matrices with the screen.
            if (shot.camera == deep)
                deep->setAspectRatio(320.0f / 480.0f);
            see(shot.camera);
            Scene->setActiveCamera(shot.camera);
            EXPECT_EQ(collision()->getSceneNodeFromScreenCoordinatesBB(shot.pixel), shot.node);
            const ScreenPoint shown = collision()->getScreenCoordinatesFrom3DPosition(shot.node->getAbsolutePosition());
            EXPECT_LE(std::abs(shown.X - shot.pixel.X), 1) << shown.X << ", " << shown.Y;
            EXPECT_LE(std::abs(shown.Y - shot.pixel.Y), 1) << shown.X << ", " << shown.Y;
        }
    }
}

// Without a camera, or with a viewport of no area, there is no ray.
TEST_F(ScreenFromScene, NoCameraOrAnEmptyViewportGivesNoRay)
{
    const core::line3df none(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(collision()->getRayFromScreenCoordinates(ScreenPoint(10, 10)), none);
    ICameraSceneNode* flat = addFlatCamera();
    Driver->setViewPort(core::rect<s32>(10, 10, 10, 200));
    EXPECT_EQ(collision()->getRayFromScreenCoordinates(ScreenPoint(10, 10), flat), none);
}

} // namespace
