#pragma once

#include "common/base/GameAssert.h"
#include "common/input/InputDevice.h"
#include "common/runtime/GameGlobals.h"

#include <string>

// The touch screen as a mouse: the last pointer position and three buttons
// (0 the finger, 1 middle, 2 right) with per-frame edges.
class Mouse : public InputDevice
{
public:
    // The button a finger on the touch screen presses.
    static constexpr unsigned char TOUCH_BUTTON = 0;

    explicit Mouse(const std::string& name);
    ~Mouse() override;

    void Update() override;
    int GetType() const override { return INPUT_DEVICE_MOUSE; }

    // Live changes; a press of a held button is a press edge again.
    void PressButton(unsigned char b);
    void ReleaseButton(unsigned char b);

    // Snapshot queries.
    bool IsButtonDown(unsigned char b) const { return (mButtonStateRec & Bit(b)) != 0; }
    bool IsButtonUp(unsigned char b) const { return (mButtonStateRec & Bit(b)) == 0; }
    bool WasButtonPressed(unsigned char b) const { return (mButtonPressedRec & Bit(b)) != 0; }
    bool WasButtonReleased(unsigned char b) const { return (mButtonReleasedRec & Bit(b)) != 0; }

    // Forgets the snapshot and the gathered edges; the live state stays.
    void ClearAllButtons();

    // The cursor X in the 1280 x 720 design space (the logic screen scaled to
    // the design height and centred).
    float GetLogicCursorX() const
    {
        const float s = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
        const float delta = SCREEN_WIDTH - LOGIC_SCREEN_WIDTH * s;
        GAME_ASSERT(delta >= 0);
        return m_cursorX * s + delta * 0.5f;
    }

    // The last pointer position in the 480 x 320 logic space; written by the
    // event receiver.
    int m_cursorX;
    int m_cursorY;

private:
    static unsigned char Bit(unsigned char b) { return static_cast<unsigned char>(1u << (b % 8)); }

    unsigned char mButtonState;
    unsigned char mButtonPressed;
    unsigned char mButtonReleased;
    unsigned char mButtonStateRec;
    unsigned char mButtonPressedRec;
    unsigned char mButtonReleasedRec;
};
