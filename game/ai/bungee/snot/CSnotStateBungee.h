#pragma once

#include "ai/bungee/snot/CSnotRoundState.h"
#include "common/base/NoParamSingleton.h"

// The first round: the opponent keeps to the middle of the view, at the
// arena's home column.
class CSnotStateBungee : public CSnotRoundState, public NoParamSingleton<CSnotStateBungee>
{
protected:
    float ChaseHeight(CSnot& snot, CBungeeWorm& hero, float vy0) override;
    void Chase(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void OnSpinEnd(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void UpdateChase(CSnot& snot, CBungeeWorm& hero, float ty) override;
    void BeforeLeavingPhase(CSnot& snot, CBungeeWorm& hero, int phase, float ty) override;
    bool SetsClimbSpeed() const override { return true; }
};
