#pragma once

#include "states/GameState.h"

class IPhonePad;

// The game state in which one level is played.
class GSLevel : public GameState
{
public:
    // Loading steps count up; a negative step means loading is over.
    static const int LOADING_OVER = -1;

    GSLevel();
    ~GSLevel() override;

    void Enter() override;
    void Exit() override;
    void Update() override {}
    void Draw() const override {}

    bool HasLoadingFinished() const { return m_loadingStep < 0; }

    int m_loadingStep;
    bool m_bTutorialShowing;
    IPhonePad* m_pad;
};
