#pragma once

#include <string>

// Starts the run in the game state of that id (-1: a level) in place of the
// first screen, with the named level, when one is named, as the next level
// to play; called after start-up. False, with the reason, when the level
// table has no level of that name.
bool StartInState(int state, const std::string& levelName, std::string& error);
