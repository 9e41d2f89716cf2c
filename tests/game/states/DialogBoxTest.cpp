// The modal dialog box: its buttons by type, the answers of keys and touch,
// its layout, and what it paints with the generated fonts and pictures.

#include "states/tqDialogBox.h"

#include "DialogFixtures.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/text/Font.h"
#include "states/GSIGMMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using test::PaintedQuad;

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

TEST(DialogBox, TheCountOfShownDialogsFollowsShowAndHide)
{
    tqDialogBox first;
    tqDialogBox second;
    first.Show();
    first.Show();
    EXPECT_TRUE(tqDialogBox::IsAnyDialogOnTop());
    first.Hide();
    EXPECT_FALSE(tqDialogBox::IsAnyDialogOnTop()) << "shown twice is shown once";
    first.Show();
    second.Show();
    first.Hide();
    EXPECT_TRUE(tqDialogBox::IsAnyDialogOnTop());
    second.Hide();
    EXPECT_FALSE(tqDialogBox::IsAnyDialogOnTop());
}

// A shown dialog deleted would otherwise leave every later frame thinking a
// dialog is on top.
TEST(DialogBox, DeletingAShownDialogTakesItOffTheTop)
{
    {
        tqDialogBox dialog;
        dialog.Show();
        ASSERT_TRUE(tqDialogBox::IsAnyDialogOnTop());
    }
    EXPECT_FALSE(tqDialogBox::IsAnyDialogOnTop());
    EXPECT_EQ(tqDialogBox::m_nDlgOnTopNum, 0);
}

