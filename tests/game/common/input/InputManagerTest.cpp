/*
 * Checks how the input manager registers, finds, replaces, updates and destroys devices, and how
 * Root's cached device pointers follow those changes. The fixture tests share two singletons, the
 * manager and Root; both are deleted after a test, manager first, so the next one begins with an
 * empty registry. Presses go into a device, become readable through the manager's Update and then
 * feed the player-slot search. An illegal device type aborts the program, so that case runs in a
 * child process.
 */
#include "game/common/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using InputManagerTest = test::InputFixture;

TEST_F(InputManagerTest, CreatesTheStandardDevicesByType)
{
    test::createStandardInputDevices();
    InputManager* manager = InputManager::GetSingleton();

    const struct {
        const char* name;
        int type;
    } expected[] = {{"KEYBOARD_0", INPUT_DEVICE_KEYBOARD}, {"KEYBOARD_1", INPUT_DEVICE_KEYBOARD},
                    {"KEYBOARD_2", INPUT_DEVICE_KEYBOARD}, {"KEYBOARD_3", INPUT_DEVICE_KEYBOARD},
                    {"MOUSE_0", INPUT_DEVICE_MOUSE},       {"TOUCHPAD_0", INPUT_DEVICE_TOUCHPAD}};
    // Ids depend on the devices made before, so the first one is read here instead of being taken
    // as 1. The table above is in creation order, which makes MOUSE_0 firstId + 4 and TOUCHPAD_0
    // firstId + 5.
    const int firstId = manager->GetInputDevice("KEYBOARD_0")->GetDeviceId();
    int offset = 0;
    for (const auto& e : expected) {
        InputDevice* device = manager->GetInputDevice(e.name);
        ASSERT_NE(device, nullptr) << e.name;
        EXPECT_EQ(device->GetName(), e.name);
        EXPECT_EQ(device->GetType(), e.type) << e.name;
        // Ids follow the creation order.
        EXPECT_EQ(device->GetDeviceId(), firstId + offset) << e.name;
        EXPECT_EQ(manager->GetInputDevice(device->GetDeviceId()), device);
        EXPECT_EQ(manager->GetInputDevice(std::string(e.name)), device);
        ++offset;
    }
    // Creation fills the player slots of the keyboards.
    for (int i = 0; i < KEYBOARD_COUNT; ++i)
        EXPECT_EQ(manager->GetPlayerSlot(i), KEYBOARD_NAMES[i]);
}

TEST_F(InputManagerTest, DeviceIdsComeFromOneCounter)
{
    // Declaration order matters: the unnamed device is constructed first and so takes the lower
    // id. Neither goes through the manager, so construction itself hands out the id.
    InputDevice unnamed;
    InputDevice named("pad");
    EXPECT_EQ(unnamed.GetName(), "UnnamedInputDevice");
    EXPECT_EQ(unnamed.GetType(), INPUT_DEVICE_NONE);
    EXPECT_EQ(named.GetDeviceId(), unnamed.GetDeviceId() + 1);
    EXPECT_GE(unnamed.GetDeviceId(), 1);
}

