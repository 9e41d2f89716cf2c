#pragma once

// A fresh input manager and root per test, with the standard devices made in
// the application's start-up order.

#include "common/base/SafeDelete.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/Root.h"

#include <gtest/gtest.h>

namespace test {

// One frame of a button script: the actions run, then what the button reads.
struct ButtonFrame
{
    const char* actions;
    bool down;
    bool pressed;
    bool released;
};

inline void createStandardInputDevices()
{
    InputManager* manager = InputManager::GetSingleton();
    for (const char* name : KEYBOARD_NAMES)
        manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, name);
    manager->CreateInputDevice(INPUT_DEVICE_MOUSE, MOUSE_NAME);
    manager->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, TOUCHPAD_NAME);
}

class InputFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SAFE_DELETE(InputManager::Instance());
        SAFE_DELETE(Root::Instance());
    }
};

} // namespace test
