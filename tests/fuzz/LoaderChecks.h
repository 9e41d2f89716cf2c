#pragma once

// For fuzzers of loaders that answer malformed input with a failed check:
// while fuzz::checkArmed is set, a failed check jumps back to
// fuzz::checkReturn and ends the input, not the run. The loader must hold
// nothing of its own when a check fails, so that jumping out of it loses
// nothing. Checks anywhere else stop as they should. Include it in the
// fuzzer's one source file: it replaces the C library's check report.
//
//   if (setjmp(fuzz::checkReturn) == 0) {
//       fuzz::checkArmed = true;
//       ...load...
//       fuzz::checkArmed = false;
//       ...use what was loaded...
//   }
//   fuzz::checkArmed = false;

#include <assert.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline std::jmp_buf checkReturn;
inline bool checkArmed = false;

} // namespace fuzz

extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept
{
    if (fuzz::checkArmed) {
        fuzz::checkArmed = false;
        std::longjmp(fuzz::checkReturn, 1);
    }
    std::fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", file, line, function, assertion);
    std::abort();
}
