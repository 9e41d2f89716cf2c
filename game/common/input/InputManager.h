#pragma once

#include "common/base/Singleton.h"

#include <map>
#include <string>

class InputDevice;

// The names every module uses for the standard devices.
const int KEYBOARD_COUNT = 4;
extern const char* const KEYBOARD_NAMES[KEYBOARD_COUNT];
extern const char* const MOUSE_NAME;
extern const char* const TOUCHPAD_NAME;

// Registry of the input devices: creates them by type, finds them by name and
// takes every device's frame snapshot. Owns the devices.
class InputManager : public Singleton<InputManager>
{
public:
    InputManager();
    virtual ~InputManager();

    // Snapshot of every device, in name order, once per frame before the game runs.
    virtual void Update();

    // A fatal check for an unknown type. A device already registered under
    // the name is deleted and replaced.
    InputDevice* CreateInputDevice(int type, const std::string& name);

    // Null when no device has the name.
    InputDevice* GetInputDevice(const char* name) const;
    InputDevice* GetInputDevice(const std::string& name) const;
    // Null when no device has the id.
    InputDevice* GetInputDevice(int id) const;

    void DestroyAllInputDevices();

    // Player slots: slot i names the keyboard that plays as player i.
    void ResetDevIDMap();
    int FindDevIDByName(const std::string& name) const;
    bool WasAnyDeviceKeyPressed(int mask, const char* name);

    const std::string& GetPlayerSlot(int slot) const { return m_playerSlots[slot]; }

private:
    std::map<std::string, InputDevice*> m_devices;
    std::string m_playerSlots[KEYBOARD_COUNT];
};
