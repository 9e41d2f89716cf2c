#pragma once

// Runs of the real game played with the keyboard alone, as a person at a
// desktop plays it: SDL key events in the game's queue (the run script's key
// action), no finger and no tilt from the script.

#include "ScriptedRunSupport.h"

#include "device/SDLKeyCodes.h"

#include <DesktopTouch.h>

#include <gtest/gtest.h>

#include <string>

namespace test {

// The key a player reads by that name, as the run script's key code.
inline std::string keyCode(const char* name)
{
    for (const platform::KeyBinding& binding : platform::DesktopTouch::Bindings())
        if (std::string(binding.name) == name)
            return std::to_string(vuz::keyCodeFromSDL(binding.sdlKey));
    ADD_FAILURE() << "no key is named " << name;
    return "0";
}

// A key held from one game time to another.
inline void hold(RunScript& script, unsigned from, unsigned to, const char* name)
{
    script.at(from, "key " + keyCode(name) + " down");
    script.at(to, "key " + keyCode(name) + " up");
}

} // namespace test
