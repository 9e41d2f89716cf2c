#pragma once

#include "common/input/InputDevice.h"

#include <map>
#include <string>

// Game-key bits of the 32-bit key masks. Game code also tests bits no raw
// code produces (0x080, 0x200, 0x800, 0x1000, 0x2000, 0x4000); those tests
// are always false.
enum GameKey {
    GAME_KEY_UP = 0x001,
    GAME_KEY_DOWN = 0x002,
    GAME_KEY_LEFT = 0x004,
    GAME_KEY_RIGHT = 0x008,
    GAME_KEY_JUMP = 0x010,
    GAME_KEY_WHIP = 0x020,
    GAME_KEY_SHOOT = 0x040,
    GAME_KEY_PAUSE = 0x100,
};

// One entry of the raw-code table: the game keys a raw code stands for.
struct KeyListEntry
{
    int mask;
    unsigned char rawCode;
};

const int KEY_LIST_COUNT = 12;
// Raw codes 0-12 as the on-screen pad sends them; 8 has no game key.
extern const KeyListEntry KEY_LIST[KEY_LIST_COUNT];

// Turns raw key codes into game-key bits. Presses and releases change the
// live masks at any time; queries read the snapshot taken by Update(), so a
// whole frame sees one state.
class Keyboard : public InputDevice
{
public:
    explicit Keyboard(const std::string& name);
    ~Keyboard() override;

    void Update() override;
    int GetType() const override { return INPUT_DEVICE_KEYBOARD; }

    // Snapshot queries: any bit of the mask.
    bool IsKeyDown(int mask) const { return (mKeyStateRec & static_cast<unsigned>(mask)) != 0; }
    bool IsKeyUp(int mask) const { return (mKeyStateRec & static_cast<unsigned>(mask)) == 0; }
    bool WasKeyPressed(int mask) const { return (mKeyPressedRec & static_cast<unsigned>(mask)) != 0; }
    bool WasKeyReleased(int mask) const { return (mKeyReleasedRec & static_cast<unsigned>(mask)) != 0; }
    bool IsAnyKeyDown() const { return mKeyStateRec != 0; }
    bool WasAnyKeyPressed() const { return mKeyPressedRec != 0; }
    bool WasAnyKeyReleased() const { return mKeyReleasedRec != 0; }

    void PressKey(unsigned char raw);
    void ReleaseKey(unsigned char raw);
    // 0 when the raw code has no game key.
    int GetGameKeycode(unsigned char raw) const;
    // Lets a raw code stand for game keys, also for keys that KEY_LIST
    // gives no code (the editor's delete key, 0x800).
    void BindKey(unsigned char raw, int gameKeys) { mKeyMap[raw] = gameKeys; }

    // Forgets this frame's snapshot and the gathered edges; keys still held
    // read as down again after the next Update().
    void ClearAllKeys();
    // Every key reads as just released, in this frame and the next.
    void ReleaseAllKeys();

    // The position of the name in KEYBOARD_NAMES, 0 for any other name.
    int GetKeyboardId() const { return mKeyboardId; }
    void InitKeyMap();
    void Dump() const;

    // While disabled, presses and releases are ignored.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // Whether the hero it steers plays on this device.
    void SetLocalPlayer(bool local) { mLocalPlayer = local; }
    bool IsLocalPlayer() const { return mLocalPlayer; }

private:
    unsigned mKeyState;
    unsigned mKeyPressed;
    unsigned mKeyReleased;
    unsigned mKeyStateRec;
    unsigned mKeyPressedRec;
    unsigned mKeyReleasedRec;
    std::map<unsigned char, int> mKeyMap;
    int mKeyboardId;
    bool mEnabled;
    bool mLocalPlayer;
};
