/*
 * Checks a camera node's projection, view matrix, frustum, registration, event handling and stored
 * settings, both alone and inside a scene. Cameras made directly have no driver and keep the
 * default aspect of 4:3, while those added through the manager take the aspect of its 320 x 480
 * screen. The view and the frustum are built during registration, so tests that read them first
 * update the absolute position and then call OnRegisterSceneNode. Projection matrices are compared
 * with values computed by hand from the lens settings.
 */
#include "engine/scene/SceneTestNodes.h"

#include "io/CAttributes.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/CCameraSceneNode.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The null driver with the 3D orientation the GL drivers keep.
class TurnableDriver : public video::CNullDriver
{
public:
    TurnableDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)) {}
    void setOrientation3D(video::E_ORTHO_ORIENTATION o) override { Orientation = o; }
    video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
    // Set before a camera builds its projection, since the orientation takes part in the matrix at
    // that moment.
    video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;
};

// A camera in a scene whose driver has a 320 x 480 screen.
class CameraInScene : public testing::Test
{
protected:
    void SetUp() override
    {
        Driver = new TurnableDriver();
        Manager = new CSceneManager(Driver, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first, while the driver it was given still exists. Each drop gives back
        // the reference from the matching new in SetUp.
        Manager->drop();
        Driver->drop();
    }

    video::IVideoDriver* Driver = nullptr;
    ISceneManager* Manager = nullptr;
};

// Takes every event it is offered while enabled.
class ReceivingAnimator : public test::ProbeAnimator
{
public:
    explicit ReceivingAnimator(test::EventLog* log) : ProbeAnimator(log) {}
    bool isEventReceiverEnabled() const override { return Enabled; }
    bool OnEvent(const SEvent&) override
    {
        // Counts every offer, also those it declines. Enabled is not looked at here, so a count of
        // zero proves that the camera asked isEventReceiverEnabled before calling.
        ++Offered;
        return Takes;
    }
    bool Enabled = true;
    bool Takes = true;
    int Offered = 0;
};

TEST(CameraSceneNode, StartsWithThePerspectiveOfItsDefaults)
{
    CCameraSceneNode* camera =
        new CCameraSceneNode(7, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    // This is 72 degrees in radians, the full vertical angle.
    EXPECT_FLOAT_EQ(camera->getFOV(), 1.2566371f);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.3333334f);
    EXPECT_FLOAT_EQ(camera->getNearValue(), 1.0f);
    EXPECT_FLOAT_EQ(camera->getFarValue(), 3000.0f);
    EXPECT_FALSE(camera->isOrthogonal());
    EXPECT_EQ(camera->getType(), 0x5f6d6163u);

    const core::matrix4& p = camera->getProjectionMatrix();
    // The vertical scale is 1 / tan(36 degrees) = 1.3763819, and the horizontal one is that
    // divided by the aspect: 1.3763819 / 1.3333334 = 1.0322864.
    EXPECT_NEAR(p[5], 1.3763819f, 1e-6f);
    EXPECT_NEAR(p[0], 1.0322864f, 1e-6f);
    // Depth runs from 0 at the near plane to 1 at the far one: z = 1 gives 3000/2999 - 3000/2999 =
    // 0, and z = 3000 gives 3000 after the same terms, which the division by w = 3000 turns into
    // 1.
    EXPECT_FLOAT_EQ(p[10], 3000.0f / 2999.0f);
    EXPECT_FLOAT_EQ(p[14], -3000.0f / 2999.0f);
    // With p[11] at 1 and p[15] at 0, w becomes the view depth, which is what makes the projection
    // a perspective one.
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_FALSE(p.getDefinitelyIdentityMatrix());
    camera->drop();
}

TEST(CameraSceneNode, AnOrthogonalProjectionReadsTheFieldOfViewAsHalfItsHeight)
{
    CCameraSceneNode* camera =
        new CCameraSceneNode(-1, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    core::matrix4 given;
    // A value no lens would produce, so it shows first that the matrix is stored untouched and
    // later that setFOV has replaced it.
    given[0] = 42.0f;
    camera->setProjectionMatrix(given, true);
    EXPECT_TRUE(camera->isOrthogonal());
    EXPECT_EQ(camera->getProjectionMatrix()[0], 42.0f) << "stored as given";

    // The flag given with the matrix decides how the lens is read from now on. Changing the field
    // of view drops the given matrix and builds an orthogonal one in its place.
    camera->setFOV(360.0f);
    const core::matrix4& p = camera->getProjectionMatrix();
    // A volume 720 high and 720 x aspect wide.
    EXPECT_FLOAT_EQ(p[5], 2.0f / 720.0f);
    EXPECT_FLOAT_EQ(p[0], 2.0f / (720.0f * 1.3333334f));
    // Depth is linear here, (z - 1) / 2999, and w stays 1 because p[15] is 1 and p[11] is 0.
    EXPECT_FLOAT_EQ(p[10], 1.0f / 2999.0f);
    EXPECT_FLOAT_EQ(p[14], 1.0f / -2999.0f);
    EXPECT_EQ(p[15], 1.0f);
    EXPECT_EQ(p[11], 0.0f);

    // setMAG is setFOV by another name.
    CCameraSceneNode* other =
        new CCameraSceneNode(-1, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    other->setProjectionMatrix(given, true);
    other->setMAG(360.0f);
    EXPECT_EQ(other->getProjectionMatrix(), camera->getProjectionMatrix());
    other->drop();
    camera->drop();
}

TEST_F(CameraInScene, TakesItsAspectFromTheDriverAndTurnsWithTheOrientation)
{
    // Turned before the camera is added, so that the orientation holds for each projection it
    // builds.
    Driver->setOrientation3D(video::EOO_90);
    ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f),
                                                           core::vector3df(0.0f, 0.0f, 100.0f), 255);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 320.0f / 480.0f);

