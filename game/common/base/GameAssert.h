#pragma once

// The game's checks are always on, whatever NDEBUG says. A failed check prints
// the C library's assertion report (text, source path, line, function) and
// stops the program. They hold the program's own invariants: bytes read from
// a file are refused by their loader, which names the file (LoadFault and the
// resource error), never checked here.

#include <assert.h>
#include <stdio.h>

#define GAME_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : __assert_fail(#expr, __FILE__, __LINE__, __extension__ __PRETTY_FUNCTION__))

// For checks whose reported line is fixed by the report format callers expect.
#define GAME_ASSERT_AT(expr, line) \
    ((expr) ? static_cast<void>(0) : __assert_fail(#expr, __FILE__, (line), __extension__ __PRETTY_FUNCTION__))

// For checks that report a fixed text in place of the expression tested.
#define GAME_ASSERT_TEXT_AT(expr, text, line) \
    ((expr) ? static_cast<void>(0) : __assert_fail((text), __FILE__, (line), __extension__ __PRETTY_FUNCTION__))