// The arrays hold three buttons: a larger count would let SetBtn, Update and
// Draw reach past them.
TEST(DialogBox, TheButtonCountStaysWithinTheThreeButtons)
{
    tqDialogBox dialog;
    const struct
    {
        int asked, kept;
    } cases[] = {{-2, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {100, 3}};
    for (const auto& c : cases) {
        dialog.SetBtnNum(c.asked);
        EXPECT_EQ(dialog.m_btnNum, c.kept) << c.asked;
    }
    dialog.SetBtnNum(2);
    dialog.SetBtn(L"ONE", 0, DIALOGBOX_YES);
    dialog.SetBtn(L"TWO", 2, DIALOGBOX_NO);
    dialog.SetBtn(nullptr, 1, DIALOGBOX_NO);
    EXPECT_STREQ(dialog.m_btnLabel[0], L"ONE");
    EXPECT_EQ(dialog.m_btnAction[0], DIALOGBOX_YES);
    EXPECT_STREQ(dialog.m_btnLabel[1], L"NNN") << "a null label shows NNN";
    EXPECT_EQ(dialog.m_btnAction[2], DIALOGBOX_OK) << "outside the count: ignored";
    dialog.m_selected = 1;
    dialog.Show();
    EXPECT_EQ(dialog.UpdateAction(), DIALOGBOX_NO);
    EXPECT_FALSE(dialog.IsShow());
    dialog.m_selected = 2;
    EXPECT_EQ(dialog.UpdateAction(), DIALOGBOX_NONE) << "not below the count";
}

namespace {

class DialogTest : public test::DialogRecordingTest
{
protected:
    const wchar_t* menuString(int id) const { return LangMgr::GetString(LangMgr::TEXT_MENU, id); }

    // A dialog of that type, set up and shown.
    void open(unsigned type, int buttonLayout = 0)
    {
        ASSERT_TRUE(Dialog().Init(L"TITLE", L"Some words of the message", type, buttonLayout));
        Dialog().Show();
    }

    // One frame in which the key is pressed; the dialog's answer.
    E_DIALOGBOX press(unsigned char raw)
    {
        keys().PressKey(raw);
        nextFrame();
        const E_DIALOGBOX answer = Dialog().Update();
        keys().ReleaseKey(raw);
        nextFrame();
        return answer;
    }

    // One frame of the finger: down (or moved) at a design point, or lifted.
    E_DIALOGBOX touch(float designX, float designY)
    {
        test::DialogRecordingTest::fingerAt(test::logicX(designX), test::logicY(designY));
        mouse().PressButton(0);
        nextFrame();
        return Dialog().Update();
    }

    E_DIALOGBOX lift(float designX, float designY)
    {
        test::DialogRecordingTest::fingerAt(test::logicX(designX), test::logicY(designY));
        mouse().ReleaseButton(0);
        nextFrame();
        return Dialog().Update();
    }

    E_DIALOGBOX idle()
    {
        nextFrame();
        return Dialog().Update();
    }

    // The centre of button i's touch rectangle, which Draw writes.
    float buttonX(int i) { return (Dialog().m_btnRect[i].UpperLeftCorner.X + Dialog().m_btnRect[i].LowerRightCorner.X) / 2; }
    float buttonY(int i) { return (Dialog().m_btnRect[i].UpperLeftCorner.Y + Dialog().m_btnRect[i].LowerRightCorner.Y) / 2; }

    // A new dialog: Init keeps some of what an earlier one set up.
    void fresh() { Box.reset(new tqDialogBox()); }

    std::unique_ptr<tqDialogBox> Box{new tqDialogBox()};
    tqDialogBox& Dialog() { return *Box; }
};

} // namespace

TEST_F(DialogTest, EachTypeSetsUpItsButtons)
{
    const struct
    {
        unsigned type;
        int count, selected;
        int labels[3];
        E_DIALOGBOX actions[3];
    } cases[] = {
        {1, 1, 0, {2}, {DIALOGBOX_OK}},
        {2, 2, 1, {2, 4}, {DIALOGBOX_OK, DIALOGBOX_CANCEL}},
        {4, 3, 1, {7, 8, 4}, {DIALOGBOX_YES, DIALOGBOX_NO, DIALOGBOX_CANCEL}},
        {5, 2, 1, {7, 8}, {DIALOGBOX_YES, DIALOGBOX_NO}},
        {7, 2, 1, {7, 8}, {DIALOGBOX_YES, DIALOGBOX_NO}},
        {3, 0, 0, {}, {}},
        {6, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        tqDialogBox dialog;
        ASSERT_TRUE(dialog.Init(L"T", L"text", c.type, 0));
        EXPECT_EQ(dialog.m_btnNum, c.count);
        EXPECT_EQ(dialog.m_selected, c.selected);
        EXPECT_EQ(dialog.m_touchCounter, -1);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(dialog.m_btnLabel[i], menuString(c.labels[i])) << i;
            EXPECT_EQ(dialog.m_btnAction[i], c.actions[i]) << i;
        }
        for (int i = c.count; i < 3; ++i)
            EXPECT_EQ(dialog.m_btnLabel[i], nullptr) << i;
    }
}

TEST_F(DialogTest, AOneButtonDialogKeepsTheActionGivenBefore)
{
    Dialog().SetBtnNum(1);
    Dialog().SetBtn(L"GO", 0, DIALOGBOX_YES);
    ASSERT_TRUE(Dialog().Init(L"T", L"text", 1, 0));
    Dialog().Show();
    EXPECT_EQ(press(test::RAW_JUMP), DIALOGBOX_YES);
}

TEST_F(DialogTest, ConfirmAndBackKeysAnswerByType)
{
    const struct
    {
        unsigned type;
        unsigned char key;
        E_DIALOGBOX answer;
        bool shownAfter;
    } cases[] = {
        // The second button of an OK/cancel dialog is selected at first.
        {2, test::RAW_JUMP, DIALOGBOX_CANCEL, false},
        {2, test::RAW_PAUSE, DIALOGBOX_CANCEL, false},
        {7, test::RAW_JUMP, DIALOGBOX_NO, false},
        {1, test::RAW_JUMP, DIALOGBOX_OK, false},
        // Back keys cancel and leave the dialog up, except where ignored.
        {2, test::RAW_WHIP, DIALOGBOX_CANCEL, true},
        {4, test::RAW_WHIP, DIALOGBOX_CANCEL, true},
        {7, test::RAW_WHIP, DIALOGBOX_CANCEL, true},
        {1, test::RAW_WHIP, DIALOGBOX_NONE, true},
        {5, test::RAW_WHIP, DIALOGBOX_NONE, true},
        {3, test::RAW_WHIP, DIALOGBOX_CANCEL, true},
        // Without buttons, confirming hides with nothing decided.
        {3, test::RAW_JUMP, DIALOGBOX_NONE, false},
        // Keys that decide nothing.
        {2, test::RAW_UP, DIALOGBOX_NONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << int(c.key));
        fresh();
        open(c.type);
        EXPECT_EQ(press(c.key), c.answer);
        EXPECT_EQ(Dialog().IsShow(), c.shownAfter);
        Dialog().Hide();
    }
}

TEST_F(DialogTest, SelectionKeysWrapAndFollowTheButtonLayout)
{
    const struct
    {
        unsigned type;
        int layout;
        std::vector<unsigned char> keys;
        int selected;
    } cases[] = {
        {4, 0, {test::RAW_LEFT}, 0},
        {4, 0, {test::RAW_LEFT, test::RAW_LEFT}, 2},
        {4, 0, {test::RAW_RIGHT, test::RAW_RIGHT}, 0},
        // The other layout moves with up and down, and ignores left and right.
        {4, 1, {test::RAW_UP, test::RAW_UP}, 2},
        {4, 1, {test::RAW_DOWN}, 2},
        {4, 1, {test::RAW_LEFT}, 1},
        {4, 0, {test::RAW_UP}, 1},
        // One button: nothing to move to.
        {1, 0, {test::RAW_LEFT, test::RAW_RIGHT}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " layout " << c.layout);
        open(c.type, c.layout);
        for (unsigned char key : c.keys)
            EXPECT_EQ(press(key), DIALOGBOX_NONE);
        EXPECT_EQ(Dialog().m_selected, c.selected);
        Dialog().Hide();
    }
}

TEST_F(DialogTest, AHiddenDialogTakesNoInput)
{
    ASSERT_TRUE(Dialog().Init(L"T", L"text", 2, 0));
    EXPECT_EQ(press(test::RAW_JUMP), DIALOGBOX_NONE);
    EXPECT_EQ(Dialog().m_selected, 1);
}

TEST_F(DialogTest, ATouchReleasedOnTheButtonItPressedAnswers28FramesLater)
{
    open(7);
    Dialog().Draw();
    ASSERT_EQ(touch(buttonX(0), buttonY(0)), DIALOGBOX_NONE);
    EXPECT_EQ(Dialog().m_selected, 0) << "the touched button is selected";
    EXPECT_EQ(Dialog().m_touchCounter, 0);
    ASSERT_EQ(lift(buttonX(0), buttonY(0)), DIALOGBOX_NONE);
    EXPECT_EQ(Dialog().m_touchCounter, 2);
    for (int frame = 1; frame < 28; ++frame) {
        ASSERT_EQ(idle(), DIALOGBOX_NONE) << frame;
        ASSERT_TRUE(Dialog().IsShow()) << frame;
    }
    EXPECT_EQ(idle(), DIALOGBOX_YES);
    EXPECT_FALSE(Dialog().IsShow());
    EXPECT_EQ(Dialog().m_touchCounter, -1);
}

// A dialog that opens over play while a finger is held on where its button
// comes: the finger neither selects the button nor answers when lifted; a
// touch begun after it showed does.
TEST_F(DialogTest, AFingerHeldAsTheDialogShowsNeitherSelectsNorAnswers)
{
    ASSERT_TRUE(Dialog().Init(L"TITLE", L"Some words of the message", 7, 0));
    Dialog().Show();
    Dialog().Draw();
    // The finger on the button the dialog selects at first, the one a
    // lift on it would answer with.
    const int selected = Dialog().m_selected;
    const float x = buttonX(selected), y = buttonY(selected);
    Dialog().Hide();
    touch(x, y);
    Dialog().Show();
    EXPECT_EQ(idle(), DIALOGBOX_NONE);
    EXPECT_EQ(Dialog().m_touchCounter, -1) << "the held finger pressed the button";
    EXPECT_EQ(lift(x, y), DIALOGBOX_NONE);
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_EQ(idle(), DIALOGBOX_NONE) << "the held finger's lift answered, frame " << frame;
    touch(x, y);
    lift(x, y);
    E_DIALOGBOX answer = DIALOGBOX_NONE;
    for (int frame = 0; frame < 40 && answer == DIALOGBOX_NONE; ++frame)
        answer = idle();
    EXPECT_NE(answer, DIALOGBOX_NONE) << "a touch begun after it showed answers";
}

TEST_F(DialogTest, ATouchMovedToAnotherButtonWhileHeldAnswersForThatOne)
{
    open(7);
    Dialog().Draw();
    touch(buttonX(0), buttonY(0));
    touch(buttonX(1), buttonY(1));
    EXPECT_EQ(Dialog().m_selected, 1);
    lift(buttonX(1), buttonY(1));
    E_DIALOGBOX answer = DIALOGBOX_NONE;
    int frames = 0;
    while (answer == DIALOGBOX_NONE && frames < 100) {
        answer = idle();
        ++frames;
    }
    EXPECT_EQ(answer, DIALOGBOX_NO);
    EXPECT_EQ(frames, 28);
}

TEST_F(DialogTest, ATouchThatEndsOffTheButtonsDecidesNothing)
{
    open(7);
    Dialog().Draw();
    touch(buttonX(0), buttonY(0));
    // Dragged off every button: the selection stays, the touch is dropped.
    touch(100, 100);
    EXPECT_EQ(Dialog().m_touchCounter, -1);
    EXPECT_EQ(Dialog().m_selected, 0);
    EXPECT_EQ(lift(100, 100), DIALOGBOX_NONE);
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_EQ(idle(), DIALOGBOX_NONE) << frame;
    EXPECT_TRUE(Dialog().IsShow());

    // Pressed off the buttons and released on one that is not selected:
    // nothing either.
    touch(100, 100);
    EXPECT_EQ(lift(buttonX(1), buttonY(1)), DIALOGBOX_NONE);
    EXPECT_EQ(Dialog().m_touchCounter, -1);
    EXPECT_EQ(Dialog().m_selected, 0);
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_EQ(idle(), DIALOGBOX_NONE) << frame;
}

TEST_F(DialogTest, WhileConfirmingANewTouchIsIgnored)
{
    open(7);
    Dialog().Draw();
    touch(buttonX(1), buttonY(1));
    lift(buttonX(1), buttonY(1));
    idle();
    // Pressed on the other button during the blink: the answer stays NO.
    touch(buttonX(0), buttonY(0));
    EXPECT_EQ(Dialog().m_selected, 1);
    lift(buttonX(0), buttonY(0));
    E_DIALOGBOX answer = DIALOGBOX_NONE;
    for (int frame = 0; frame < 40 && answer == DIALOGBOX_NONE; ++frame)
        answer = idle();
    EXPECT_EQ(answer, DIALOGBOX_NO);
}

TEST_F(DialogTest, ButtonRowsAndThePanelFollowTheButtonsAndTheMessage)
{
    const struct
    {
        unsigned type;
        std::vector<int> rows;
    } cases[] = {{1, {490}}, {2, {360, 510}}, {4, {410, 490, 570}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        ASSERT_TRUE(Dialog().Init(L"T", L"", c.type, 0));
        EXPECT_EQ(Dialog().m_btnX, 620);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Dialog().m_btnY[i], c.rows[i]) << i;
    }
    // No message: the panel's least height, 60.
    EXPECT_EQ(Dialog().m_boxRect, vuz::core::rect<int>(190, 230, 1090, 410));

    // A message of several rows, measured with the title font at the text
    // scale; the row height is that of 'H' at the font's own scale.
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    ASSERT_NE(font, nullptr);
    std::wstring message;
    for (int i = 0; i < 40; ++i)
        message += L"WORDS ";
    const int h = font->GetCharHeight(L'H');
    font->SetScale(1.4f);
    const int rows = font->GetPageRow(message.c_str(), 880);
    font->SetScale(1.0f);
    ASSERT_GT(rows, 2);
    Dialog().SetScale(1.4f, 0, 0);
    ASSERT_TRUE(Dialog().Init(L"T", message.c_str(), 2, 0));
    const int half = rows * (h + 3) / 2;
    EXPECT_EQ(Dialog().m_boxRect, vuz::core::rect<int>(190, 260 - half, 1090, 380 + half));
    EXPECT_FLOAT_EQ(font->GetScale(), 1.0f) << "the font's scale is put back";
}

TEST_F(DialogTest, DrawPaintsTheTitleMessageAndButtonsWhereTheyBelong)
{
    GSIGMMenu pauseMenu;
    open(2);
    const std::vector<PaintedQuad> quads = quadsOf([&] { Dialog().Draw(); });

    // The pictures: frame 12, mirrored so that it ends at the rectangle's
    // right edge, 30 above each label's row.
    const std::vector<PaintedQuad> pictures = withTexture(quads, MENU_SHEET);
    ASSERT_EQ(pictures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menuFrameOf(pictures[i], {12, 13}), 12);
        EXPECT_FLOAT_EQ(pictures[i].right(), 770.0f);
        EXPECT_FLOAT_EQ(pictures[i].left(), 470.0f);
        EXPECT_FLOAT_EQ(pictures[i].top(), Dialog().m_btnY[i] - 30.0f);
        // Mirrored: the texture's left edge lies at the right.
        EXPECT_GT(pictures[i].v[0].Pos.X, pictures[i].v[1].Pos.X);
        EXPECT_EQ(Dialog().m_btnRect[i],
                  vuz::core::rect<float>(470.0f, Dialog().m_btnY[i] - 35.0f, 770.0f, Dialog().m_btnY[i] + 70.0f));
    }

    // Glyphs by colour: the cyan title centred at the top (the pause menu is
    // up), the white message centred from y 150, the yellow labels centred
    // on the buttons.
    float titleLeft = 1e9f, titleRight = -1e9f, messageTop = 1e9f;
    int yellow = 0;
    for (const PaintedQuad& q : withTexture(quads, MENU_FONT_SHEET)) {
        const vuz::video::SColor c = q.v[0].Color;
        const vuz::u32 word = c.getAlpha() << 24 | c.getRed() << 16 | c.getGreen() << 8 | c.getBlue();
        if (word == 0xFF00FFFFu) {
            titleLeft = std::min(titleLeft, q.left());
            titleRight = std::max(titleRight, q.right());
            EXPECT_GE(q.top(), 54.0f);
            EXPECT_LT(q.top(), 150.0f);
        } else if (word == 0xFFFFFFFFu) {
            messageTop = std::min(messageTop, q.top());
        } else if (word == 0xFFFFFF00u) {
            ++yellow;
            EXPECT_GT(q.left(), 470.0f);
            EXPECT_LT(q.right(), 770.0f);
        } else {
            ADD_FAILURE() << std::hex << word;
        }
    }
    EXPECT_NEAR((titleLeft + titleRight) / 2, 640.0f, 20.0f);
    EXPECT_GE(messageTop, 150.0f);
    EXPECT_LT(messageTop, 200.0f);
    EXPECT_EQ(yellow, 2 + 6) << "OK and CANCEL";
    EXPECT_EQ(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU)->GetFontColor(), 0xFFFFFFFFu)
        << "the menu font is left white";
}

