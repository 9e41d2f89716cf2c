#include "states/LevelCameraView.h"

#include "ai/framework/CActor.h"
#include "states/GSLevel.h"

int LevelCameraView::GetMainPlayerCount() const
{
    return m_level.GetMainPlayerCount();
}

CActor* LevelCameraView::GetMainPlayer(int i) const
{
    return m_level.GetMainPlayer(i);
}

bool LevelCameraView::IsMainPlayerAlive(int i) const
{
    CActor* player = GetMainPlayer(i);
    return player && !player->IsDead();
}

bool LevelCameraView::IsMainPlayerGameOver(int) const
{
    return false;
}

CameraRope LevelCameraView::GetMainPlayerRope(int) const
{
    return CameraRope();
}

vuz::core::rect<float> LevelCameraView::GetLevelArea() const
{
    // The level's own area, so the camera and the heroes agree on it.
    vuz::core::rect<float> area;
    m_level.GetLevelArea(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.LowerRightCorner.X,
                         area.LowerRightCorner.Y);
    return area;
}
