#pragma once

// Death tests of Lua errors: the binding prints its report on standard
// output, and a death test reads standard error.

#include <cstdio>
#include <unistd.h>

namespace test {

inline void stdoutToStderr()
{
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// What every fatal report of the binding ends with.
constexpr const char* kLuaFatal = "Assertion `lua tinker error.' failed";

} // namespace test
