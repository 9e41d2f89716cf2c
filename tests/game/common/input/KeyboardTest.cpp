/*
 * Drives a Keyboard with raw key codes and checks what its queries report as game keys. Presses
 * and releases gather in the device until Update takes the frame snapshot, while ClearAllKeys and
 * ReleaseAllKeys change the query results at once. The frame test turns short text scripts into
 * these calls through run and compares the answers after each step. Other tests cover the
 * raw-to-game key table, rebinding, disabling and the index taken from the name.
 */
#include "game/common/input/InputTestSupport.h"

#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs a script on a keyboard: "P4" presses raw 4, "R4" releases it, "U" is
// the frame snapshot, "C" ClearAllKeys, "A" ReleaseAllKeys.
void run(Keyboard& keyboard, const std::string& script)
{
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        // The digits after the letter are the raw code, so "P10" gives 10; a lone letter such as
        // "U" gets 0, which its call does not use.
        const unsigned char raw = token.size() > 1 ? static_cast<unsigned char>(std::stoi(token.substr(1))) : 0;
        switch (token[0]) {
        case 'P': keyboard.PressKey(raw); break;
        case 'R': keyboard.ReleaseKey(raw); break;
        case 'U': keyboard.Update(); break;
        case 'C': keyboard.ClearAllKeys(); break;
        case 'A': keyboard.ReleaseAllKeys(); break;
        default: FAIL() << "bad token " << token;
        }
    }
}

using test::ButtonFrame;

// One keyboard lives through all frames of a script, so expected values build on the steps before
// them. With several bits in mask a query is true if any of those keys matches.
struct KeyScript
{
    const char* name;
    int mask;
    std::vector<ButtonFrame> frames;
};

TEST(Keyboard, KeyStatesOverFrames)
{
    // Raw 0 to 3 are up, down, left and right, and 4 to 7 are pairs of them. A pair is dropped as
    // a whole while one of its keys is held: raw 4 is up and left, so "P0 U" then "P4 U" does not
    // set left. With the shoot and pause mask, "P12 R9 U" gives true three times, as pause is down
    // and newly pressed and shoot is released. "A" shows a release at once, and the next snapshot
    // shows it again.
    const std::vector<KeyScript> scripts = {
        {"double press gives one edge", GAME_KEY_UP, {{"P0 P0 U", true, true, false}, {"U", true, false, false}}},
        {"press and release in one frame", GAME_KEY_UP,
         {{"P0 R0 U", false, true, true}, {"U", false, false, false}}},
        {"a press shows only after the snapshot", GAME_KEY_JUMP,
         {{"P10", false, false, false}, {"U", true, true, false}, {"R10", true, true, false},
          {"U", false, false, true}}},
        {"release of a key that is up", GAME_KEY_WHIP, {{"R11 U", false, false, true}, {"U", false, false, false}}},
        {"combined direction ignored while a part is held", GAME_KEY_LEFT,
         {{"P0 U", false, false, false}, {"P4 U", false, false, false}}},
        {"combined direction held presses both", GAME_KEY_RIGHT,
         {{"P6 U", true, true, false}, {"R6 U", false, false, true}}},
        {"releasing one part of a combined press", GAME_KEY_UP,
         {{"P6 U", true, true, false}, {"R3 U", true, false, false}, {"R0 U", false, false, true}}},
        {"raw 8 has no key", ~0, {{"P8 U", false, false, false}, {"R8 U", false, false, false}}},
        {"shoot and pause", GAME_KEY_SHOOT | GAME_KEY_PAUSE,
         {{"P9 U", true, true, false}, {"P12 R9 U", true, true, true}, {"R12 U", false, false, true}}},
        {"clear while held hides the key for one frame", GAME_KEY_LEFT,
         {{"P2 U", true, true, false}, {"C", false, false, false}, {"U", true, false, false}}},
        {"clear drops gathered edges", GAME_KEY_LEFT, {{"P2 C U", true, false, false}}},
        {"clear after a release forgets it", GAME_KEY_LEFT,
         {{"P2 U R2 C", false, false, false}, {"U", false, false, false}}},
        {"release all reads released for two frames", GAME_KEY_UP,
         {{"P0 U A", false, false, true}, {"U", false, false, true}, {"U", false, false, false},
          {"P0 U", true, true, false}}},
        {"release all on an idle keyboard", GAME_KEY_PAUSE,
         {{"A", false, false, true}, {"U", false, false, true}, {"U", false, false, false}}},
    };

    for (const KeyScript& script : scripts) {
        // A new keyboard per script keeps held keys and gathered edges from leaking into the next
        // one.
        Keyboard keyboard("KEYBOARD_0");
        int index = 0;
        for (const ButtonFrame& frame : script.frames) {
            SCOPED_TRACE(std::string(script.name) + ", step " + std::to_string(index++) + ": " + frame.actions);
            run(keyboard, frame.actions);
            EXPECT_EQ(keyboard.IsKeyDown(script.mask), frame.down);
            EXPECT_EQ(keyboard.IsKeyUp(script.mask), !frame.down);
            EXPECT_EQ(keyboard.WasKeyPressed(script.mask), frame.pressed);
            EXPECT_EQ(keyboard.WasKeyReleased(script.mask), frame.released);
        }
    }
}

