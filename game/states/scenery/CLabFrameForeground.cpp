#include "states/scenery/CLabFrameForeground.h"

#include "common/draw2d/AnimObject2D.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <algorithm>

namespace {
// The chain grows while its newest object is no more than this below the
// view, px.
const float SPAWN_BELOW = 100.0f;
} // namespace

void CLabFrameForeground::SetAnimInitPosition(int i, float posMin, float posMax)
{
    const vuz::core::rect<float> view = View();
    const float width = view.getWidth();
    const int x = Math::Rand(vuz::core::truncateSaturated<int>(posMin * width),
                             vuz::core::truncateSaturated<int>(posMax * width), 0);
    SetPos(i, static_cast<float>(x), view.UpperLeftCorner.Y - static_cast<float>(FrameHeight(0) / 2));
    m_animV[i] = m_v;
}

void CLabFrameForeground::Play(int count)
{
    const vuz::core::rect<float> view = View();
    const int h = FrameHeight(0);
    // A frame without height fills no rows: the count alone limits the column.
    const int rows = h > 0 ? vuz::core::truncateSaturated<int>(view.getHeight() / static_cast<float>(h)) + 1 : count;
    const int n = std::min(count, rows);
    for (int i = 0; i < n && i < ANIM_COUNT; ++i) {
        const int index = ActiveAnim();
        if (index < 0)
            continue;
        m_anims[index]->m_pos.Y = view.UpperLeftCorner.Y + static_cast<float>(i * h);
        m_placedAnims.push_back(index);
        // The chain continues below the lowest frame of the column.
        m_currentAnim = index;
    }
}

float CLabFrameForeground::SpawnLine() const
{
    return View().LowerRightCorner.Y + SPAWN_BELOW;
}

void CLabFrameForeground::UpdateAnimBuffer()
{
    if (m_currentAnim < 0 || m_currentAnim >= ANIM_COUNT)
        return;
    const float h = static_cast<float>(FrameHeight(0));
    const float x = PosX(m_currentAnim);
    const float y = PosY(m_currentAnim);
    if (y + static_cast<float>(FrameHeight(0) / 2) > SpawnLine())
        return;
    const int i = ActiveAnim();
    if (i < 0)
        return;
    m_currentAnim = i;
    SetPos(i, x, y + h);
}

bool CLabFrameForeground::CheckInactive(int i)
{
    return PosY(i) < View().UpperLeftCorner.Y - static_cast<float>(FrameHeight(0));
}
