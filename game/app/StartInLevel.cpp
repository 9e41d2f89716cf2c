#include "app/StartInLevel.h"

// The level table and the level state do not exist yet: until they do, no
// name can be started.
bool StartInLevel(const std::string&, std::string& error)
{
    error = "levels are not available";
    return false;
}
