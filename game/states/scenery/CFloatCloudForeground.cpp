/*
 * Changes the cloud kind so that clouds hold their world height while the camera moves. Placement
 * and spawning are inherited, but movement uses the base class's rule. Play fills the view at once
 * and queues the clouds in m_placedAnims for the camera shift in the next Update.
 */
#include "states/scenery/CFloatCloudForeground.h"

#include "common/draw2d/AnimObject2D.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

namespace {
// New clouds come in up to this far outside the view, and a spacing's
// travel farther; only beyond both is a cloud gone, px.
const float RETIRE_MARGIN = 400.0f;
} // namespace

void CFloatCloudForeground::Play(int count)
{
    const vuz::core::rect<float> view = View();
    const float width = view.getWidth();
    const int n = std::min(count, static_cast<int>(ANIM_COUNT));
    for (int i = 0; i < n; ++i) {
        const int index = ActiveAnim();
        if (index < 0)
            continue;
        // A width of 800 and a count of 4 give slots of 200, so cloud 2 lands between 400 and 600.
        const float slot = width / static_cast<float>(count);
        m_animRelPos[index].X = static_cast<float>(i) * slot
                                + static_cast<float>(Math::Rand(vuz::core::truncateSaturated<int>(slot)));
        m_anims[index]->m_pos.X = m_animRelPos[index].X + view.UpperLeftCorner.X;
        m_placedAnims.push_back(index);
    }
}

void CFloatCloudForeground::SetAnimInitPosition(int i, float posMin, float posMax)
{
    CCloudForeground::SetAnimInitPosition(i, posMin, posMax);
    // Play and UpdateAnimBuffer both write the final x after this.
    m_animRelPos[i].X = 0.0f;
}

bool CFloatCloudForeground::CheckInactive(int i)
{
    const vuz::core::rect<float> view = View();
    // Covers the farthest spawn: -100 px/s and at most 3000 ms make 300 + 400 = 700 px. A smaller
    // margin could retire a cloud before it drifts in.
    const float margin = std::abs(static_cast<float>(m_intervalTimeMax) * m_v.X / 1000.0f) + RETIRE_MARGIN;
    const float w = static_cast<float>(CurrentFrameWidth(i));
    return PosX(i) < view.UpperLeftCorner.X - w - margin || PosX(i) > view.LowerRightCorner.X + w + margin;
}

void CFloatCloudForeground::UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms)
{
    // The parent's version would reset y from the view's bottom at each step.
    CForegroundAnim::UpdateAnimPosition(i, v, ms);
}
