#pragma once

#include "client/input/_TouchPoint.h"
#include "client/input/_event.h"

namespace lumora {

// Turns the touch the bridge stores into one event per frame. Events carry
// the position of the previous frame, except on the press, so a release
// reports where the touch was last held.
class CLumoraTouchpad
{
public:
    CLumoraTouchpad();
    ~CLumoraTouchpad() = default;

    // Once per frame with the stored touch in the bridge's coordinates;
    // positions are truncated toward zero (NaN gives 0).
    void Update(float x, float y, bool down);
    void SetTouchEvent(_event& event) const;
    // The previous position on the client's screen: (previous y, 320 - previous x).
    _TouchPoint GetPosition() const;

    int GetUpdateCount() const { return m_updateCount; }
    int GetPressFrame() const { return m_pressFrame; }
    int GetPressFrameCopy() const { return m_pressFrameCopy; }

private:
    static constexpr int SCREEN_HEIGHT = 320;

    int m_updateCount;
    _TouchPoint m_current;
    _TouchPoint m_previous;
    bool m_down;
    bool m_downBefore;
    int m_pressFrame;
    // Refreshed on every frame that is not a press.
    int m_pressFrameCopy;
};

} // namespace lumora