TEST_F(InputManagerTest, LookupMissesGiveNull)
{
    InputManager* manager = InputManager::GetSingleton();
    // An empty registry.
    EXPECT_EQ(manager->GetInputDevice("KEYBOARD_0"), nullptr);
    EXPECT_EQ(manager->GetInputDevice(1), nullptr);

    test::createStandardInputDevices();
    // Not the first device in name order: a keyboard must never stand in for
    // a mouse.
    EXPECT_EQ(manager->GetInputDevice("MOUSE_1"), nullptr);
    EXPECT_EQ(manager->GetInputDevice(std::string()), nullptr);
    EXPECT_EQ(manager->GetInputDevice("keyboard_0"), nullptr);
    // Null has to count as a miss; building a std::string from it would be undefined.
    EXPECT_EQ(manager->GetInputDevice(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(manager->GetInputDevice(-1), nullptr);
}

TEST_F(InputManagerTest, DuplicateNameReplacesAndDeletesTheOldDevice)
{
    InputManager* manager = InputManager::GetSingleton();
    test::createStandardInputDevices();
    Root* root = Root::GetSingleton();
    // This call makes Root cache KEYBOARD_0. Without it m_keyboard would be null anyway and the
    // check after the replacement would prove nothing.
    Keyboard* old = root->GetKeyBoard();
    ASSERT_NE(old, nullptr);

    // From here on old points to a deleted device, so it may be compared but not dereferenced.
    InputDevice* replacement = manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, "KEYBOARD_0");
    EXPECT_NE(replacement, old);
    EXPECT_EQ(manager->GetInputDevice("KEYBOARD_0"), replacement);
    // Root forgot the deleted device and finds the new one.
    EXPECT_EQ(root->m_keyboard, nullptr);
    // m_keyboard has to be read before this call, because a successful GetKeyBoard fills it again.
    EXPECT_EQ(root->GetKeyBoard(), replacement);

    // A different type under a taken name replaces it too.
    InputDevice* mouse = manager->CreateInputDevice(INPUT_DEVICE_MOUSE, "KEYBOARD_1");
    EXPECT_EQ(manager->GetInputDevice("KEYBOARD_1"), mouse);
    EXPECT_EQ(mouse->GetType(), INPUT_DEVICE_MOUSE);
}

TEST_F(InputManagerTest, UpdateTakesEveryDevicesSnapshot)
{
    InputManager* manager = InputManager::GetSingleton();
    manager->Update(); // no devices: nothing happens

    test::createStandardInputDevices();
    auto* keyboard = static_cast<Keyboard*>(manager->GetInputDevice("KEYBOARD_3"));
    auto* mouse = static_cast<Mouse*>(manager->GetInputDevice("MOUSE_0"));
    keyboard->PressKey(10);
    mouse->PressButton(0);
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_JUMP));
    EXPECT_FALSE(mouse->IsButtonDown(0));
    manager->Update();
    EXPECT_TRUE(keyboard->WasKeyPressed(GAME_KEY_JUMP));
    EXPECT_TRUE(mouse->WasButtonPressed(0));
    // A second snapshot without new input ends the press edge, while the key stays down because no
    // release was sent.
    manager->Update();
    EXPECT_FALSE(keyboard->WasKeyPressed(GAME_KEY_JUMP));
    EXPECT_TRUE(keyboard->IsKeyDown(GAME_KEY_JUMP));
}

TEST_F(InputManagerTest, DestroyAllEmptiesTheRegistryAndRootForgetsTheDevices)
{
    InputManager* manager = InputManager::GetSingleton();
    test::createStandardInputDevices();
    Root* root = Root::GetSingleton();
    // The three getters fill Root's cached pointers, so the null results after the destruction
    // show that the pointers were dropped.
    ASSERT_NE(root->GetKeyBoard(), nullptr);
    ASSERT_NE(root->GetMouse(), nullptr);
    ASSERT_NE(root->GetTouchPad(), nullptr);

    manager->DestroyAllInputDevices();
    EXPECT_EQ(manager->GetInputDevice("KEYBOARD_0"), nullptr);
    EXPECT_EQ(root->GetKeyBoard(), nullptr);
    EXPECT_EQ(root->GetMouse(), nullptr);
    EXPECT_EQ(root->GetTouchPad(), nullptr);

    // Devices can be made again afterwards.
    test::createStandardInputDevices();
    EXPECT_NE(root->GetMouse(), nullptr);
}

