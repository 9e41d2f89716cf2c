/*
 * Buttons are single bits in live bytes, which Update hands to the snapshot bytes before clearing
 * the edges. A click that starts and ends between two frames thus still shows both edges.
 */
#include "common/input/Mouse.h"

Mouse::Mouse(const std::string& name)
    : InputDevice(name), m_cursorX(0), m_cursorY(0), mButtonState(0), mButtonPressed(0), mButtonReleased(0),
      mButtonStateRec(0), mButtonPressedRec(0), mButtonReleasedRec(0)
{
}

Mouse::~Mouse() {}

void Mouse::PressButton(unsigned char b)
{
    mButtonState |= Bit(b);
    mButtonPressed |= Bit(b);
}

void Mouse::ReleaseButton(unsigned char b)
{
    mButtonState &= static_cast<unsigned char>(~Bit(b));
    mButtonReleased |= Bit(b);
}

void Mouse::Update()
{
    mButtonStateRec = mButtonState;
    mButtonPressedRec = mButtonPressed;
    mButtonReleasedRec = mButtonReleased;
    mButtonPressed = 0;
    mButtonReleased = 0;
}

void Mouse::ClearAllButtons()
{
    // mButtonState stays, so a held button reads as down again after the next Update.
    mButtonStateRec = 0;
    mButtonPressedRec = 0;
    mButtonReleasedRec = 0;
    mButtonPressed = 0;
    mButtonReleased = 0;
}
