// A dialog drawn on the real GL ES driver with the generated fonts and menu
// pictures, read back from the game's turned screen.

#include "states/tqDialogBox.h"

#include "game/states/MenuScreenDrawingTest.h"

#include "states/GSIGMMenu.h"

#include <gtest/gtest.h>

namespace {

class DialogDrawing : public test::MenuScreenDrawingTest
{
protected:
    static bool yellow(test::Pixel p) { return p.r > 200 && p.g > 200 && p.b < 90; }
    static bool cyan(test::Pixel p) { return p.r < 90 && p.g > 200 && p.b > 200; }
    // The selected button's light blue, the other's dark navy.
    static bool lightBlue(test::Pixel p) { return p.b > 150 && p.r < 130 && p.g > 60; }
    static bool navy(test::Pixel p) { return p.b > 25 && p.b < 140 && p.r < 70 && p.g < 90; }
};

} // namespace

TEST_F(DialogDrawing, ShowsTheTitleTheLabelsOnTheirButtonsAndTheTouchedButtonLit)
{
    GSIGMMenu pauseMenu;
    tqDialogBox dialog;
    ASSERT_TRUE(dialog.Init(L"TITLE", L"Message", 2, 0));
    dialog.Show();
    clearScreen();
    dialog.Draw();
    // A finger held on the second button lights it.
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    mouse->m_cursorX = static_cast<int>((620 - 100) / 2.25f);
    mouse->m_cursorY = static_cast<int>(550 / 2.25f);
    mouse->PressButton(0);
    InputManager::GetSingleton()->Update();
    ASSERT_EQ(dialog.Update(), DIALOGBOX_NONE);
    ASSERT_EQ(dialog.m_selected, 1);

    clearScreen();
    dialog.Draw();
    // The mirrored pictures' pointed ends lie right, beyond the labels.
    EXPECT_GT(pixelsIn(735, 500, 755, 540, lightBlue), 20) << "the touched button";
    EXPECT_GT(pixelsIn(735, 350, 755, 390, navy), 20) << "the other button";
    EXPECT_EQ(pixelsIn(775, 330, 900, 600, lightBlue) + pixelsIn(775, 330, 900, 600, navy), 0)
        << "nothing right of the rectangles";
    // Yellow labels over the buttons, the cyan title centred at the top.
    EXPECT_GT(pixelsIn(540, 360, 700, 410, yellow), 10) << "OK";
    EXPECT_GT(pixelsIn(520, 510, 720, 560, yellow), 10) << "CANCEL";
    EXPECT_GT(pixelsIn(540, 54, 740, 100, cyan), 10) << "TITLE";
    EXPECT_EQ(pixelsIn(100, 54, 500, 100, cyan), 0) << "centred on 640";
}
