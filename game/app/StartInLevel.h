#pragma once

#include <string>

// Starts the run in the level of the level table with this name, in place of
// the first screen; called after start-up. False, with the reason, when it
// cannot.
bool StartInLevel(const std::string& name, std::string& error);
