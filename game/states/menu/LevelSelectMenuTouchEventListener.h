#pragma once

#include "common/input/TouchEventListener.h"

class MSLevelSelectMenu;

// Turns the touches on the level-selection page into drags of the card row
// and taps: a fast flick moves several slots at once, a slow drag one slot
// per 80 pixels, and a touch that never moved is a tap.
class LevelSelectMenuTouchEventListener : public TouchEventListener
{
public:
    // Logic pixels a slow drag covers per slot.
    static constexpr float STEP_PIXELS = 80.0f;
    // Logic pixels per ms above which a move is a flick.
    static constexpr float FLICK_SPEED = 2000.0f;
    // Slots a flick moves at most.
    static constexpr int MAX_FLICK_SLOTS = 6;

    explicit LevelSelectMenuTouchEventListener(MSLevelSelectMenu* page);
    ~LevelSelectMenuTouchEventListener() override;

    void TouchBegan(float x, float y, double time) override;
    void TouchMoved(float x, float y, double time) override;
    void TouchEnded(float x, float y, double time) override;
    void TouchCancelled(float x, float y, double time) override;

    MSLevelSelectMenu* m_pPage;
    bool m_bTouching;
    float m_startX;
    float m_startY;
    double m_startTime;
    bool m_bMoved;
    float m_lastX;
    float m_lastY;
    double m_lastTime;
    // 80-pixel steps taken since the touch began.
    float m_fSteps;
};
