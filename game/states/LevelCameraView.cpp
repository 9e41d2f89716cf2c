#include "states/LevelCameraView.h"

#include "ai/framework/CActor.h"
#include "states/GSLevel.h"
#include "states/Game.h"

int LevelCameraView::GetMainPlayerCount() const
{
    return static_cast<int>(m_level.m_mainPlayers.size());
}

CActor* LevelCameraView::GetMainPlayer(int i) const
{
    return m_level.m_mainPlayers[static_cast<vuz::u32>(i)];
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
    return vuz::core::rect<float>(0.0f, 0.0f, static_cast<float>(Game::m_curLevelRightFringe),
                                  static_cast<float>(Game::m_curLevelBottomFringe));
}
