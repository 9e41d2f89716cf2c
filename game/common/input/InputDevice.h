#pragma once

#include <string>

// Device types as CreateInputDevice takes them and GetType reports them.
enum InputDeviceType {
    INPUT_DEVICE_NONE = -1,
    INPUT_DEVICE_KEYBOARD = 0,
    INPUT_DEVICE_MOUSE = 1,
    INPUT_DEVICE_TOUCHPAD = 2,
};

// Base of every input device: a process-wide id and a name. Devices keep live
// state as events arrive and freeze it once per frame in Update().
class InputDevice
{
public:
    InputDevice();
    explicit InputDevice(const std::string& name);
    virtual ~InputDevice();

    // Takes the frame snapshot.
    virtual void Update() {}
    // Reserved for networked play; nothing overrides or calls them.
    virtual void UpdateOnlineServer() {}
    virtual void UpdateOnlineClinet() {}
    virtual int GetType() const { return INPUT_DEVICE_NONE; }

    int GetDeviceId() const { return m_deviceId; }
    const std::string& GetName() const { return m_name; }

    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

private:
    int m_deviceId;
    std::string m_name;
};
