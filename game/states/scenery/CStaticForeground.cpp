/*
 * Holds an overlay in place: UpdateAnimBuffer asks for an object when slot 0 is idle,
 * UpdateAnimPosition pins it at zero, and Draw paints active objects at the screen's centre.
 */
#include "states/scenery/CStaticForeground.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"

namespace {
// Farther out than this the overlay would go; it never moves, so it stays.
const float OVERLAY_RETIRE_MARGIN = 100.0f;
} // namespace

void CStaticForeground::UpdateAnimBuffer()
{
    if (!IsActive(0))
        ActiveAnim();
}

bool CStaticForeground::CheckInactive(int i)
{
    return IsOutsideRelative(i, OVERLAY_RETIRE_MARGIN);
}

void CStaticForeground::UpdateAnimPosition(int i, const vuz::core::vector2df&, float)
{
    m_animRelPos[i].X = 0.0f;
    SetPos(i, 0.0f, 0.0f);
}

void CStaticForeground::Draw()
{
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (!IsActive(i))
            continue;
        AnimObject2D* anim = m_anims[i];
        // The centre is lent to the object for this one draw; putting the old position back keeps
        // the position the other methods work with.
        const vuz::core::vector3df kept = anim->m_pos;
        anim->m_pos.X = static_cast<float>(SCREEN_WIDTH / 2);
        anim->m_pos.Y = static_cast<float>(SCREEN_HEIGHT / 2);
        anim->Draw();
        anim->m_pos = kept;
    }
}