// The font's newline character starts a paragraph on a row of its own, drawn
// as nothing, and the panel counts its row; each row is centred.
TEST_F(DialogTest, TheNewlineCharacterStartsTheMessagesNextParagraphOnARowOfItsOwn)
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    ASSERT_NE(font, nullptr);
    const std::wstring message = std::wstring(L"ONE") + font->GetNewLineChar() + L"TWO WORDS";
    ASSERT_TRUE(Dialog().Init(L"", message.c_str(), 2, 0));
    Dialog().Show();
    const std::vector<PaintedQuad> quads = quadsOf([&] { Dialog().Draw(); });
    std::vector<PaintedQuad> glyphs;
    for (const PaintedQuad& q : withTexture(quads, MENU_FONT_SHEET)) {
        const vuz::video::SColor c = q.v[0].Color;
        if (c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255)
            glyphs.push_back(q);
    }
    ASSERT_EQ(glyphs.size(), 11u) << "a glyph for each letter and space, none for the newline";
    // Painted in order: the first paragraph's three letters, then the rest.
    const auto rowBox = [&glyphs](std::size_t from, std::size_t to) {
        vuz::core::rect<float> box(1e9f, 1e9f, -1e9f, -1e9f);
        for (std::size_t i = from; i < to; ++i) {
            box.UpperLeftCorner.X = std::min(box.UpperLeftCorner.X, glyphs[i].left());
            box.UpperLeftCorner.Y = std::min(box.UpperLeftCorner.Y, glyphs[i].top());
            box.LowerRightCorner.X = std::max(box.LowerRightCorner.X, glyphs[i].right());
            box.LowerRightCorner.Y = std::max(box.LowerRightCorner.Y, glyphs[i].bottom());
        }
        return box;
    };
    const vuz::core::rect<float> first = rowBox(0, 3), second = rowBox(3, glyphs.size());
    EXPECT_GE(second.UpperLeftCorner.Y, first.LowerRightCorner.Y) << "the second paragraph below the first";
    EXPECT_NEAR(first.getCenter().X, 640.0f, 20.0f);
    EXPECT_NEAR(second.getCenter().X, 640.0f, 20.0f);
    EXPECT_LT(second.UpperLeftCorner.X, first.UpperLeftCorner.X) << "the longer row wider";

    // The panel holds two rows, as for a message that wraps into two.
    const vuz::core::rect<int> twoParagraphs = Dialog().m_boxRect;
    ASSERT_TRUE(Dialog().Init(L"", L"ONE", 2, 0));
    const vuz::core::rect<int> oneRow = Dialog().m_boxRect;
    const int rowHeight = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE)->GetCharHeight(L'H') + 3;
    // A message of n rows is max(n rows, 60) high, split evenly about the middle.
    const auto messageHeight = [rowHeight](int rows) { return std::max(rows * rowHeight, 60) / 2 * 2; };
    EXPECT_EQ(twoParagraphs.getHeight() - oneRow.getHeight(), messageHeight(2) - messageHeight(1));
}

