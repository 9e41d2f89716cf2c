#include "common/base/DebugPrint.h"
#include "common/input/Keyboard.h"
#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The diagnostics stay in the code but never reach the player's terminal or log.
TEST(DebugPrint, DiagnosticsReachNoOutput)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    debug_printf("value %d, text %s\n", 7, "seven");
    Keyboard("KEYBOARD_0").Dump();
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT), nullptr);
    EXPECT_EQ(LangMgr::GetString(LangMgr::TEXT_MENU, -2), nullptr);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
