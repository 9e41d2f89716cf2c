#pragma once

// Replaces the program's folder for one test and restores it after.

#include "common/runtime/GameGlobals.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace test {

class AppPathScope
{
public:
    explicit AppPathScope(const std::string& path)
    {
        std::memcpy(Saved, appPath, sizeof Saved);
        std::snprintf(appPath, sizeof appPath, "%s", path.c_str());
    }
    ~AppPathScope() { std::memcpy(appPath, Saved, sizeof Saved); }
    AppPathScope(const AppPathScope&) = delete;
    AppPathScope& operator=(const AppPathScope&) = delete;

private:
    char Saved[sizeof appPath];
};

} // namespace test
