#pragma once

namespace vuz {

// Key codes of key events, numbered as the Windows virtual keys.
enum EKEY_CODE {
    KEY_BACK = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_SHIFT = 0x10,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_PRIOR = 0x21,
    KEY_NEXT = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_DELETE = 0x2E,
    KEY_KEY_A = 0x41,
    KEY_KEY_C = 0x43,
    KEY_KEY_N = 0x4E,
    KEY_KEY_V = 0x56,
    KEY_KEY_X = 0x58,
    KEY_KEY_Y = 0x59,
    KEY_F1 = 0x70,
    KEY_F24 = 0x87,
};

} // namespace vuz
