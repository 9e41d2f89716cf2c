#pragma once

#include "ai/bungee/snot/CSnotRoundState.h"
#include "common/base/NoParamSingleton.h"

// The second round: the opponent hunts the hero itself, at every change of
// its stroke, and in two-player play turns to the other hero at each top.
class CSnotStateBungee2 : public CSnotRoundState, public NoParamSingleton<CSnotStateBungee2>
{
protected:
    float ChaseHeight(CSnot& snot, CBungeeWorm& hero, float vy0) override;
    // Stores the hero's column and the height as the target and chases it.
    void Chase(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void OnSpinEnd(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void UpdateChase(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void AfterLeavingPhase(CSnot& snot, CBungeeWorm& hero, int phase, float ty) override;
    bool ClimbsAfterBump() const override { return true; }
};
