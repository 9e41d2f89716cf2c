/*
 * Feeds a chain of rising balls: Play starts it below the view or stops it, and UpdateAnimBuffer
 * hangs the next ball under the newest.
 */
#include "states/scenery/CLabBallForeground.h"

#include "common/draw2d/AnimObject2D.h"

void CLabBallForeground::Play(int count)
{
    if (count < 0) {
        // The negative value is itself the stop mark: UpdateAnimBuffer returns on it until a later
        // Play stores an index.
        m_currentAnim = count;
        return;
    }
    const int i = ActiveAnim();
    if (i < 0)
        return;
    m_currentAnim = i;
    m_anims[i]->m_pos.Y = View().LowerRightCorner.Y + static_cast<float>(FrameHeight(0));
    m_placedAnims.push_back(i);
}

void CLabBallForeground::UpdateAnimBuffer()
{
    if (m_currentAnim < 0 || m_currentAnim >= ANIM_COUNT)
        return;
    const float y = PosY(m_currentAnim);
    if (y + static_cast<float>(FrameHeight(0) / 2) > SpawnLine())
        return;
    const int i = ActiveAnim();
    if (i < 0)
        return;
    // A speed of -50 and an interval of 2000 put the new ball 100 lower.
    m_currentAnim = i;
    // As far below the previous ball as it rises in one spacing.
    m_anims[i]->m_pos.Y = y + RandomInterval() * m_v.Y / -1000.0f;
}

bool CLabBallForeground::CheckInactive(int i)
{
    return PosY(i) <= View().UpperLeftCorner.Y - static_cast<float>(FrameHeight(0) / 2);
}
