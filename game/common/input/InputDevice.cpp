#include "common/input/InputDevice.h"

namespace {
// Incremented before use: the first device gets id 1.
int s_lastDeviceId = 0;
} // namespace

InputDevice::InputDevice() : InputDevice("UnnamedInputDevice") {}

InputDevice::InputDevice(const std::string& name) : m_deviceId(++s_lastDeviceId), m_name(name) {}

InputDevice::~InputDevice() {}