TEST(Keyboard, RawCodesMapToGameKeys)
{
    // The index is the raw code. Entries 4 to 7 are combined masks, for example raw 4 is 0x001 |
    // 0x004 = 0x005. Raw 8 gives 0, as do the codes past the table tried below.
    const int expected[] = {0x001, 0x002, 0x004, 0x008, 0x005, 0x006, 0x009, 0x00A, 0, 0x040, 0x010, 0x020, 0x100};
    Keyboard keyboard("KEYBOARD_0");
    for (int raw = 0; raw <= 12; ++raw)
        EXPECT_EQ(keyboard.GetGameKeycode(static_cast<unsigned char>(raw)), expected[raw]) << "raw " << raw;
    EXPECT_EQ(keyboard.GetGameKeycode(13), 0);
    EXPECT_EQ(keyboard.GetGameKeycode(255), 0);

    // The table as the interrupt handler walks it.
    ASSERT_EQ(KEY_LIST_COUNT, 12);
    EXPECT_EQ(KEY_LIST[0].mask, GAME_KEY_UP);
    // The list is not indexed by raw code: entry 10 holds raw 9 and entry 11 holds raw 12.
    EXPECT_EQ(KEY_LIST[10].mask, GAME_KEY_SHOOT);
    EXPECT_EQ(KEY_LIST[10].rawCode, 9);
    EXPECT_EQ(KEY_LIST[11].rawCode, 12);
}

TEST(Keyboard, MasksNoRawCodeProducesAreNeverSet)
{
    Keyboard keyboard("KEYBOARD_0");
    for (int raw = 0; raw <= 12; ++raw)
        keyboard.PressKey(static_cast<unsigned char>(raw));
    keyboard.Update();
    // These bits appear in no default mapping of raw 0 to 12, so they stay clear even with all
    // those codes pressed.
    for (int mask : {0x080, 0x200, 0x800, 0x1000, 0x2000, 0x4000}) {
        EXPECT_FALSE(keyboard.IsKeyDown(mask)) << mask;
        EXPECT_FALSE(keyboard.WasKeyPressed(mask)) << mask;
    }
    EXPECT_TRUE(keyboard.IsAnyKeyDown());
    EXPECT_TRUE(keyboard.WasAnyKeyPressed());
    EXPECT_FALSE(keyboard.WasAnyKeyReleased());
}

TEST(Keyboard, ABoundRawCodePressesAndReleasesItsGameKeys)
{
    Keyboard keyboard("KEYBOARD_0");
    // No default mapping of raw 0 to 12 yields 0x800, so the edges seen on it below come from this
    // binding.
    keyboard.BindKey(200, 0x800);
    // Raw 10 is the jump key.
    keyboard.BindKey(10, GAME_KEY_SHOOT);
    EXPECT_EQ(keyboard.GetGameKeycode(200), 0x800);
    EXPECT_EQ(keyboard.GetGameKeycode(10), GAME_KEY_SHOOT) << "a code bound again takes the new keys";
    keyboard.PressKey(200);
    keyboard.Update();
    EXPECT_TRUE(keyboard.WasKeyPressed(0x800));
    EXPECT_TRUE(keyboard.IsKeyDown(0x800));
    keyboard.ReleaseKey(200);
    keyboard.Update();
    EXPECT_TRUE(keyboard.WasKeyReleased(0x800));
    EXPECT_FALSE(keyboard.IsKeyDown(0x800));
}

TEST(Keyboard, AnyKeyQueriesFollowTheSnapshot)
{
    Keyboard keyboard("KEYBOARD_0");
    EXPECT_FALSE(keyboard.IsAnyKeyDown());
    keyboard.PressKey(3);
    EXPECT_FALSE(keyboard.IsAnyKeyDown());
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsAnyKeyDown());
    keyboard.ReleaseKey(3);
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsAnyKeyDown());
    EXPECT_FALSE(keyboard.WasAnyKeyPressed());
    EXPECT_TRUE(keyboard.WasAnyKeyReleased());
    keyboard.ReleaseAllKeys();
    EXPECT_TRUE(keyboard.WasAnyKeyReleased());
}

TEST(Keyboard, DisabledKeyboardIgnoresPressesAndReleases)
{
    Keyboard keyboard("KEYBOARD_0");
    EXPECT_TRUE(keyboard.IsEnabled());
    keyboard.PressKey(0);
    keyboard.Update();
    // Up is held when the keyboard is disabled. The release of raw 0 is then dropped, so up stays
    // down, and the press of raw 1 is dropped, so down does not appear.
    keyboard.SetEnabled(false);
    keyboard.ReleaseKey(0);
    keyboard.PressKey(1);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsKeyDown(GAME_KEY_UP));
    EXPECT_FALSE(keyboard.WasKeyReleased(GAME_KEY_UP));
    EXPECT_FALSE(keyboard.IsKeyDown(GAME_KEY_DOWN));
    // The bulk operations still work.
    keyboard.ReleaseAllKeys();
    EXPECT_FALSE(keyboard.IsKeyDown(GAME_KEY_UP));
}

TEST(Keyboard, IndexAndTypeFromTheName)
{
    // The index comes from the exact name. An unknown, empty or lower-case name falls back to
    // index 0, yet GetName still returns it unchanged.
    const struct {
        const char* name;
        int index;
    } cases[] = {{"KEYBOARD_0", 0}, {"KEYBOARD_1", 1}, {"KEYBOARD_2", 2}, {"KEYBOARD_3", 3}, {"KEYBOARD_4", 0},
                 {"", 0}, {"keyboard_2", 0}};
    for (const auto& c : cases) {
        Keyboard keyboard(c.name);
        EXPECT_EQ(keyboard.GetKeyboardId(), c.index) << c.name;
        EXPECT_EQ(keyboard.GetType(), INPUT_DEVICE_KEYBOARD);
        EXPECT_EQ(keyboard.GetName(), c.name);
    }
}

} // namespace
