/*
 * Keeps clouds at a steady height above the view's bottom edge and brings in new ones on either
 * side. The base class's Update drives it: clouds move and retire first, then UpdateAnimBuffer
 * takes free ones from ActiveAnim. That call runs SetAnimInitPosition, which settles height and
 * speed, and the side's own x is written over the result afterwards.
 */
#include "states/scenery/CCloudForeground.h"

#include "common/draw2d/AnimObject2D.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <algorithm>

namespace {
// A side with no cloud this close to the view gets a new one, px.
const float SPAWN_MARGIN = 400.0f;
} // namespace

void CCloudForeground::SetAnimInitPosition(int i, float posMin, float posMax)
{
    const vuz::core::rect<float> view = View();
    const float height = view.getHeight();
    const int halfWidth = FrameWidth(0) / 2;
    m_animRelPos[i].X = static_cast<float>(halfWidth) + view.getWidth();
    m_animRelPos[i].Y = static_cast<float>(Math::Rand(vuz::core::truncateSaturated<int>(posMin * height),
                                                      vuz::core::truncateSaturated<int>(posMax * height), 0));
    // World y grows downward, so the height is subtracted: 200 above a bottom edge at 1000 gives y
    // 800.
    SetPos(i, view.LowerRightCorner.X + static_cast<float>(halfWidth), view.LowerRightCorner.Y - m_animRelPos[i].Y);
    m_animV[i].X = ParallaxFactor(m_animRelPos[i].Y) * m_v.X;
}

float CCloudForeground::ParallaxFactor(float heightAboveBottom) const
{
    // Without a reference height (bad level data) every cloud keeps the
    // kind's speed.
    if (m_posV0 == 0.0f)
        return 1.0f;
    // With m_posV0 at 1, a cloud 300 px up a 600 px view gets 0.5, half the kind's speed. The
    // factor reaches 0 at the height fraction m_posV0 and turns negative above it.
    return (m_posV0 - heightAboveBottom / View().getHeight()) / m_posV0;
}

void CCloudForeground::UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms)
{
    const float dx = ms * v.X / 1000.0f;
    m_animRelPos[i].X += dx;
    // The y is taken anew from the view's bottom each time, so the cloud follows the camera
    // vertically; v.Y is not used.
    SetPos(i, PosX(i) + dx, View().LowerRightCorner.Y - m_animRelPos[i].Y);
}

void CCloudForeground::UpdateAnimBuffer()
{
    const vuz::core::rect<float> view = View();
    const float left = view.UpperLeftCorner.X;
    const float right = view.LowerRightCorner.X;
    // Starting from the view's edges gives a side with no cloud beyond it a gap of 0, which is
    // under the margin.
    float minX = left;
    float maxX = right;
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (!IsActive(i))
            continue;
        minX = std::min(minX, PosX(i));
        maxX = std::max(maxX, PosX(i));
    }
    // Signed like the speed: -100 px/s and 2000 ms give -200, which puts a left cloud at -600 and
    // a right one 600 px past the right edge.
    const float travel = RandomInterval() * m_v.X / 1000.0f;
    if (left - minX < SPAWN_MARGIN) {
        const int i = ActiveAnim();
        if (i >= 0) {
            m_animRelPos[i].X = travel - SPAWN_MARGIN;
            m_anims[i]->m_pos.X = m_animRelPos[i].X + left;
        }
    }
    if (maxX - right < SPAWN_MARGIN) {
        const int i = ActiveAnim();
        if (i >= 0) {
            m_animRelPos[i].X = -travel + SPAWN_MARGIN + (right - left);
            m_anims[i]->m_pos.X = m_animRelPos[i].X + left;
        }
    }
}

bool CCloudForeground::CheckInactive(int i)
{
    const vuz::core::rect<float> view = View();
    const float w = static_cast<float>(CurrentFrameWidth(i));
    return PosX(i) < view.UpperLeftCorner.X - w || PosX(i) > view.LowerRightCorner.X + w;
}
