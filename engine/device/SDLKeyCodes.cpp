#include "device/SDLKeyCodes.h"

#include <SDL.h>

namespace vuz {

namespace {

struct KeyPair
{
    SDLKey sdl;
    s32 code;
};

// Keys whose codes do not follow from a run of letters, digits or function keys.
const KeyPair SINGLE_KEYS[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},       {SDLK_CLEAR, 0x0C},      {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10},     {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},       {SDLK_LALT, 0x12},      {SDLK_RALT, 0x12},       {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},    {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},      {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},       {SDLK_HOME, 0x24},       {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},          {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},       {SDLK_PRINT, 0x2C},
    {SDLK_INSERT, 0x2D},      {SDLK_DELETE, 0x2E},    {SDLK_HELP, 0x2F},       {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_MINUS, 0x6D},  {SDLK_KP_PERIOD, 0x6E},  {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_NUMLOCK, 0x90},     {SDLK_SCROLLOCK, 0x91}, {SDLK_SEMICOLON, 0xBA},  {SDLK_EQUALS, 0xBB},
    {SDLK_PLUS, 0xBB},        {SDLK_COMMA, 0xBC},     {SDLK_MINUS, 0xBD},      {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},       {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// The first of a run of consecutive keys on both sides, and how many.
struct KeyRun
{
    SDLKey sdl;
    s32 code;
    int count;
};

const KeyRun KEY_RUNS[] = {
    {SDLK_0, 0x30, 10},  // digits
    {SDLK_a, 0x41, 26},  // letters, whatever the case typed
    {SDLK_KP0, 0x60, 10}, // keypad digits
    {SDLK_F1, 0x70, 15}, // function keys
};

} // namespace

s32 keyCodeFromSDL(int sdlKey)
{
    for (const KeyRun& run : KEY_RUNS)
        if (sdlKey >= run.sdl && sdlKey < run.sdl + run.count)
            return run.code + (sdlKey - run.sdl);
    for (const KeyPair& pair : SINGLE_KEYS)
        if (sdlKey == pair.sdl)
            return pair.code;
    return 0;
}

int sdlKeyFromKeyCode(s32 code)
{
    if (code == 0)
        return 0;
    for (int key = SDLK_FIRST + 1; key < SDLK_LAST; ++key)
        if (keyCodeFromSDL(key) == code)
            return key;
    return 0;
}

} // namespace vuz
