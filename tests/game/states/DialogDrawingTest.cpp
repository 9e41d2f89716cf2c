// A dialog drawn on the real GL ES driver with the generated fonts and menu
// pictures, read back from the game's turned screen.

#include "states/tqDialogBox.h"

#include "game/GeneratedData.h"
#include "game/common/draw2d/GraphicsFixtures.h"
#include "game/common/input/InputTestSupport.h"

#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DialogDrawing : public test::GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Here.change(test::gameFolder()));
        test::GraphicsDrawingTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        test::createStandardInputDevices();
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
    }

    void TearDown() override
    {
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        SAFE_DELETE(FontManager::Instance());
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InputManager::Instance());
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        test::GraphicsDrawingTest::TearDown();
    }

    // How many pixels of the design rectangle pass the test, sampled every
    // 2.25 design pixels (one screen pixel).
    static int pixelsIn(float left, float top, float right, float bottom, const std::function<bool(test::Pixel)>& test)
    {
        int count = 0;
        for (float y = top; y < bottom; y += 2.25f)
            for (float x = left; x < right; x += 2.25f)
                count += test(test::designPixel(x, y)) ? 1 : 0;
        return count;
    }

    static bool yellow(test::Pixel p) { return p.r > 200 && p.g > 200 && p.b < 90; }
    static bool cyan(test::Pixel p) { return p.r < 90 && p.g > 200 && p.b > 200; }
    // The selected button's light blue, the other's dark navy.
    static bool lightBlue(test::Pixel p) { return p.b > 150 && p.r < 130 && p.g > 60; }
    static bool navy(test::Pixel p) { return p.b > 25 && p.b < 140 && p.r < 70 && p.g < 90; }

    test::CurrentDirectory Here;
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
