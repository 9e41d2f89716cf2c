#pragma once

#include "states/GSPictureState.h"

// The legal notice after the logo: its picture for a fixed time, then a fade
// to black into the splash.
class GSLegal : public GSPictureState
{
public:
    // ms.
    static constexpr int SHOW_TIME = 3000;

    GSLegal();
    ~GSLegal() override {}

    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // ms; the fade starts when it reaches 0.
    int m_timeLeft;
};
