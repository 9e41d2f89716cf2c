#pragma once

#include "ai/framework/CActor.h"

// A sign-like switch that shows "off" in the player's language until a boss
// trigger turns it on for good; only the first hero aims at it while it is
// off. It has no body.
class CSwitch : public CActor
{
public:
    // The sprite holds one animation per language after each of these.
    static constexpr int ANIM_ON = 0;
    static constexpr int ANIM_OFF = 6;

    CSwitch();

    // The record is read as every actor's.
    using CActor::Init;
    void Update() override;
    bool IsAutoAimingTarget(int player) override;
    void Activate() override;
    void ActivateByTrigger() override;
    bool Init() override;
    bool Release() override { return true; }

    bool m_bSwitched;

private:
    // Not forced: the animation running for the same picture goes on.
    void ShowSwitchAnimation();
};
