// A dialog drawn on the real GL ES driver with the generated fonts and menu
// pictures, read back from the game's turned screen: its title, labels and
// buttons, its Japanese labels as readable as Latin ones, and the panels its
// words lie on in every language.

#include "states/tqDialogBox.h"

#include "game/states/MenuScreenDrawingTest.h"
#include "game/states/WordsTooWide.h"

#include "common/runtime/GameGlobals.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"
#include "states/TaskNoticeBox.h"
#include "states/TaskSaveError.h"
#include "states/menu/MSIGMMenu.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The pause menu's question in English and in Japanese: the Japanese labels
// (はい, いいえ) are drawn as boldly as the Latin ones, so that at least half
// as many of their pixels show the labels' full yellow on the buttons; thin
// strokes melt into their outline and the button's blue.
TEST_F(DialogDrawing, JapaneseButtonLabelsShowTheirYellowAsLatinLabelsDo)
{
    GSIGMMenu pauseMenu;
    int english[2] = {};
    for (int language : {LangMgr::LANG_EN, LangMgr::LANG_JP}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(useLanguage(language));
        tqDialogBox dialog;
        ASSERT_TRUE(dialog.Init(LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::CONFIRM_TITLE_TEXT),
                                LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::RETURN_QUESTION_TEXT),
                                tqDialogBox::TYPE_YES_NO, tqDialogBox::BUTTONS_SIDE_BY_SIDE));
        dialog.Show();
        clearScreen();
        dialog.Draw();
        ASSERT_EQ(dialog.m_btnNum, 2);
        for (int i = 0; i < 2; ++i) {
            const vuz::core::rect<float>& button = dialog.m_btnRect[i];
            const int lit = pixelsIn(dialog.m_btnX - 120.0f, button.UpperLeftCorner.Y, dialog.m_btnX + 120.0f,
                                     button.LowerRightCorner.Y, yellow);
            if (language == LangMgr::LANG_EN)
                english[i] = lit;
            else
                EXPECT_GE(lit * 2, english[i]) << "button " << i << ": " << lit << " pixels against " << english[i]
                                               << " in English";
        }
        dialog.Hide();
    }
    EXPECT_GT(english[1], 20) << "NO";
    useLanguage(LangMgr::LANG_EN);
}

namespace {

// The dialogs as the game raises them: the failed-save notice and its advice,
// any notice through the notice box (here one as long as three advices), and
// the pause menu's question with its title; each with what owns it.
struct RaisedDialog
{
    std::shared_ptr<void> owner;
    tqDialogBox* box;
};

struct Raised
{
    const char* what;
    std::function<RaisedDialog()> make;
};

RaisedDialog saveError(const char* failure, bool advice)
{
    auto task = std::make_shared<TaskSaveError>(failure);
    return {task, advice ? task->GetAdvice() : task->GetNotice()};
}

RaisedDialog owned(tqDialogBox* box) { return {std::shared_ptr<tqDialogBox>(box), box}; }

class DialogPanels : public DialogDrawing
{
protected:
    // The whole turned screen after the dialog is drawn over one colour.
    std::vector<test::Pixel> drawnOver(tqDialogBox& box, float r, float g, float b)
    {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        box.Draw();
        std::vector<test::Pixel> screen(320 * 480);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
        return screen;
    }

    // The design point at the middle of window pixel (x, y), the GL's rows
    // counted from the bottom (the inverse of designPixel).
    static float designX(int y) { return (479.5f - float(y)) * 2.25f + 100.0f; }
    static float designY(int x) { return (319.5f - float(x)) * 2.25f; }

    static bool within(const vuz::core::rect<int>& r, float x, float y, float by)
    {
        return r.getWidth() > 0 && x >= r.UpperLeftCorner.X - by && x <= r.LowerRightCorner.X + by
               && y >= r.UpperLeftCorner.Y - by && y <= r.LowerRightCorner.Y + by;
    }
};

} // namespace

