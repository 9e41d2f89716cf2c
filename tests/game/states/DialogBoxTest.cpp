#include "states/tqDialogBox.h"
#include "common/draw2d/AnimObject2D.h"

#include <gtest/gtest.h>

TEST(DialogBox, StartsHiddenWithOneAcknowledgingButtonPerSlot)
{
    tqDialogBox dialog;
    EXPECT_FALSE(dialog.m_show);
    EXPECT_EQ(dialog.m_btnNum, 0);
    EXPECT_EQ(dialog.m_pMenuSprite, nullptr);
    EXPECT_EQ(dialog.m_textScale, 1.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.m_btnAction[i], DIALOGBOX_OK) << i;
        EXPECT_STREQ(dialog.m_btnLabel[i], L"") << i;
    }
    EXPECT_EQ(dialog.m_centerX, 640);
    EXPECT_EQ(dialog.m_centerY, 360);
    EXPECT_EQ(dialog.m_maxWidth, 800);
    EXPECT_EQ(dialog.m_maxHeight, 160);
    EXPECT_EQ(dialog.m_align, 1);
    EXPECT_TRUE(dialog.m_autoResize);
}

TEST(DialogBox, ReleaseFreesTheMenuSpriteAndMayBeRepeated)
{
    tqDialogBox dialog;
    dialog.m_pMenuSprite = new AnimObject2D();
    dialog.Release();
    EXPECT_EQ(dialog.m_pMenuSprite, nullptr);
    dialog.Release();
    EXPECT_EQ(dialog.m_pMenuSprite, nullptr);
}
