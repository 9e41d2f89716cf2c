/*
 * Moves a plain camera around a centre with the mouse: the left button turns, the right shifts the
 * centre, and the middle or left and right together zoom. OnEvent records buttons and cursor, and
 * animateNode runs the zoom, centre and rotation steps before placing the camera on a sphere. Each
 * step notes the cursor when its drag begins, shows a provisional value while held and stores it
 * on release. Zoom must run first because the other two stand back while it is active.
 */
#include "scene/cameras/CSceneNodeAnimatorCameraOrbit.h"

#include "core/SEvent.h"
#include "core/vector2d.h"
#include "gui/ICursorControl.h"
#include "scene/cameras/ICameraSceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
const f32 ORBIT_START_ZOOM = 70.0f;
// The nearest the camera is shown to its centre while zooming.
const f32 ORBIT_MIN_SHOWN_ZOOM = 0.1f;
const f64 ORBIT_DEG_TO_RAD = 0.017453292519943295;

// Where three frustum planes meet; (0, 0, 0) when they do not.
core::vector3df orbitFrustumCorner(const SViewFrustum& f, SViewFrustum::VFPLANES side)
{
    core::vector3df corner;
    if (!f.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(f.planes[SViewFrustum::VF_BOTTOM_PLANE],
                                                                         f.planes[side], corner))
        return core::vector3df(0.0f, 0.0f, 0.0f);
    return corner;
}
} // namespace

CSceneNodeAnimatorCameraOrbit::CSceneNodeAnimatorCameraOrbit(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                             f32 zoomSpeed, f32 translationSpeed)
    : CursorControl(cursorControl), Pos(0.0f, 0.0f, 0.0f), Zooming(false), Rotating(false), Translating(false),
      ZoomSpeed(zoomSpeed), RotateSpeed(rotateSpeed), TranslateSpeed(translationSpeed), CurrentZoom(ORBIT_START_ZOOM),
      RotX(0.0f), RotY(0.0f), LastCamera(nullptr), MousePos(0.5f, 0.5f)
{
    // Without a cursor control MousePos stays at the middle, so drags begin and end without
    // changing anything.
    if (CursorControl) {
        CursorControl->grab();
        MousePos = CursorControl->getRelativePosition();
    }
    allKeysUp();
}

CSceneNodeAnimatorCameraOrbit::~CSceneNodeAnimatorCameraOrbit()
{
    if (CursorControl)
        CursorControl->drop();
}

bool CSceneNodeAnimatorCameraOrbit::isMouseKeyDown(s32 key) const
{
    // Index 0 is left, 1 middle and 2 right; any other number counts as not pressed.
    return key >= 0 && key < 3 && MouseKeys[key];
}

void CSceneNodeAnimatorCameraOrbit::allKeysUp()
{
    for (bool& key : MouseKeys)
        key = false;
}

// The reverse of the placement in animateNode: finds both angles and the distance from where the
// camera stands relative to its target.
void CSceneNodeAnimatorCameraOrbit::updateAnimationState()
{
    const core::vector3df d = Pos - OldTarget;
    RotX = static_cast<f32>(core::vector2df(d.X, d.Z).getAngle());
    // The angle is in degrees: turn it before taking its cosine and sine.
    const f64 rxRad = RotX * ORBIT_DEG_TO_RAD;
    // Turns the offset back by RotX, which leaves its horizontal length, the cosine side of the
    // angle in RotY.
    const f32 across = static_cast<f32>(d.X * std::cos(rxRad) - d.Z * std::sin(rxRad));
    RotY = static_cast<f32>(-core::vector2df(across, d.Y).getAngle());
    CurrentZoom = d.getLength();
}

bool CSceneNodeAnimatorCameraOrbit::OnEvent(const SEvent& event)
{
    if (event.eventType != EET_MOUSE_INPUT_EVENT)
        return false;
    switch (static_cast<u32>(event.mouseEvent)) {
    case EMIE_LMOUSE_PRESSED_DOWN: MouseKeys[0] = true; break;
    case EMIE_RMOUSE_PRESSED_DOWN: MouseKeys[2] = true; break;
    case EMIE_MMOUSE_PRESSED_DOWN: MouseKeys[1] = true; break;
    case EMIE_LMOUSE_LEFT_UP: MouseKeys[0] = false; break;
    case EMIE_RMOUSE_LEFT_UP: MouseKeys[2] = false; break;
    case EMIE_MMOUSE_LEFT_UP: MouseKeys[1] = false; break;
    case EMIE_MOUSE_MOVED:
        // Without a cursor control there is no position to read.
        if (CursorControl)
            MousePos = CursorControl->getRelativePosition();
        break;
    case EMIE_MOUSE_WHEEL:
    // Wheel events are left for other receivers, while other mouse events count as handled.
    case EMIE_MOUSE_WHEEL + 1: return false;
    default: break;
    }
    return true;
}

