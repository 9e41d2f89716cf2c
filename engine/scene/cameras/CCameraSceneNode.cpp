/*
 * Turns a lens, a position, a target and an up vector into the projection, view and frustum planes
 * kept together in ViewArea. Lens setters rebuild the projection at once, while a new target or up
 * vector waits for OnRegisterSceneNode, which writes the view and then the planes. render only
 * passes the two stored matrices to the driver. A projection set from outside replaces the built
 * one until something rebuilds it from the lens.
 */
#include "scene/cameras/CCameraSceneNode.h"

#include "io/IAttributes.h"
#include "scene/NodeAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
const f32 DEFAULT_FOVY = 1.2566371f; // 72 degrees
const f32 DEFAULT_ASPECT = 1.3333334f;
const f32 DEFAULT_NEAR = 1.0f;
const f32 DEFAULT_FAR = 3000.0f;
// How close to parallel the up vector and the view may come.
const f32 PARALLEL_TOLERANCE = 0.000001f;

// Zero vectors stay as they are.
core::vector3df normalised(core::vector3df v)
{
    return v.normalize();
}

// Null before the camera belongs to a scene, so callers must test the result.
video::IVideoDriver* driverOf(ISceneManager* manager)
{
    return manager ? manager->getVideoDriver() : nullptr;
}

// Normal and distance scaled so that the normal has unit length and points
// out of the volume.
core::plane3df outwardPlane(f32 x, f32 y, f32 z, f32 d)
{
    core::plane3df plane(core::vector3df(x, y, z), d);
    const f32 length = plane.Normal.getLength();
    if (length != 0.0f) {
        // D takes the same factor as the normal, so the plane stays where it was: normal (0, 0, 2)
        // with D -4 becomes (0, 0, -1) with D 2, still at z = 2. A zero normal is left alone,
        // since it cannot be scaled to unit length.
        const f32 scale = -1.0f / length;
        plane.Normal *= scale;
        plane.D *= scale;
    }
    return plane;
}
} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
    : ICameraSceneNode(id, position, core::quaternion(0.0f, 0.0f, 0.0f, 1.0f), core::vector3df(1.0f, 1.0f, 1.0f)),
      Target(lookat), UpVector(0.0f, 1.0f, 0.0f), Fovy(DEFAULT_FOVY), Aspect(DEFAULT_ASPECT), ZNear(DEFAULT_NEAR),
      ZFar(DEFAULT_FAR), InputReceiverEnabled(true)
{
    // The projection is usable from here on; the view is first written when the camera is
    // registered.
    recalculateProjectionMatrix();
}

// Stores the matrix exactly as given, without the turn for screen orientation that built
// projections get. The lens fields keep their old values, so the getters may no longer describe
// what is drawn. The planes are not touched here.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
    IsOrthogonal = isOrthogonal;
    ViewArea.Matrices[video::ETS_PROJECTION] = projection;
    ProjectionGiven = true;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
    return ViewArea.Matrices[video::ETS_PROJECTION];
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
    return ViewArea.Matrices[video::ETS_VIEW];
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
    // Switched-off input reports the event as not handled, so the caller can offer it elsewhere.
    if (!InputReceiverEnabled)
        return false;
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it) {
        if ((*it)->isEventReceiverEnabled() && (*it)->OnEvent(event))
            return true;
    }
    return false;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
    ZNear = zn;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
    ZFar = zf;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
    Aspect = aspect;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
    Fovy = fovy;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(f32 mag)
{
    setFOV(mag);
}

