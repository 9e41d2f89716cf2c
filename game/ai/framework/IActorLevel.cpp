/*
 * Supplies the level interface's shared answers: conversion between world and logic screen, empty
 * defaults for levels without actors or triggers, and the search for the nearest living hero. The
 * conversions all start from GetCameraRect, so a level that overrides it changes them together.
 * The running level is held in one static pointer that is not owned here.
 */
#include "ai/framework/IActorLevel.h"

#include "ai/framework/CActor.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

IActorLevel* IActorLevel::s_current = nullptr;

vuz::core::rectf IActorLevel::GetCameraRect() const
{
    const vuz::core::vector2df centre = GetCameraCentre();
    const float halfWidth = static_cast<float>(GetCameraWidth()) / 2.0f;
    const float halfHeight = static_cast<float>(GetCameraHeight()) / 2.0f;
    // A centre x of 500 and a width of 480 give 260 to 740.
    return vuz::core::rectf(centre.X - halfWidth, centre.Y - halfHeight, centre.X + halfWidth, centre.Y + halfHeight);
}

namespace {

// World pixels per logic screen pixel on each axis; 1 while a size is unset.
vuz::core::vector2df WorldPerScreenPixel(const vuz::core::rectf& camera)
{
    // Guards the divisions here and in GetScreenPoint, which divides by this result.
    if (LOGIC_SCREEN_WIDTH <= 0 || LOGIC_SCREEN_HEIGHT <= 0 || camera.getWidth() <= 0.0f || camera.getHeight() <= 0.0f)
        return vuz::core::vector2df(1.0f, 1.0f);
    return vuz::core::vector2df(camera.getWidth() / static_cast<float>(LOGIC_SCREEN_WIDTH),
                                camera.getHeight() / static_cast<float>(LOGIC_SCREEN_HEIGHT));
}

} // namespace

// The inverse of GetWorldPoint; both must use the same rectangle and scale. With a camera 960 wide
// on a screen 480 wide, a point 100 world pixels from the left edge shows at x 50.
vuz::core::vector2df IActorLevel::GetScreenPoint(const vuz::core::vector2df& world) const
{
    const vuz::core::rectf camera = GetCameraRect();
    const vuz::core::vector2df scale = WorldPerScreenPixel(camera);
    return vuz::core::vector2df((world.X - camera.UpperLeftCorner.X) / scale.X,
                                (world.Y - camera.UpperLeftCorner.Y) / scale.Y);
}

vuz::core::vector2df IActorLevel::GetWorldPoint(const vuz::core::vector2df& screen) const
{
    const vuz::core::rectf camera = GetCameraRect();
    const vuz::core::vector2df scale = WorldPerScreenPixel(camera);
    return vuz::core::vector2df(camera.UpperLeftCorner.X + screen.X * scale.X,
                                camera.UpperLeftCorner.Y + screen.Y * scale.Y);
}

vuz::core::position2d<int> IActorLevel::GetEditorPointer() const
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    // Without a mouse the pointer counts as the screen's top left corner.
    const vuz::core::vector2df screen(mouse ? static_cast<float>(mouse->m_cursorX) : 0.0f,
                                      mouse ? static_cast<float>(mouse->m_cursorY) : 0.0f);
    const vuz::core::vector2df world = GetWorldPoint(screen);
    return vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(world.X),
                                      vuz::core::truncateSaturated<int>(world.Y));
}

void IActorLevel::GetLevelArea(float& left, float& top, float& right, float& bottom) const
{
    left = top = right = bottom = 0.0f;
}

vuz::core::array<CActor*>& IActorLevel::GetActorList()
{
    static vuz::core::array<CActor*> none;
    // The list is shared by every level using this default, so it is emptied on each call to drop
    // whatever an earlier caller added.
    none.clear();
    return none;
}

vuz::core::array<CActor*>& IActorLevel::GetActiveActorList()
{
    // A level that overrides only GetActorList has all its actors count as active.
    return GetActorList();
}

vuz::core::array<CTrigger*>& IActorLevel::GetTriggerList()
{
    static vuz::core::array<CTrigger*> none;
    none.clear();
    return none;
}

CActor* IActorLevel::GetNearestMainPlayer(CActor* actor, NEAR_ORIENTATION orientation) const
{
    CActor* nearest = nullptr;
    float nearestDistance = 0.0f;
    // A null actor skips the search and gets main player 0.
    for (int i = 0; actor && i < GetMainPlayerCount(); ++i) {
        if (!IsMainPlayerAlive(i))
            continue;
        CActor* player = GetMainPlayer(i);
        // An axis not asked for adds nothing. From (0, 0), a hero at (30, 100) beats one at (50,
        // 0) along x, 900 to 2500, but loses on both axes, 10900 to 2500.
        const float dx = (orientation & NEAR_ORIENTATION_X) ? player->m_pos.X - actor->m_pos.X : 0.0f;
        const float dy = (orientation & NEAR_ORIENTATION_Y) ? player->m_pos.Y - actor->m_pos.Y : 0.0f;
        const float distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = player;
            nearestDistance = distance;
        }
    }
    // Still null when the level has no main player 0, as with the default GetMainPlayer.
    return nearest ? nearest : GetMainPlayer(0);
}