// Drawn over red and again over green, a pixel the same both times is the
// dialog's own. Every pixel of its panels is its own (nothing behind shows
// through), and nothing of it lies off its panels, so no word of it lies on
// a picture or a text behind it, in any language, for the longest texts and
// under a title. Its message and its buttons keep apart, and its panels
// stay on the screen.
TEST_F(DialogPanels, EveryWordLiesOnTheDialogsOwnPanelInEveryLanguage)
{
    GSIGMMenu pauseMenu;
    const Raised raised[] = {
        {"the failed-save notice", [] { return saveError("[save]write", false); }},
        {"the failed-settings notice", [] { return saveError("[save]option:write", false); }},
        {"the save advice", [] { return saveError("[save]write", true); }},
        {"a long notice",
         [] {
             const std::wstring advice = LangMgr::GetString(LangMgr::TEXT_MENU, 525);
             const std::wstring text = advice + L" " + advice + L" " + advice;
             return owned(MakeTaskNoticeBox(text.c_str()));
         }},
        {"the pause menu's restart question",
         [] {
             tqDialogBox* box = new tqDialogBox();
             EXPECT_TRUE(box->Init(LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::CONFIRM_TITLE_TEXT),
                                   LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::RESTART_QUESTION_TEXT),
                                   tqDialogBox::TYPE_YES_NO, tqDialogBox::BUTTONS_SIDE_BY_SIDE));
             return owned(box);
         }},
        {"the pause menu's question",
         [] {
             tqDialogBox* box = new tqDialogBox();
             EXPECT_TRUE(box->Init(LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::CONFIRM_TITLE_TEXT),
                                   LangMgr::GetString(LangMgr::TEXT_MENU, MSIGMMenu::RETURN_QUESTION_TEXT),
                                   tqDialogBox::TYPE_YES_NO, tqDialogBox::BUTTONS_SIDE_BY_SIDE));
             return owned(box);
         }},
    };
    const float visibleLeft = (SCREEN_WIDTH - CAMERA_WIDTH) / 2.0f;
    for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
        LangMgr::SetLangId(language);
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
        for (const Raised& r : raised) {
            SCOPED_TRACE(std::string(r.what) + " in language " + std::to_string(language));
            const RaisedDialog dialog = r.make();
            tqDialogBox* box = dialog.box;
            box->Show();
            const std::vector<test::Pixel> overRed = drawnOver(*box, 1, 0, 0);
            const std::vector<test::Pixel> overGreen = drawnOver(*box, 0, 1, 0);
            const vuz::core::rect<int> panels[] = {box->m_panelRect, box->m_titlePanelRect};
            ASSERT_GT(box->m_panelRect.getWidth(), 0);
            ASSERT_GT(box->m_messageRect.getWidth(), 0);
            EXPECT_EQ(box->m_titlePanelRect.getWidth() > 0, box->m_title.size() > 0);

            int showingThrough = 0, offThePanels = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 320; ++x) {
                    const test::Pixel a = overRed[std::size_t(y) * 320 + x];
                    const test::Pixel b = overGreen[std::size_t(y) * 320 + x];
                    const bool own = a.r == b.r && a.g == b.g && a.b == b.b;
                    const float dx = designX(y), dy = designY(x);
                    bool inside = false, near = false;
                    for (const vuz::core::rect<int>& p : panels) {
                        inside = inside || within(p, dx, dy, -3.0f);
                        near = near || within(p, dx, dy, 3.0f);
                    }
                    showingThrough += inside && !own ? 1 : 0;
                    offThePanels += own && !near ? 1 : 0;
                }
            EXPECT_EQ(showingThrough, 0) << "pixels of the panels that show what lies behind";
            EXPECT_EQ(offThePanels, 0) << "pixels of the dialog off its panels";

            for (int i = 0; i < box->m_btnNum; ++i) {
                const vuz::core::rect<float>& button = box->m_btnRect[i];
                EXPECT_TRUE(box->m_messageRect.LowerRightCorner.Y <= button.UpperLeftCorner.Y)
                    << "the message's last row at " << box->m_messageRect.LowerRightCorner.Y << " reaches button "
                    << i << " at " << button.UpperLeftCorner.Y;
            }
            // The message's rows break between words, and each button's
            // label lies within its button.
            Font* message = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
            message->SetScale(1.0f);
            EXPECT_EQ(test::wordsTooWide(*message, box->m_text.c_str(), tqDialogBox::MessageWrapWidth()), "");
            Font* label = language == LangMgr::LANG_JP ? FontManager::GetSingleton()->GetFontEn(FontManager::FONT_MENU)
                                                      : message;
            label->SetScale(1.0f);
            for (int i = 0; i < box->m_btnNum; ++i) {
                const int width = label->GetPageWidth(box->m_btnLabel[i], 1 << 20);
                EXPECT_LE(width, box->m_btnRect[i].getWidth()) << "the label of button " << i;
            }
            for (const vuz::core::rect<int>& p : panels)
                if (p.getWidth() > 0) {
                    EXPECT_GE(p.UpperLeftCorner.X, visibleLeft);
                    EXPECT_LE(p.LowerRightCorner.X, SCREEN_WIDTH - visibleLeft);
                    EXPECT_GE(p.UpperLeftCorner.Y, 0);
                    EXPECT_LE(p.LowerRightCorner.Y, SCREEN_HEIGHT);
                }
            box->Hide();
        }
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);
}