// Both branches map depth to 0 at ZNear and 1 at ZFar. The two must differ, and Aspect and the
// lens value must not be zero, because they are divided by.
void CCameraSceneNode::recalculateProjectionMatrix()
{
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    if (isOrthogonal()) {
        // Here Fovy is no angle but half the height of the visible box in world units. With Fovy
        // 10 and Aspect 2, m[0] is 0.05 and m[5] is 0.1, so x = 20 and y = 10 land on the edges at
        // 1.
        m[0] = 2.0f / (2.0f * Fovy * Aspect);
        m[5] = 2.0f / (2.0f * Fovy);
        m[10] = 1.0f / (ZFar - ZNear);
        m[14] = ZNear / (ZNear - ZFar);
        m[15] = 1.0f;
    } else {
        // The cotangent of half the vertical angle: 72 degrees gives about 1.376 for m[5], and
        // 1.032 for m[0] at 4:3.
        const f64 h = 1.0 / std::tan(static_cast<f64>(Fovy * 0.5f));
        m[0] = static_cast<f32>(h / Aspect);
        m[5] = static_cast<f32>(h);
        m[10] = ZFar / (ZFar - ZNear);
        // Copies the view depth into w, so that the later division by w makes distant things
        // smaller.
        m[11] = 1.0f;
        m[14] = -(ZNear * ZFar) / (ZFar - ZNear);
    }
    m.setDefinitelyIdentityMatrix(false);
    // Before the camera joins a scene there is no orientation to follow.
    if (video::IVideoDriver* driver = driverOf(SceneManager))
        driver->Orientation3DProjectionTransform(m.pointer(), driver->getOrientation3D());
    ViewArea.Matrices[video::ETS_PROJECTION] = m;
    // Any rebuild discards a matrix set from outside, so calling setFOV or another lens setter
    // after setProjectionMatrix goes back to the lens.
    ProjectionGiven = false;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
    // A hidden camera keeps its last view and planes and skips the base registration too.
    if (!isVisible())
        return;

    const core::vector3df pos = getAbsolutePosition();
    core::vector3df up = normalised(UpVector);
    const core::vector3df forward = normalised(Target - pos);
    // The size of the cosine between two unit vectors, 1 when they are parallel either way.
    // Looking straight down with up (0, 1, 0) gives 1; up then becomes (0.5, 1, 0), and its cross
    // product with the view is no longer zero, so a side axis exists.
    const f32 d = std::fabs(forward.dotProduct(up));
    // Bent, not normalised again: looking along the up vector needs another up.
    if (d + PARALLEL_TOLERANCE >= 1.0f && d - PARALLEL_TOLERANCE <= 1.0f)
        up.X += 0.5f;

    // Left-handed axes: looking along +z with up +y gives x = (1, 0, 0) and y = (0, 1, 0). y needs
    // no normalising, as it is the product of two perpendicular unit vectors.
    const core::vector3df z = forward;
    const core::vector3df x = normalised(up.crossProduct(z));
    const core::vector3df y = z.crossProduct(x);
    core::matrix4& view = ViewArea.Matrices[video::ETS_VIEW];
    // Each axis fills a column, and the last row moves the camera's position to the origin. A
    // camera at (0, 0, -10) looking along +z gets view[14] = 10, which puts the world origin 10
    // units ahead.
    view[0] = x.X;
    view[4] = x.Y;
    view[8] = x.Z;
    view[1] = y.X;
    view[5] = y.Y;
    view[9] = y.Z;
    view[2] = z.X;
    view[6] = z.Y;
    view[10] = z.Z;
    view[12] = -x.dotProduct(pos);
    view[13] = -y.dotProduct(pos);
    view[14] = -z.dotProduct(pos);
    view[3] = view[7] = view[11] = 0.0f;
    view[15] = 1.0f;
    view.setDefinitelyIdentityMatrix(false);

    // A camera outside any scene has no driver to turn its view for and
    // nothing to register with.
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (driver)
        driver->Orientation3DViewTransform(view.pointer(), driver->getOrientation3D());
    // recalculateViewArea reads the combined view-projection matrix, so this step belongs after
    // the view is finished and turned, and before the planes are taken.
    ViewArea.setTransformState(video::ETS_VIEW);
    recalculateViewArea();

    // Other cameras still get a current view and frustum above; they just do not take part in the
    // camera pass.
    if (SceneManager && SceneManager->getActiveCamera() == this)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_CAMERA, nullptr,
                                               SCENE_NODE_OWN_LAYER);

    ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render(void*)
{
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (!driver)
        return;
    driver->setTransform(video::ETS_PROJECTION, ViewArea.Matrices[video::ETS_PROJECTION]);
    driver->setTransform(video::ETS_VIEW, ViewArea.Matrices[video::ETS_VIEW]);
}

