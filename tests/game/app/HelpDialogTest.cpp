#include "app/CApplication.h"
#include "states/tqDialogBox.h"

#include <gtest/gtest.h>

// The shell's help dialog is built before the program starts and may be
// released whether or not it was ever set up.
TEST(HelpDialog, ExistsBeforeStartUpAndReleasesEmpty)
{
    EXPECT_EQ(g_HelpDialog.m_centerX, 640);
    EXPECT_FALSE(g_HelpDialog.IsShow());
    g_HelpDialog.Release();
    EXPECT_EQ(g_HelpDialog.m_pMenuSprite, nullptr);
}
