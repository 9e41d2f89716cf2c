/*
 * Devices live in a map keyed by name, beside a table of player slots that says which keyboard
 * plays as which player. CreateInputDevice fills the map and, for a standard keyboard name, its
 * slot. Update passes the frame step on to each device, and WasAnyDeviceKeyPressed then reads the
 * keyboards' snapshots, so its answer changes only as those do. Deletion goes through
 * DeleteDevice, which clears Root's pointers first.
 */
#include "common/input/InputManager.h"

#include "common/base/GameAssert.h"
#include "common/input/InputDevice.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/Root.h"

#include <utility>

const char* const KEYBOARD_NAMES[KEYBOARD_COUNT] = {"KEYBOARD_0", "KEYBOARD_1", "KEYBOARD_2", "KEYBOARD_3"};
const char* const MOUSE_NAME = "MOUSE_0";
const char* const TOUCHPAD_NAME = "TOUCHPAD_0";

namespace {
// Root keeps the standard devices; a deleted device must not stay there.
void ForgetInRoot(InputDevice* device)
{
    Root* root = Root::Instance();
    if (!root)
        return;
    if (root->m_keyboard == device)
        root->m_keyboard = nullptr;
    if (root->m_mouse == device)
        root->m_mouse = nullptr;
    if (root->m_touchPad == device)
        root->m_touchPad = nullptr;
}

void DeleteDevice(InputDevice* device)
{
    ForgetInRoot(device);
    delete device;
}
} // namespace

InputManager::InputManager() {}

InputManager::~InputManager() { DestroyAllInputDevices(); }

void InputManager::Update()
{
    for (auto& entry : m_devices)
        entry.second->Update();
}

InputDevice* InputManager::CreateInputDevice(int type, const std::string& name)
{
    InputDevice* device = nullptr;
    switch (type) {
    case INPUT_DEVICE_KEYBOARD:
        device = new Keyboard(name);
        break;
    case INPUT_DEVICE_MOUSE:
        device = new Mouse(name);
        break;
    case INPUT_DEVICE_TOUCHPAD:
        device = new TouchPad(name);
        break;
    default:
        GAME_ASSERT(!"Illegal input device type.");
        return nullptr;
    }

    // The newer device wins the name; the older one would be unreachable.
    InputDevice*& slot = m_devices[name];
    // A name not seen before makes operator[] insert a null pointer, so null here means the name
    // was free. The reference writes straight into the map.
    if (slot)
        DeleteDevice(slot);
    slot = device;

    // Slots start as empty strings, so FindDevIDByName finds a keyboard's name only after this
    // loop or ResetDevIDMap has written it.
    for (int i = 0; i < KEYBOARD_COUNT; ++i) {
        if (name == KEYBOARD_NAMES[i])
            m_playerSlots[i] = name;
    }
    return device;
}

InputDevice* InputManager::GetInputDevice(const char* name) const
{
    return name ? GetInputDevice(std::string(name)) : nullptr;
}

InputDevice* InputManager::GetInputDevice(const std::string& name) const
{
    const auto it = m_devices.find(name);
    return it == m_devices.end() ? nullptr : it->second;
}

InputDevice* InputManager::GetInputDevice(int id) const
{
    for (const auto& entry : m_devices) {
        if (entry.second->GetDeviceId() == id)
            return entry.second;
    }
    return nullptr;
}

void InputManager::DestroyAllInputDevices()
{
    // The player slots keep their names; WasAnyDeviceKeyPressed copes with that by skipping names
    // without a device.
    for (auto& entry : m_devices)
        DeleteDevice(entry.second);
    m_devices.clear();
}

void InputManager::ResetDevIDMap()
{
    for (int i = 0; i < KEYBOARD_COUNT; ++i)
        m_playerSlots[i] = KEYBOARD_NAMES[i];
}

int InputManager::FindDevIDByName(const std::string& name) const
{
    for (int i = 0; i < KEYBOARD_COUNT; ++i) {
        if (m_playerSlots[i] == name)
            return i;
    }
    return -1;
}

bool InputManager::WasAnyDeviceKeyPressed(int mask, const char* name)
{
    if (!name)
        return false;
    const int slot = FindDevIDByName(name);
    if (slot < 0)
        return false;

    // The search starts at the asking player's slot: a name in slot 2 tries KEYBOARD_2 and
    // KEYBOARD_3 only.
    for (int i = slot; i < KEYBOARD_COUNT; ++i) {
        InputDevice* device = GetInputDevice(KEYBOARD_NAMES[i]);
        // The type check guards the cast below, since CreateInputDevice accepts any name for any
        // type.
        if (!device || device->GetType() != INPUT_DEVICE_KEYBOARD)
            continue;
        if (!static_cast<Keyboard*>(device)->WasKeyPressed(mask))
            continue;

        // The keyboard that pressed takes over the asking player's slot.
        if (m_playerSlots[slot] != KEYBOARD_NAMES[i]) {
            // Swapping rather than overwriting keeps both names in the table. With the slots in
            // default order, when KEYBOARD_0 asks and KEYBOARD_2 pressed, slot 0 becomes
            // KEYBOARD_2 and slot 2 becomes KEYBOARD_0.
            for (int j = KEYBOARD_COUNT - 1; j >= 0; --j) {
                if (m_playerSlots[j] == KEYBOARD_NAMES[i]) {
                    std::swap(m_playerSlots[slot], m_playerSlots[j]);
                    break;
                }
            }
        }
        return true;
    }
    return false;
}
