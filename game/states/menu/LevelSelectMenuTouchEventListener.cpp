/*
 * Tells flicks, slow drags and taps apart and passes them to the level-selection page. TouchBegan
 * resets the state, TouchMoved compares the new point with the last one for speed and with the
 * first one for distance, and TouchEnded reports a tap when no move has dragged the row.
 */
#include "states/menu/LevelSelectMenuTouchEventListener.h"

#include "states/menu/MSLevelSelectMenu.h"

#include <algorithm>
#include <cmath>

LevelSelectMenuTouchEventListener::LevelSelectMenuTouchEventListener(MSLevelSelectMenu* page)
    : m_pPage(page), m_bTouching(false), m_startX(0.0f), m_startY(0.0f), m_startTime(0.0), m_bMoved(false),
      m_lastX(0.0f), m_lastY(0.0f), m_lastTime(0.0), m_fSteps(0.0f)
{
}

LevelSelectMenuTouchEventListener::~LevelSelectMenuTouchEventListener() = default;

void LevelSelectMenuTouchEventListener::TouchBegan(float x, float y, double time)
{
    m_bTouching = true;
    m_startX = m_lastX = x;
    m_startY = m_lastY = y;
    m_startTime = m_lastTime = time;
    m_bMoved = false;
    m_fSteps = 0.0f;
}

void LevelSelectMenuTouchEventListener::TouchMoved(float x, float y, double time)
{
    if (!m_bTouching)
        return;
    const double dt = time - m_lastTime;
    // Two events with the same time give speed 0 and go by distance, which avoids a division by
    // zero.
    const double speed = dt > 0.0 ? (x - m_lastX) / dt : 0.0;
    if (dt > 0.0 && std::fabs(speed) > FLICK_SPEED) {
        m_bMoved = true;
        // A speed of 3500 gives 3.5, cut to 3 slots below; -9000 is held at -6.
        const double slots = std::min(std::max(speed * 0.001, -double(MAX_FLICK_SLOTS)), double(MAX_FLICK_SLOTS));
        m_pPage->OnDrag(static_cast<int>(slots));
    } else {
        // Cutting toward zero makes 79 pixels 0 steps, so the touch can still end as a tap, and
        // -85 pixels -1.
        const float steps = std::trunc(std::trunc(x - m_startX) / STEP_PIXELS);
        if (steps != m_fSteps) {
            m_bMoved = true;
            if (steps > m_fSteps)
                m_pPage->OnDragRightward(1);
            else
                m_pPage->OnDragLeftward(1);
            m_fSteps = steps;
        }
    }
    m_lastX = x;
    m_lastY = y;
    m_lastTime = time;
}

void LevelSelectMenuTouchEventListener::TouchEnded(float x, float y, double)
{
    if (!m_bTouching)
        return;
    if (!m_bMoved)
        m_pPage->OnClick(static_cast<int>(x), static_cast<int>(y));
    m_bTouching = false;
}

void LevelSelectMenuTouchEventListener::TouchCancelled(float, float, double) {}
