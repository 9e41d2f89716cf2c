#pragma once

// Tests that need GL or a display fail when it is missing, so that a broken
// Mesa or a lost X server cannot pass as a row of skipped tests. Where the
// machine has no graphics on purpose, VUZ_ALLOW_GL_SKIP=1 makes them skip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test {

inline bool graphicsSkipAllowed()
{
    const char* allow = std::getenv("VUZ_ALLOW_GL_SKIP");
    return allow && std::strcmp(allow, "1") == 0;
}

inline bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace test

// Ends the test (or its SetUp) unless available: a failure, or a skip where
// skips are allowed. For test bodies and fixtures' SetUp only.
#define VUZ_REQUIRE_GRAPHICS(available, what)                                                  \
    do {                                                                                       \
        if (!(available)) {                                                                    \
            if (::test::graphicsSkipAllowed())                                                 \
                GTEST_SKIP() << (what);                                                        \
            FAIL() << (what) << " (VUZ_ALLOW_GL_SKIP=1 skips instead)";                        \
        }                                                                                      \
    } while (false)

// A headless GL ES context (test::GLESContext) that did not come up.
#define VUZ_REQUIRE_GL_CONTEXT(context) VUZ_REQUIRE_GRAPHICS((context).isCurrent(), "no EGL surfaceless display")

// Window tests need an X server, e.g. under xvfb-run.
#define VUZ_REQUIRE_DISPLAY() VUZ_REQUIRE_GRAPHICS(::test::hasDisplay(), "no X display; run under xvfb-run")