TEST_F(InputManagerTest, RootCachesOnlyFoundDevicesOfTheRightType)
{
    Root* root = Root::GetSingleton();
    // Before start-up: a miss is not kept.
    EXPECT_EQ(root->GetMouse(), nullptr);
    EXPECT_EQ(root->m_mouse, nullptr);

    InputManager* manager = InputManager::GetSingleton();
    // A keyboard under the mouse's name: the name is found but the type is wrong, so GetMouse has
    // to give null and leave the cache empty.
    manager->CreateInputDevice(INPUT_DEVICE_KEYBOARD, "MOUSE_0");
    EXPECT_EQ(root->GetMouse(), nullptr);
    EXPECT_EQ(root->m_mouse, nullptr);

    InputDevice* mouse = manager->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0");
    EXPECT_EQ(root->GetMouse(), mouse);
    EXPECT_EQ(root->m_mouse, mouse);
    // Kept: the lookup is not repeated.
    EXPECT_EQ(root->GetMouse(), mouse);
    EXPECT_EQ(root->GetKeyBoard(), nullptr);
    EXPECT_EQ(root->GetTouchPad(), nullptr);
}

TEST_F(InputManagerTest, PlayerSlots)
{
    InputManager* manager = InputManager::GetSingleton();
    // KEYBOARD_0 is in no slot until ResetDevIDMap puts KEYBOARD_NAMES[i] into slot i, which needs
    // no devices.
    EXPECT_EQ(manager->FindDevIDByName("KEYBOARD_0"), -1);
    manager->ResetDevIDMap();
    for (int i = 0; i < KEYBOARD_COUNT; ++i)
        EXPECT_EQ(manager->FindDevIDByName(KEYBOARD_NAMES[i]), i);
    EXPECT_EQ(manager->FindDevIDByName("MOUSE_0"), -1);

    // No keyboards yet: nothing can have been pressed.
    EXPECT_FALSE(manager->WasAnyDeviceKeyPressed(GAME_KEY_JUMP, "KEYBOARD_1"));

    test::createStandardInputDevices();
    auto keyboard = [&](int i) { return static_cast<Keyboard*>(manager->GetInputDevice(KEYBOARD_NAMES[i])); };

    // Player 1 asks; keyboard 3 pressed: it takes over slot 1.
    keyboard(3)->PressKey(10);
    manager->Update();
    // The search covers the slot of the asking name, here 1, and the slots above it. Keyboard 3
    // sits in slot 3 and has the press edge, so the names in slots 1 and 3 change places.
    EXPECT_TRUE(manager->WasAnyDeviceKeyPressed(GAME_KEY_JUMP, "KEYBOARD_1"));
    EXPECT_EQ(manager->GetPlayerSlot(1), "KEYBOARD_3");
    EXPECT_EQ(manager->GetPlayerSlot(3), "KEYBOARD_1");
    EXPECT_EQ(manager->GetPlayerSlot(0), "KEYBOARD_0");

    // A keyboard below the asking slot is not considered.
    manager->ResetDevIDMap();
    // Keyboard 3 is still held, but this snapshot ends its press edge, and a held key does not
    // count as a press in the queries below.
    manager->Update();
    keyboard(0)->PressKey(10);
    manager->Update();
    EXPECT_FALSE(manager->WasAnyDeviceKeyPressed(GAME_KEY_JUMP, "KEYBOARD_2"));
    EXPECT_FALSE(manager->WasAnyDeviceKeyPressed(GAME_KEY_WHIP, "KEYBOARD_0"));
    // The slot already holding the pressing keyboard: no swap.
    EXPECT_TRUE(manager->WasAnyDeviceKeyPressed(GAME_KEY_JUMP, "KEYBOARD_0"));
    EXPECT_EQ(manager->GetPlayerSlot(0), "KEYBOARD_0");
    // A name no slot holds.
    EXPECT_FALSE(manager->WasAnyDeviceKeyPressed(GAME_KEY_JUMP, "MOUSE_0"));
}

TEST(InputManagerDeathTest, IllegalDeviceTypeIsFatal)
{
    // The abort and any singleton made by the call stay in the child process. The first pattern
    // also pins the source file and the quoted assertion; the second checks the message alone for
    // a negative type.
    EXPECT_DEATH(InputManager::GetSingleton()->CreateInputDevice(3, "X"),
                 "InputManager\\.cpp:[0-9]+: .*Assertion `!\"Illegal input device type.\"' failed");
    EXPECT_DEATH(InputManager::GetSingleton()->CreateInputDevice(-1, "X"), "Illegal input device type");
}

} // namespace
