// The real game played with the keyboard alone, as a person at a desktop
// plays it: SDL key events in the game's queue (the run script's key action),
// no finger and no tilt from the script. Pictures stay in the tests' output
// folder to be looked at.

#include "ScriptedRunSupport.h"

#include "device/SDLKeyCodes.h"

#include <DesktopTouch.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

// The key a player reads by that name, as the run script's key code.
std::string keyCode(const char* name)
{
    for (const platform::KeyBinding& binding : platform::DesktopTouch::Bindings())
        if (std::string(binding.name) == name)
            return std::to_string(vuz::keyCodeFromSDL(binding.sdlKey));
    ADD_FAILURE() << "no key is named " << name;
    return "0";
}

// A key held from one game time to another.
void hold(RunScript& script, unsigned from, unsigned to, const char* name)
{
    script.at(from, "key " + keyCode(name) + " down");
    script.at(to, "key " + keyCode(name) + " up");
}

const int ANIM_HAND_OVER_HAND = 54;
// The bar across the first level's pit.
const float PIT_BAR_LEFT = 1880.0f;
const float PIT_BAR_RIGHT = 2080.0f;

// The tutorial tapped away with the jump key; right held on, a jump over the
// tyre and one over the spikes onto the platform before the pit, then a
// run-jump let go early that falls onto the bar; right again moves the hero
// along it hand over hand.
TEST(KeysRun, TheFirstPitIsJumpedAndItsBarSwungAlongWithTheKeyboardAlone)
{
    RunScript script;
    hold(script, 1300, 1400, "Space");
    hold(script, 1500, 6100, "Right");
    hold(script, 2900, 3400, "Space");
    hold(script, 4200, 4700, "Space");
    hold(script, 5230, 5400, "Space");
    script.at(6200, "screenshot keys_bar_grab.png");
    hold(script, 6300, 6600, "Right");
    script.at(6550, "screenshot keys_bar_along.png");
    script.at(7000, "quit");
    const GameRun run =
        runLevelZeroTakingPictures("keys_bar.run", script.text(), {"keys_bar_grab.png", "keys_bar_along.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("game: "), std::string::npos) << run.errors;

    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_FALSE(frames.empty());
    const auto grab = std::find_if(frames.begin(), frames.end(),
                                   [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(grab, frames.end()) << "never grabbed the bar";
    EXPECT_GT(grab->x, PIT_BAR_LEFT);
    EXPECT_LT(grab->x, PIT_BAR_RIGHT);
    EXPECT_EQ(grab->lives, frames.front().lives) << "no life lost on the way";

    std::vector<HeroFrame> along;
    std::copy_if(grab, frames.end(), std::back_inserter(along),
                 [](const HeroFrame& f) { return f.state == STATE_HANG && f.anim == ANIM_HAND_OVER_HAND; });
    ASSERT_GE(along.size(), 4u) << "never moved along the bar";
    EXPECT_GT(along.back().x, along.front().x);
    for (auto f = grab; f != frames.end(); ++f)
        EXPECT_EQ(f->state, STATE_HANG) << "still hanging, frame " << f->frame;
}

} // namespace
