#pragma once

#include "core/IEventReceiver.h"

// The application's event receiver: pointer events feed the mouse and the
// touch pad, key events the keyboard, activation events the interrupt
// handling. Pointer and key events are never absorbed, so the GUI and the
// scene still see them.
class ExampleEventReceiver : public vuz::IEventReceiver
{
public:
    ~ExampleEventReceiver() override;

    bool OnEvent(const vuz::SEvent& event) override;
    bool OnMouseEvent(const vuz::SEvent& event);
    bool OnKeyEvent(const vuz::SEvent& event);

    // For maintainers (--editor) and test runs: the debug editor, when one
    // exists, gets every event this receiver declines, and the presses and
    // keys that belong to its windows go to them instead of the game.
    void PassDeclinedToEditor(bool pass) { m_passToEditor = pass; }

private:
    bool OnOwnEvent(const vuz::SEvent& event);

    bool m_passToEditor = false;
};

// Coordinate helpers between the logic screen, the design space and the
// device screen; integer arithmetic truncating toward zero.
void ConvertCoord2LogicSpace(int& x, int& y);
void ConvertLogicSpace2Screen(int& x, int& y);
// The fatal check "pdriver" without a driver, "0" for an unknown orientation.
void ConvertDeviceScreen2Game(int& x, int& y);