f32 CSceneNodeAnimatorCameraOrbit::stepZoom()
{
    const bool held = (MouseKeys[0] && MouseKeys[2]) || MouseKeys[1];
    // Measured from the start of the drag, so steps do not add up: zoom 70, start 0.5, cursor 0.3
    // and speed 100 give 90.
    const f32 zoomed = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
    // ZoomStart is still that of an earlier drag in this step, so the stored zoom is returned
    // instead of zoomed.
    if (held && !Zooming) {
        ZoomStart = MousePos;
        Zooming = true;
        return CurrentZoom;
    }
    if (held)
        return zoomed < ORBIT_MIN_SHOWN_ZOOM ? ORBIT_MIN_SHOWN_ZOOM : zoomed;
    if (Zooming) {
        // A zoom through the centre is discarded.
        if (zoomed >= 0.0f)
            CurrentZoom = zoomed;
        Zooming = false;
    }
    return CurrentZoom;
}

// Returns the centre to show; Center itself changes only when the drag ends. tx and ty are the
// directions for sideways and vertical cursor movement.
core::vector3df CSceneNodeAnimatorCameraOrbit::stepCentre(const core::vector3df& tx, const core::vector3df& ty)
{
    // Adding the left button to a right drag starts a zoom, which ends this drag and keeps the
    // shift made so far.
    const bool held = MouseKeys[2] && !Zooming;
    if (held && !Translating) {
        TranslateStart = MousePos;
        Translating = true;
        return Center;
    }
    if (!held && !Translating)
        return Center;
    const core::vector3df moved = Center + tx * ((TranslateStart.X - MousePos.X) * TranslateSpeed) +
                                  ty * ((TranslateStart.Y - MousePos.Y) * TranslateSpeed);
    if (!held) {
        Center = moved;
        Translating = false;
    }
    return moved;
}

// rx and ry arrive holding the stored angles and stay so when there is no drag or one has just
// begun. RotX and RotY take the new values on release.
void CSceneNodeAnimatorCameraOrbit::stepRotation(f32& rx, f32& ry)
{
    const bool held = MouseKeys[0] && !Zooming;
    if (held && !Rotating) {
        RotateStart = MousePos;
        Rotating = true;
        return;
    }
    if (!held && !Rotating)
        return;
    rx = RotX + (RotateStart.X - MousePos.X) * RotateSpeed;
    ry = RotY + (RotateStart.Y - MousePos.Y) * RotateSpeed;
    if (!held) {
        RotX = rx;
        RotY = ry;
        Rotating = false;
    }
}

void CSceneNodeAnimatorCameraOrbit::animateNode(ISceneNode* node, u32)
{
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    // A camera not seen in the previous step brings its own target as the centre. The zoom and
    // angles stay as they are here, so its former distance is not taken over.
    if (node != LastCamera) {
        Center = camera->getTarget();
        LastCamera = node;
    }
    OldTarget = camera->getTarget();
    const SViewFrustum* frustum = camera->getViewFrustum();
    const core::vector3df up = camera->getUpVector();
    f32 rx = RotX;
    f32 ry = RotY;

    const f32 z = stepZoom();

    // Sideways on screen: at right angles to both the view line and the up vector.
    core::vector3df tx = (Pos - OldTarget).crossProduct(up);
    tx.normalize();
    // The frustum's far bottom edge gives the camera's horizontal direction; crossed with the view
    // line it yields the vertical drag direction. up.Y decides which way round the view line is
    // taken.
    const core::vector3df w = orbitFrustumCorner(*frustum, SViewFrustum::VF_LEFT_PLANE) -
                              orbitFrustumCorner(*frustum, SViewFrustum::VF_RIGHT_PLANE);
    const core::vector3df d = up.Y > 0.0f ? Pos - OldTarget : OldTarget - Pos;
    core::vector3df ty = w.crossProduct(d);
    ty.normalize();

    const core::vector3df c = stepCentre(tx, ty);
    stepRotation(rx, ry);

    const f64 rxRad = rx * ORBIT_DEG_TO_RAD;
    const f64 ryRad = ry * ORBIT_DEG_TO_RAD;
    OldTarget = c;
    // With zoom 70, both angles at 0 put the camera 70 units along +x from the centre; rx 90 puts
    // it along -z, and ry 90 straight above.
    Pos = c + core::vector3df(static_cast<f32>(z * std::cos(ryRad) * std::cos(rxRad)),
                              static_cast<f32>(z * std::sin(ryRad)),
                              static_cast<f32>(-z * std::cos(ryRad) * std::sin(rxRad)));
    // At right angles to the offset for any angles, so up never lines up with the view. Straight
    // above with rx 0 it is (-1, 0, 0), which lets the camera pass over the top.
    const core::vector3df newUp(static_cast<f32>(-std::sin(ryRad) * std::cos(rxRad)), static_cast<f32>(std::cos(ryRad)),
                                static_cast<f32>(std::sin(ryRad) * std::sin(rxRad)));

    camera->setPosition(Pos);
    camera->setTarget(c);
    camera->setUpVector(newUp);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraOrbit::createClone()
{
    // The copy shares the cursor control and speeds but starts with the default zoom and zero
    // angles, and takes its centre from the first camera it animates.
    return new CSceneNodeAnimatorCameraOrbit(CursorControl, RotateSpeed, ZoomSpeed, TranslateSpeed);
}

} // namespace scene
} // namespace vuz
