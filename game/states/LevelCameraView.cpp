#include "states/LevelCameraView.h"

#include "ai/bungee/worm/CBungeeWorm.h"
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

CameraRope LevelCameraView::GetMainPlayerRope(int i) const
{
    CameraRope rope;
    const CBungeeWorm* hero = dynamic_cast<const CBungeeWorm*>(GetMainPlayer(i));
    if (!hero)
        return rope;
    // In the water the view no longer leads the hero by its offset.
    rope.ropeIndex = hero->m_nPhase == BUNGEE_PHASE_DONE ? -1 : 0;
    rope.ropeOffset = hero->m_fCameraOffset;
    rope.stateNumber = hero->m_nRopeDamage;
    rope.ropeFlag = hero->m_bHalfCut;
    rope.ropeCounter = hero->m_nFinishTimer;
    return rope;
}

vuz::core::rect<float> LevelCameraView::GetLevelArea() const
{
    // The level's own area, so the camera and the heroes agree on it.
    vuz::core::rect<float> area;
    m_level.GetLevelArea(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.LowerRightCorner.X,
                         area.LowerRightCorner.Y);
    return area;
}
