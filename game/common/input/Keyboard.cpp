/*
 * Raw codes become game-key masks through mKeyMap, and presses and releases gather in the live
 * masks between frames. Update copies those into the Rec masks that the queries read, then starts
 * gathering edges afresh. A key change therefore shows only after the next Update, except where
 * ClearAllKeys and ReleaseAllKeys write the snapshot directly.
 */
#include "common/input/Keyboard.h"

#include "common/base/DebugPrint.h"
#include "common/input/InputManager.h"

// A diagonal is one raw code with two bits: code 4 gives 0x001 | 0x004 = 0x005, so a query for up
// or for left alone also matches it.
const KeyListEntry KEY_LIST[KEY_LIST_COUNT] = {
    {GAME_KEY_UP, 0},
    {GAME_KEY_DOWN, 1},
    {GAME_KEY_LEFT, 2},
    {GAME_KEY_RIGHT, 3},
    {GAME_KEY_UP | GAME_KEY_LEFT, 4},
    {GAME_KEY_DOWN | GAME_KEY_LEFT, 5},
    {GAME_KEY_UP | GAME_KEY_RIGHT, 6},
    {GAME_KEY_DOWN | GAME_KEY_RIGHT, 7},
    {GAME_KEY_JUMP, 10},
    {GAME_KEY_WHIP, 11},
    {GAME_KEY_SHOOT, 9},
    {GAME_KEY_PAUSE, 12},
};

namespace {
const unsigned ALL_KEYS = 0xFFFFFFFFu;
} // namespace

Keyboard::Keyboard(const std::string& name)
    : InputDevice(name), mKeyState(0), mKeyPressed(0), mKeyReleased(0), mKeyStateRec(0), mKeyPressedRec(0),
      mKeyReleasedRec(0), mKeyboardId(0), mEnabled(true),
      mLocalPlayer(false)
{
    for (int i = 0; i < KEYBOARD_COUNT; ++i) {
        if (name == KEYBOARD_NAMES[i]) {
            mKeyboardId = i;
            break;
        }
    }
    InitKeyMap();
}

Keyboard::~Keyboard() {}

void Keyboard::InitKeyMap()
{
    for (const KeyListEntry& entry : KEY_LIST)
        mKeyMap[entry.rawCode] = entry.mask;
}

int Keyboard::GetGameKeycode(unsigned char raw) const
{
    const auto it = mKeyMap.find(raw);
    return it == mKeyMap.end() ? 0 : it->second;
}

void Keyboard::PressKey(unsigned char raw)
{
    if (!mEnabled)
        return;
    const unsigned bit = static_cast<unsigned>(GetGameKeycode(raw));
    // A combined direction is ignored as a whole while one of its parts is held.
    if (bit == 0 || (mKeyState & bit) != 0)
        return;
    mKeyPressed |= bit;
    mKeyState |= bit;
}

void Keyboard::ReleaseKey(unsigned char raw)
{
    if (!mEnabled)
        return;
    const unsigned bit = static_cast<unsigned>(GetGameKeycode(raw));
    if (bit == 0)
        return;
    // Recorded even for a key that was up: callers rely on the release edge.
    mKeyReleased |= bit;
    mKeyState &= ~bit;
}

void Keyboard::Update()
{
    // The copy must come before the edges are cleared. A key pressed and released between two
    // updates reads as up, yet both its edges are set, so a quick tap is not lost.
    mKeyStateRec = mKeyState;
    mKeyPressedRec = mKeyPressed;
    mKeyReleasedRec = mKeyReleased;
    mKeyPressed = 0;
    mKeyReleased = 0;
}

void Keyboard::ClearAllKeys()
{
    // mKeyState is left alone, so a key still held comes back as down but without a new press
    // edge, because PressKey ignores a held bit.
    mKeyStateRec = 0;
    mKeyPressedRec = 0;
    mKeyReleasedRec = 0;
    mKeyPressed = 0;
    mKeyReleased = 0;
}

void Keyboard::ReleaseAllKeys()
{
    // Clearing the live state as well lets the next PressKey of any key count as a fresh press.
    mKeyState = 0;
    mKeyStateRec = 0;
    mKeyPressed = 0;
    mKeyPressedRec = 0;
    // Kept live too, so the release is seen again in the next frame.
    mKeyReleased = ALL_KEYS;
    mKeyReleasedRec = ALL_KEYS;
}

void Keyboard::Dump() const
{
    debug_printf("mKeyState    = 0x%x\n", mKeyState);
    debug_printf("mKeyPressed  = 0x%x\n", mKeyPressed);
    debug_printf("mKeyReleased = 0x%x\n", mKeyReleased);
    debug_printf("mKeyStateRec    = 0x%x\n", mKeyStateRec);
    debug_printf("mKeyPressedRec  = 0x%x\n", mKeyPressedRec);
    debug_printf("mKeyReleasedRec = 0x%x\n", mKeyReleasedRec);
}
