/*
 * A true GAME_ASSERT lets the code go on; a false one ends the process with its message.
 */
#include "common/base/GameAssert.h"

#include <gtest/gtest.h>

namespace {

void checkPositive(int v) { GAME_ASSERT(v > 0); }

TEST(GameAssertDeathTest, ReportsExpressionFileLineAndFunction)
{
    checkPositive(1);
    EXPECT_DEATH(checkPositive(-1), "GameAssertTest\\.cpp:7: .*checkPositive.*Assertion `v > 0' failed");
}

} // namespace
