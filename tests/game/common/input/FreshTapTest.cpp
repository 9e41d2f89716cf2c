/*
 * Plays scripted presses, releases and snapshots to a Mouse and checks in which frames FreshTap
 * reports a tap. Only the lift of a press begun after arming counts, and it counts once. Each case
 * has its own mouse and tap, whose state carries over from frame to frame.
 */
#include "common/input/FreshTap.h"
#include "common/input/Mouse.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One frame: "P" presses the finger's button, "R" lets it go, "U" takes the
// frame's snapshot; "A" arms the tap as what it guards shows, and that frame
// asks nothing. Every other frame asks whether it was tapped.
struct Frame
{
    const char* actions;
    bool tapped;
};

TEST(FreshTap, OnlyTheLiftOfAPressBegunAfterItShowedTaps)
{
    const struct
    {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"held as it showed, then let go: a fresh press taps",
         {{"P U A", false}, {"R U", false}, {"U", false}, {"P U", false}, {"R U", true}}},
        {"pressed and let go within a frame", {{"U A", false}, {"P R U", true}}},
        {"pressed as it showed, in that frame's snapshot", {{"P U A", false}, {"R U", false}}},
        {"a held finger let go as a fresh one goes down stays down",
         {{"P U A", false}, {"R P U", false}, {"U", false}, {"R U", true}}},
        {"one tap taps once", {{"U A", false}, {"P R U", true}, {"U", false}, {"R U", false}}},
        {"arming again forgets a press", {{"U A", false}, {"P U", false}, {"U A", false}, {"R U", false}}},
    };
    for (const auto& c : cases) {
        Mouse mouse("MOUSE_0");
        FreshTap tap;
        int index = 0;
        for (const Frame& frame : c.frames) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(index++) + ": " + frame.actions);
            std::istringstream in(frame.actions);
            std::string token;
            bool armed = false;
            // The actions run in order within the frame, so "P R U" is a press and a release
            // before a single snapshot. "A" is only noted here.
            while (in >> token) {
                if (token == "P")
                    mouse.PressButton(Mouse::TOUCH_BUTTON);
                else if (token == "R")
                    mouse.ReleaseButton(Mouse::TOUCH_BUTTON);
                else if (token == "U")
                    mouse.Update();
                else if (token == "A")
                    armed = true;
            }
            // Arming comes after the frame's other actions, wherever "A" stands. In the other
            // frames Tapped is called even when false is expected, since that call is how the tap
            // gets to see the mouse.
            if (armed)
                tap.Arm();
            else
                EXPECT_EQ(tap.Tapped(mouse), frame.tapped);
        }
    }
}

} // namespace
