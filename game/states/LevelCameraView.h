#pragma once

#include "states/ICameraLevel.h"

class GSLevel;

// The level state as its camera sees it: the level's main players and the
// area between the level's origin and the fringes of the level table.
class LevelCameraView : public ICameraLevel
{
public:
    explicit LevelCameraView(const GSLevel& level) : m_level(level) {}

    int GetMainPlayerCount() const override;
    CActor* GetMainPlayer(int i) const override;
    // Alive while it has hit points.
    bool IsMainPlayerAlive(int i) const override;
    // No hero is out of lives: the level keeps no lives.
    bool IsMainPlayerGameOver(int i) const override;
    // The level's heroes hold no rope.
    CameraRope GetMainPlayerRope(int i) const override;
    vuz::core::rect<float> GetLevelArea() const override;

private:
    const GSLevel& m_level;
};