void CCameraSceneNode::recalculateViewArea()
{
    ViewArea.cameraPosition = getAbsolutePosition();

    const core::matrix4& m = ViewArea.Matrices[SViewFrustum::ETS_VIEW_PROJECTION];
    core::plane3df* planes = ViewArea.planes;
    planes[SViewFrustum::VF_FAR_PLANE] = outwardPlane(m[3] - m[2], m[7] - m[6], m[11] - m[10], m[15] - m[14]);
    // Depth starts at 0 and not at -w, so the near limit is z alone, without the w column.
    planes[SViewFrustum::VF_NEAR_PLANE] = outwardPlane(m[2], m[6], m[10], m[14]);
    planes[SViewFrustum::VF_LEFT_PLANE] = outwardPlane(m[3] + m[0], m[7] + m[4], m[11] + m[8], m[15] + m[12]);
    planes[SViewFrustum::VF_RIGHT_PLANE] = outwardPlane(m[3] - m[0], m[7] - m[4], m[11] - m[8], m[15] - m[12]);
    planes[SViewFrustum::VF_BOTTOM_PLANE] = outwardPlane(m[3] + m[1], m[7] + m[5], m[11] + m[9], m[15] + m[13]);
    planes[SViewFrustum::VF_TOP_PLANE] = outwardPlane(m[3] - m[1], m[7] - m[5], m[11] - m[9], m[15] - m[13]);

    // Comes last because the box is worked out from the planes just set.
    ViewArea.recalculateBoundingBox();
}

f32 CCameraSceneNode::aspectFromDriver() const
{
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (!driver)
        return DEFAULT_ASPECT;
    const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
    // Converted before dividing: 1280 by 720 must give 1.778, where whole numbers would give 1.
    return static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
}

// A projection given from outside is not built from the lens: it stays.
void CCameraSceneNode::onChangedSceneManager()
{
    Aspect = aspectFromDriver();
    if (!ProjectionGiven)
        recalculateProjectionMatrix();
    recalculateViewArea();
}

ISceneNode* CCameraSceneNode::clone()
{
    CCameraSceneNode* copy = new CCameraSceneNode(ID, RelativeTranslation, Target);
    copy->cloneMembers(this);
    // Runs after the constructor and overwrites the projection built there, so the copy has the
    // same matrices without a rebuild.
    copy->copyCameraMembers(*this);
    return copy;
}

void CCameraSceneNode::copyCameraMembers(const CCameraSceneNode& from)
{
    Target = from.Target;
    UpVector = from.UpVector;
    Fovy = from.Fovy;
    Aspect = from.Aspect;
    ZNear = from.ZNear;
    ZFar = from.ZFar;
    ViewArea = from.ViewArea;
    IsOrthogonal = from.IsOrthogonal;
    InputReceiverEnabled = from.InputReceiverEnabled;
    // Travels with the copied matrices; without it a copy would save only its lens and lose a
    // projection set from outside.
    ProjectionGiven = from.ProjectionGiven;
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addVector3d("Target", Target, false);
    out->addVector3d("UpVector", UpVector, false);
    out->addFloat("Fovy", Fovy, false);
    out->addFloat("Aspect", Aspect, false);
    out->addFloat("ZNear", ZNear, false);
    out->addFloat("ZFar", ZFar, false);
    out->addBool("IsOrthogonal", IsOrthogonal, false);
    // A built projection is left out because loading makes it again from the lens, while one set
    // from outside cannot be recovered that way.
    if (ProjectionGiven)
        out->addMatrix("Projection", ViewArea.Matrices[video::ETS_PROJECTION], false);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    // Missing keys keep their settings, as the node base does.
    if (in->existsAttribute("Target"))
        Target = in->getAttributeAsVector3d("Target");
    if (in->existsAttribute("UpVector"))
        UpVector = in->getAttributeAsVector3d("UpVector");
    // Lens values go straight into the fields, not through the setters, so the projection is built
    // once, after all of them are known.
    if (in->existsAttribute("Fovy"))
        Fovy = in->getAttributeAsFloat("Fovy");
    if (in->existsAttribute("ZNear"))
        ZNear = in->getAttributeAsFloat("ZNear");
    if (in->existsAttribute("ZFar"))
        ZFar = in->getAttributeAsFloat("ZFar");
    const NodeAttributeReader read(in);
    bool orthogonal = IsOrthogonal;
    if (read.readBool("IsOrthogonal", orthogonal))
        IsOrthogonal = orthogonal;
    Aspect = aspectFromDriver();
    // Needs IsOrthogonal read first, as it picks the branch. It also clears ProjectionGiven, so a
    // stored matrix has to be applied after it; without one, the built projection stands.
    recalculateProjectionMatrix();
    core::matrix4 projection;
    if (read.readMatrix("Projection", projection))
        setProjectionMatrix(projection, IsOrthogonal);
    recalculateViewArea();
}

} // namespace scene
} // namespace vuz