    // The 2D world pass: an orthogonal volume 720 high, scales swapped by
    // the quarter turn.
    camera->setProjectionMatrix(core::matrix4(), true);
    camera->setFOV(360.0f);
    // a = 2/480 and b = 2/720 are the horizontal and vertical scales before the turn. After it, x
    // has b = 0.00278, while y has b * b / a = 0.00185, which is b times the aspect of 2/3 and not
    // simply a.
    const f32 a = 2.0f / (720.0f * (320.0f / 480.0f));
    const f32 b = 2.0f / 720.0f;
    const core::matrix4& p = camera->getProjectionMatrix();
    EXPECT_NEAR(p[0], b, 1e-6f);
    EXPECT_NEAR(p[5], b * b / a, 1e-6f);
}

TEST(CameraSceneNode, BendsAnUpVectorThatLiesAlongTheView)
{
    // The target is straight above, so view and default up vector are parallel. Their cross
    // product would be zero and leave the matrix without an x axis.
    CCameraSceneNode* camera =
        new CCameraSceneNode(-1, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 100.0f, 0.0f));
    camera->updateAbsolutePosition(false);
    // Outside a scene there is no driver and nothing to register with.
    camera->OnRegisterSceneNode();

    // z is the view (0,1,0); the bent up (0.5,1,0) gives x = (0,0,1) and
    // y = z x x = (1,0,0).
    const core::matrix4& v = camera->getViewMatrix();
    // Each axis is read with a stride of four: x from v[0], v[4], v[8] and y from v[1], v[5],
    // v[9]. v[6] is the Y part of the view direction.
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[4], 0.0f);
    EXPECT_FLOAT_EQ(v[8], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    EXPECT_FLOAT_EQ(v[5], 0.0f);
    EXPECT_FLOAT_EQ(v[9], 0.0f);
    EXPECT_FLOAT_EQ(v[6], 1.0f);
    EXPECT_EQ(camera->getUpVector(), core::vector3df(0.0f, 1.0f, 0.0f)) << "the field itself stays";
    camera->drop();
}

