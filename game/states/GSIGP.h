#pragma once

#include "states/GameState.h"
#include "video/IVideoDriver.h"

// A promotion screen the game never enters: the manager can make it, and it
// keeps the screen's orientations from when it was made.
class GSIGP : public GameState
{
public:
    GSIGP();

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}

    // Before leaving for the promotion: every sound stops and every texture goes.
    void ReleaseResForIGP();
    void ReloadResForIGP() {}

    // The driver's 2D and 3D orientations when the state was made; EOO_0 without a driver.
    vuz::video::E_ORTHO_ORIENTATION m_orientation2D;
    vuz::video::E_ORTHO_ORIENTATION m_orientation3D;
};
