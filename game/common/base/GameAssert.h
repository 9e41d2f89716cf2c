#pragma once

// The game's checks are always on, whatever NDEBUG says. A failed check prints
// the C library's assertion report (text, source path, line, function) and
// stops the program.

#include <assert.h>
#include <stdio.h>

#define GAME_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : __assert_fail(#expr, __FILE__, __LINE__, __extension__ __PRETTY_FUNCTION__))

// For checks whose reported line is fixed by the report format callers expect.
#define GAME_ASSERT_AT(expr, line) \
    ((expr) ? static_cast<void>(0) : __assert_fail(#expr, __FILE__, (line), __extension__ __PRETTY_FUNCTION__))

// For checks on a data file: the report above, preceded by the file's name so
// that a damaged or missing file can be found.
#define GAME_ASSERT_FILE(expr, fileName)                                                            \
    ((expr) ? static_cast<void>(0)                                                                  \
            : (fprintf(stderr, "%s: ", (fileName) ? static_cast<const char*>(fileName) : "(unnamed)"), \
               __assert_fail(#expr, __FILE__, __LINE__, __extension__ __PRETTY_FUNCTION__)))

// For checks that report a fixed text in place of the expression tested.
#define GAME_ASSERT_TEXT_AT(expr, text, line) \
    ((expr) ? static_cast<void>(0) : __assert_fail((text), __FILE__, (line), __extension__ __PRETTY_FUNCTION__))