TEST_F(DialogTest, OnlyATouchShowsTheSelectedPictureAndItBlinksWhileConfirming)
{
    open(2);
    Dialog().Draw();
    auto pictureOf = [&](int button) {
        const std::vector<PaintedQuad> pictures = withTexture(quadsOf([&] { Dialog().Draw(); }), MENU_SHEET);
        return pictures.size() == 2 ? menuFrameOf(pictures[button], {12, 13}) : -1;
    };
    // Selected by key: no picture changes.
    EXPECT_EQ(pictureOf(1), 12);
    touch(buttonX(1), buttonY(1));
    EXPECT_EQ(pictureOf(1), 13);
    EXPECT_EQ(pictureOf(0), 12);
    lift(buttonX(1), buttonY(1));
    std::string blink;
    while (Dialog().IsShow()) {
        blink += pictureOf(1) == 13 ? '#' : '.';
        idle();
    }
    // Counter 2 to 29: shown when counter mod 10 is 8 or 9.
    EXPECT_EQ(blink, "......##........##........##");
}

TEST_F(DialogTest, AHiddenDialogDrawsNothing)
{
    ASSERT_TRUE(Dialog().Init(L"T", L"text", 2, 0));
    EXPECT_TRUE(quadsOf([&] { Dialog().Draw(); }).empty());
}
