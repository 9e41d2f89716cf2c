#pragma once

#include "ai/framework/CActor.h"

// The button drawn beside an electric fan, built for CLASS_ID 119: the
// trigger that switches the fan flips its look once. Only the first hero
// aims at it.
//
// Record fields: FLAGS bit 0 clear facing right; FAN_BUTTON_OPEN 1 open.
class CElectSwitch : public CActor
{
public:
    static constexpr int CLASS_ID = 119;
    enum RecordField
    {
        RECORD_FLAGS = 4,
        RECORD_OPEN = 63,
    };
    // Closed and open; each is followed by its switching animation.
    enum Anim
    {
        ANIM_CLOSED = 0,
        ANIM_OPEN = 2,
        ANIM_COUNT = 4,
    };

    CElectSwitch();

    // Record and sprite, facing and FAN_BUTTON_OPEN, then Init(); the
    // framework's result.
    bool Init(const short* record) override;
    // The class sprite with its four animations.
    bool LoadRes() override;
    // The framework's activation, showing open or closed, state init.
    void Activate() override;
    // Flips open and closed and plays the switching animation, only the
    // first time.
    void ActivateByTrigger() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }

    bool m_bOpen;
    bool m_bToggled;

private:
    void ShowState();
};
