// The layer panel: its title, its list of the level's foreground layers as
// shown or hidden, drawn only while shown, and its Update that never answers.

#include "states/tqMultiOptionSelectDialog.h"

#include "DialogFixtures.h"
#include "game/states/GeneratedLevelsFixture.h"

#include "common/text/Font.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace multi_option_dialog {

using MultiOptionSelectDialogTest = test::DialogRecordingTest;

TEST_F(MultiOptionSelectDialogTest, OutsideALevelItShowsItsTitleAloneAndOnlyWhileShown)
{
    // The list is made from the current level's layers, so the empty m_text below depends on there
    // being no level.
    ASSERT_EQ(Game::GetCurLevel(), nullptr);
    tqMultiOptionSelectDialog dialog;
    EXPECT_EQ(dialog.m_unused[0], 0);
    EXPECT_EQ(dialog.m_unused[1], 0);
    ASSERT_TRUE(dialog.Init(L"Layers"));
    EXPECT_EQ(std::wstring(dialog.m_title.c_str()), L"Layers");
    EXPECT_EQ(std::wstring(dialog.m_text.c_str()), L"");
    EXPECT_EQ(dialog.m_pMenuSprite, nullptr) << "it has no buttons to paint";
    EXPECT_EQ(dialog.m_btnNum, 0);

    // The title is already set here, so the empty result comes from the dialog being hidden and
    // not from having nothing to write.
    EXPECT_TRUE(quadsOf([&] { dialog.Draw(); }).empty()) << "hidden";
    dialog.Show();
    const std::vector<test::PaintedQuad> quads = quadsOf([&] { dialog.Draw(); });
    // "Layers": six glyphs of the title font, none of the list's.
    EXPECT_EQ(withTexture(quads, MENU_FONT_SHEET).size(), 6u);
    // The title's glyphs come from MENU_FONT_SHEET, whatever the constants' names suggest. This
    // sheet is the list's, and an empty list paints no quads.
    EXPECT_TRUE(withTexture(quads, TITLE_FONT_SHEET).empty());
    dialog.Hide();

    // A second Init on the same dialog replaces the title, and a null one clears "Layers" instead
    // of keeping it.
    ASSERT_TRUE(dialog.Init(nullptr));
    EXPECT_EQ(std::wstring(dialog.m_title.c_str()), L"");
}

TEST_F(MultiOptionSelectDialogTest, NoKeyNorTouchMakesItAnswer)
{
    tqMultiOptionSelectDialog dialog;
    ASSERT_TRUE(dialog.Init(L"Layers"));
    dialog.Show();
    // Each key is checked in the frame it goes down and again in the frame it comes up, since a
    // dialog could answer on either.
    for (unsigned char key : {test::RAW_JUMP, test::RAW_WHIP, test::RAW_PAUSE, test::RAW_LEFT}) {
        SCOPED_TRACE(static_cast<int>(key));
        keys().PressKey(key);
        nextFrame();
        EXPECT_EQ(dialog.Update(), DIALOGBOX_NONE);
        keys().ReleaseKey(key);
        nextFrame();
        EXPECT_EQ(dialog.Update(), DIALOGBOX_NONE);
    }
    tapAt(240, 160, [&] {
        nextFrame();
        EXPECT_EQ(dialog.Update(), DIALOGBOX_NONE);
    });
    EXPECT_TRUE(dialog.IsShow()) << "only its caller hides it";
    dialog.Hide();
    // The check is static and so covers all dialogs, not just this one. One left shown would carry
    // over to whatever asks next.
    EXPECT_FALSE(tqDialogBox::IsAnyDialogOnTop());
}

class MultiOptionSelectDialogLevel : public test::GeneratedLevels
{
protected:
    // The window's pixels that are not black once the dialog alone is drawn.
    static int litPixelsOf(tqMultiOptionSelectDialog& dialog)
    {
        // The level is not drawn after the clearing, so each lit pixel counted is the dialog's
        // own.
        clearScreen();
        dialog.Draw();
        // One 32-bit value a pixel, matching the four bytes of GL_RGBA. The size must follow the
        // rectangle read below, or glReadPixels writes past the end.
        std::vector<unsigned> pixels(320 * 480);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The mask drops the alpha, which is the top byte on a little-endian machine: opaque
        // black, 0xFF000000, becomes 0 and is not counted, while 0xFF000001 is.
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [](unsigned p) { return (p & 0x00FFFFFFu) != 0; }));
    }
};

TEST_F(MultiOptionSelectDialogLevel, ListsEachForegroundLayerOfTheLevelAsShownOrHidden)
{
    EXPECT_EQ(std::wstring(tqMultiOptionSelectDialog::LayerList(nullptr).c_str()), L"");
    ASSERT_TRUE(playPastTheTutorial(1));
    ASSERT_EQ(Game::GetCurLevel(), Level);
    const int layers = Level->GetForgroundLayerNum();
    // Layer 1 is switched below, so the level needs at least layers 0 and 1.
    ASSERT_GE(layers, 2);
    Level->SetForgroundLayerViewStatus(1, false);
    std::wstring expected;
    // Each entry ends in '#'. Two layers with the second hidden give "Layer 0 ON#Layer 1 OFF#".
    // The other layers' states are asked of the level, not assumed.
    for (int i = 0; i < layers; ++i)
        expected += L"Layer " + std::to_wstring(i) + (Level->GetForgroundLayerViewStatus(i) ? L" ON#" : L" OFF#");
    // Makes sure the switch took effect; otherwise a list that ignored hidden layers could still
    // match.
    EXPECT_NE(expected.find(L"Layer 1 OFF#"), std::wstring::npos);

    tqMultiOptionSelectDialog dialog;
    ASSERT_TRUE(dialog.Init(L"Layers"));
    EXPECT_EQ(std::wstring(dialog.m_text.c_str()), expected);

    // Shown, a layer's change reaches the list as it is drawn; hidden, it
    // paints nothing.
    Level->SetForgroundLayerViewStatus(1, true);
    EXPECT_EQ(litPixelsOf(dialog), 0);
    dialog.Show();
    EXPECT_GT(litPixelsOf(dialog), 500) << "the title and a line a layer";
    // Init wrote OFF for this layer and no Update has run since, so the new text comes from the
    // drawing in litPixelsOf, which must stay before this line.
    EXPECT_NE(std::wstring(dialog.m_text.c_str()).find(L"Layer 1 ON#"), std::wstring::npos);
    dialog.Hide();
}

} // namespace multi_option_dialog
