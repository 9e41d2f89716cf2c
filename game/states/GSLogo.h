#pragma once

#include "states/GSPictureState.h"

class AnimObject2D;

// The maker's logo, the first screen after start-up: the logo picture with
// the logo's animation played once over it, for a fixed time, then a fade to
// black into the legal notice.
class GSLogo : public GSPictureState
{
public:
    // ms.
    static constexpr int SHOW_TIME = 5000;

    GSLogo();
    ~GSLogo() override;

    void Enter() override;
    void Exit() override;
    void Update() override;
    void Draw() const override;

    // ms; the fade starts when it reaches 0.
    int m_timeLeft;
    // Owned.
    AnimObject2D* m_logoSprite;
    // Kept for a step-wise loading the game does not use.
    int m_loadingStep;
};
