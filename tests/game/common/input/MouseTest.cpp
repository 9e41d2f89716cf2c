/*
 * Checks a Mouse's button states over frames and the mapping of its cursor to design coordinates.
 * Scripts of presses, releases, snapshots and clears go through run, and the queries are compared
 * after each step; presses and releases become visible at Update. The cursor tests read
 * GetLogicCursorX, which depends on m_cursorX and on the global SCREEN_WIDTH.
 */
#include "game/common/input/InputTestSupport.h"

#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// "P0" presses button 0, "R0" releases it, "U" is the frame snapshot, "C"
// ClearAllButtons.
void run(Mouse& mouse, const std::string& script)
{
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        const unsigned char b = token.size() > 1 ? static_cast<unsigned char>(std::stoi(token.substr(1))) : 0;
        switch (token[0]) {
        case 'P': mouse.PressButton(b); break;
        case 'R': mouse.ReleaseButton(b); break;
        case 'U': mouse.Update(); break;
        case 'C': mouse.ClearAllButtons(); break;
        default: FAIL() << "bad token " << token;
        }
    }
}

using test::ButtonFrame;

TEST(Mouse, ButtonStatesOverFrames)
{
    // Buttons 8 and 0 share one state, so a press of 8 is ended by a release of 0. Clearing hides
    // a held button until the next snapshot brings it back, without a new press edge.
    const struct {
        const char* name;
        unsigned char button;
        std::vector<ButtonFrame> frames;
    } scripts[] = {
        {"tap within one frame", 0, {{"P0 R0 U", false, true, true}, {"U", false, false, false}}},
        {"hold", 0,
         {{"P0", false, false, false}, {"U", true, true, false}, {"U", true, false, false},
          {"R0 U", false, false, true}}},
        {"press of a held button is a new edge", 0, {{"P0 U", true, true, false}, {"P0 U", true, true, false}}},
        {"clear keeps the live state", 0,
         {{"P0 U", true, true, false}, {"C", false, false, false}, {"U", true, false, false}}},
        {"clear drops gathered edges", 2, {{"P2 R2 C U", false, false, false}}},
        {"buttons are independent", 1, {{"P0 P2 U", false, false, false}, {"P1 R0 U", true, true, false}}},
        {"button 8 is button 0", 0, {{"P8 U", true, true, false}, {"R0 U", false, false, true}}},
    };
    for (const auto& script : scripts) {
        Mouse mouse("MOUSE_0");
        int index = 0;
        for (const ButtonFrame& frame : script.frames) {
            SCOPED_TRACE(std::string(script.name) + ", step " + std::to_string(index++) + ": " + frame.actions);
            run(mouse, frame.actions);
            EXPECT_EQ(mouse.IsButtonDown(script.button), frame.down);
            EXPECT_EQ(mouse.IsButtonUp(script.button), !frame.down);
            EXPECT_EQ(mouse.WasButtonPressed(script.button), frame.pressed);
            EXPECT_EQ(mouse.WasButtonReleased(script.button), frame.released);
        }
    }
}

TEST(Mouse, LogicCursorXMapsIntoTheDesignSpace)
{
    Mouse mouse("MOUSE_0");
    EXPECT_EQ(mouse.GetType(), INPUT_DEVICE_MOUSE);
    EXPECT_EQ(mouse.m_cursorX, 0);
    EXPECT_EQ(mouse.m_cursorY, 0);
    // Design x is 100 + 2.25 * x: 240 gives 540 + 100 = 640. A negative cursor is not clamped, so
    // -4 gives 91.
    const struct {
        int x;
        float design;
    } cases[] = {{0, 100.0f}, {480, 1180.0f}, {1, 102.25f}, {240, 640.0f}, {-4, 91.0f}};
    for (const auto& c : cases) {
        mouse.m_cursorX = c.x;
        EXPECT_FLOAT_EQ(mouse.GetLogicCursorX(), c.design) << c.x;
    }
}

TEST(MouseDeathTest, NegativeDesignMarginIsFatal)
{
    // 480 * 2.25 is 1080, so a width of 1000 makes the margin negative. SCREEN_WIDTH is changed in
    // the child process, which leaves the value the other tests use alone.
    EXPECT_DEATH(
        {
            SCREEN_WIDTH = 1000; // narrower than 480 * 2.25
            Mouse("MOUSE_0").GetLogicCursorX();
        },
        "Mouse\\.h:[0-9]+: .*Assertion `delta >= 0' failed");
}

} // namespace