TEST_F(CameraInScene, BuildsAFrustumAroundWhatItSees)
{
    ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    // The frustum is derived from the view, which registration builds from the absolute position,
    // so the order of these two calls matters.
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();
    const SViewFrustum* frustum = camera->getViewFrustum();

    // Outward unit normals: the far plane faces +z at 3000, the near one -z at 1.
    const core::plane3df& far = frustum->planes[SViewFrustum::VF_FAR_PLANE];
    const core::plane3df& near = frustum->planes[SViewFrustum::VF_NEAR_PLANE];
    // A plane holds the points where normal . point + D = 0. For the far plane that is 3000 -
    // 3000, for the near one -1 + 1. The looser tolerance on the far distance allows for rounding
    // at that size.
    EXPECT_NEAR(far.Normal.Z, 1.0f, 1e-5f);
    EXPECT_NEAR(far.D, -3000.0f, 0.5f);
    EXPECT_NEAR(near.Normal.Z, -1.0f, 1e-5f);
    EXPECT_NEAR(near.D, 1.0f, 1e-3f);
    // The box runs from the camera to the far corners.
    EXPECT_NEAR(frustum->boundingBox.MinEdge.Z, 0.0f, 1e-3f);
    EXPECT_NEAR(frustum->boundingBox.MaxEdge.Z, 3000.0f, 1.0f);
    // At depth 3000 the half height is 3000 * tan(36 degrees), about 2180, and the half width is
    // 2/3 of it, about 1453. Both therefore clear the bound of 1000.
    EXPECT_GT(frustum->boundingBox.MaxEdge.X, 1000.0f);
    EXPECT_GT(frustum->boundingBox.MaxEdge.Y, 1000.0f);
}

TEST_F(CameraInScene, RegistersOnlyWhenActiveAndVisible)
{
    ICameraSceneNode* active =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    test::EventLog log;
    test::ProbeNode* child = new test::ProbeNode(active);
    // The parent now holds the child, so the test gives up its own reference and keeps only a
    // borrowed pointer.
    child->logTo(&log, "child")->drop();

    // The result is used as a probe throughout this test: true means the camera was not yet in the
    // camera pass, false that it was already listed.
    ASSERT_TRUE(Manager->registerNodeForRendering(active, nullptr, nullptr, RENDER_PASS_CAMERA)) << "listed once";
    active->OnRegisterSceneNode();
    EXPECT_EQ(log, (test::EventLog{"child:register"}));
    EXPECT_FALSE(Manager->registerNodeForRendering(active, nullptr, nullptr, RENDER_PASS_CAMERA))
        << "the camera's own registration came first and refused this one";

    log.clear();
    active->setVisible(false);
    active->OnRegisterSceneNode();
    EXPECT_TRUE(log.empty()) << "an invisible camera registers neither itself nor its children";

    // A camera that is not active builds its view but does not register.
    ICameraSceneNode* idle =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    Manager->setActiveCamera(active);
    idle->updateAbsolutePosition(false);
    idle->OnRegisterSceneNode();
    // Seen from the origin along +Z this view equals the identity in value. The test therefore
    // asks for the matrix's flag, which tells whether it has been written to.
    EXPECT_FALSE(idle->getViewMatrix().getDefinitelyIdentityMatrix());
    EXPECT_TRUE(Manager->registerNodeForRendering(idle, nullptr, nullptr, RENDER_PASS_CAMERA));
    // The child logs its end: it goes while the log still exists.
    child->remove();
}

TEST(CameraSceneNode, OffersEventsToItsEnabledAnimatorsInOrder)
{
    CCameraSceneNode* camera =
        new CCameraSceneNode(-1, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    test::EventLog log;
    ReceivingAnimator* deaf = new ReceivingAnimator(&log);
    deaf->Enabled = false;
    ReceivingAnimator* passing = new ReceivingAnimator(&log);
    passing->Takes = false;
    ReceivingAnimator* taking = new ReceivingAnimator(&log);
    ReceivingAnimator* late = new ReceivingAnimator(&log);
    // The camera keeps the animators in the order they are added and holds them after the drop.
    // Their counters can be read only until the camera itself is dropped.
    for (ReceivingAnimator* a : {deaf, passing, taking, late}) {
        camera->addAnimator(a);
        a->drop();
    }

    EXPECT_TRUE(camera->OnEvent(SEvent()));
    EXPECT_EQ(deaf->Offered, 0);
    EXPECT_EQ(passing->Offered, 1);
    EXPECT_EQ(taking->Offered, 1);
    EXPECT_EQ(late->Offered, 0) << "the first taker ends the search";

    // Switching off the camera's input stops the event before the animators: the one that was
    // offered the first event is not asked again.
    camera->setInputReceiverEnabled(false);
    EXPECT_FALSE(camera->OnEvent(SEvent()));
    EXPECT_EQ(passing->Offered, 1);
    camera->drop();
}

TEST_F(CameraInScene, ReadsItsSettingsBackButNotTheAspect)
{
    ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f));
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    camera->setFOV(0.5f);
    camera->setAspectRatio(3.0f);
    camera->setTarget(core::vector3df(1.0f, 2.0f, 3.0f));
    camera->serializeAttributes(attributes, nullptr);
    EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Aspect"), 3.0f);

    // Both settings are overwritten after saving, so the old values can come back only from the
    // stored keys.
    camera->setFOV(1.0f);
    camera->setTarget(core::vector3df(0.0f, 0.0f, 0.0f));
    camera->deserializeAttributes(attributes, nullptr);
    EXPECT_FLOAT_EQ(camera->getFOV(), 0.5f);
    EXPECT_EQ(camera->getTarget(), core::vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 320.0f / 480.0f) << "the driver's, not the stored one";

    // Keys that are missing keep their settings.
    io::CAttributes* empty = new io::CAttributes(nullptr);
    camera->deserializeAttributes(empty, nullptr);
    EXPECT_FLOAT_EQ(camera->getFOV(), 0.5f);
    EXPECT_FLOAT_EQ(camera->getFarValue(), 3000.0f);
    empty->drop();
    attributes->drop();
}

