#pragma once

// Growth that must be linear, checked by counting the work (calls,
// characters measured, names compared, bytes copied) for an input and for
// one ten times its size, never by timing: in step, ten times the input
// costs about ten times the work; a quadratic cost takes a hundred times
// and fails here at once, however fast the machine.

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

// Room above ten for a logarithm (a lookup in a tree), fixed costs and
// blocks grown by doubling, which hold up to twice what they need.
const double MOST_TENFOLD_WORK = 30.0;

inline ::testing::AssertionResult inStep(const char* what, unsigned long long small, unsigned long long large)
{
    const double base = static_cast<double>(std::max(small, 1ull));
    if (static_cast<double>(large) <= MOST_TENFOLD_WORK * base)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " grows faster than its input: " << large << " for ten times the input against " << small
           << " (x" << static_cast<double>(large) / base << "; in step is about x10, quadratic x100)";
}

} // namespace test