// How each way of setting the projection travels through a camera's keys into
// a camera of another scene: the kind always, the matrix itself only when it
// was given from outside; a projection built from the lens is built again.
TEST_F(CameraInScene, KeepsItsProjectionAndItsKindThroughItsKeys)
{
    core::matrix4 given(core::matrix4::EM4CONST_NOTHING);
    given[0] = 0.25f;
    given[5] = 0.5f;
    given[10] = 0.01f;
    given[15] = 1.0f;
    const struct
    {
        const char* name;
        bool orthogonal;
        bool keepsMatrix;
        std::function<void(ICameraSceneNode*)> set;
    } cases[] = {
        {"perspective lens", false, false, [](ICameraSceneNode* c) { c->setFOV(0.9f); }},
        {"orthogonal lens", true, false,
         [](ICameraSceneNode* c) {
             // The identity matrix serves only to make the camera orthogonal. The setFOV that
             // follows replaces it with a matrix built from the lens, which is why this case
             // expects no stored matrix.
             c->setProjectionMatrix(core::matrix4(), true);
             c->setFOV(360.0f);
         }},
        {"given orthogonal", true, true, [&](ICameraSceneNode* c) { c->setProjectionMatrix(given, true); }},
        {"given perspective", false, true, [&](ICameraSceneNode* c) { c->setProjectionMatrix(given, false); }},
    };
    for (const auto& c : cases) {
        ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f),
                                                               core::vector3df(0.0f, 0.0f, 100.0f));
        c.set(camera);
        io::CAttributes* attributes = new io::CAttributes(nullptr);
        camera->serializeAttributes(attributes, nullptr);
        EXPECT_EQ(attributes->getAttributeAsBool("IsOrthogonal"), c.orthogonal) << c.name;
        EXPECT_EQ(attributes->existsAttribute("Projection"), c.keepsMatrix) << c.name;

        ISceneManager* other = Manager->createNewSceneManager(false);
        ICameraSceneNode* read = other->addCameraSceneNode(nullptr, core::vector3df(0.0f, 0.0f, 0.0f),
                                                           core::vector3df(0.0f, 0.0f, 100.0f));
        read->deserializeAttributes(attributes, nullptr);
        EXPECT_EQ(read->isOrthogonal(), c.orthogonal) << c.name;
        // A camera whose matrix was not stored has to arrive at the same sixteen numbers by
        // rebuilding them from the stored lens and the driver's aspect.
        for (u32 i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(read->getProjectionMatrix()[i], camera->getProjectionMatrix()[i]) << c.name << " " << i;

        // A copy moved into the other scene keeps a given matrix too.
        ISceneNode* copy = camera->clone();
        // The root takes its own reference, so the one from clone can be dropped at once and the
        // copy lives as long as the other scene.
        other->getRootSceneNode()->addChild(copy);
        copy->drop();
        for (u32 i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(static_cast<ICameraSceneNode*>(copy)->getProjectionMatrix()[i],
                            camera->getProjectionMatrix()[i])
                << c.name << " " << i;
        // This ends the second scene together with the read camera and the copy, so it has to come
        // after the comparisons.
        other->drop();
        attributes->drop();
        camera->remove();
    }
}

} // namespace
