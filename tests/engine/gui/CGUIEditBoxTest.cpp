/*
 * Drives edit boxes with key, mouse and focus events and checks the text, the caret, the
 * selection, the line breaks, the clipboard, drawing and saved attributes. Tests send events
 * straight to a box and then read its state, or draw it and look at what the fake font and the
 * recording driver noted. Caret and selection are character positions in the text, while broken
 * lines and their starts map those positions to rows. The clock is set by hand, so blinking is
 * exact. Glyphs and lines have fixed sizes, so the expected pixels can be worked out by hand.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/FakeOSOperator.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;
typedef std::vector<std::wstring> Lines;

const s32 ENTER = EGUI_EVENT_EDIT_BOX_ENTER;

using test::typed;

// A key going down with shift held, which moves the caret and extends the selection from where it
// started.
SEvent withShift(s32 code)
{
    return test::key(code, true);
}

// A key going down with control held, and with shift as well when asked.
SEvent withControl(s32 code, bool shift = false)
{
    return test::key(code, shift, true);
}

// Edit boxes in a recording parent at the screen's corner, so relative and
// screen rectangles agree; glyphs 8 px wide and lines 12 px high. The
// environment's operator is an in-memory clipboard.
class GuiEditBox : public ::testing::Test
{
protected:
    // The environment gets the clipboard as its operator and passes it on to the boxes. The font
    // is set in the skin before a box is added, so its lines are measured with the 8 by 12 px
    // glyphs.
    GuiEditBox()
        : driver(new test::RecordingVideoDriver()), clipboard(new test::FakeOSOperator()),
          env(new CGUIEnvironment(nullptr, driver, clipboard)), hub(env), font(new test::FakeFont(8, 12))
    {
        os::Timer::setTime(1000);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 400, 300), &log);
    }
    ~GuiEditBox() override
    {
        // The environment is dropped first, and its elements go with it. The other drops then give
        // back the references the fixture has held since it made these objects.
        env->drop();
        clipboard->drop();
        font->drop();
        driver->drop();
    }

    // Adds a box with id 5 below the recording parent, which holds it, so the caller must not drop
    // it. With no border the text area is the whole rectangle, and the pixel sums below rely on
    // that.
    CGUIEditBox* add(const wchar_t* text, const Rect& r = Rect(10, 10, 110, 40), bool border = false)
    {
        return static_cast<CGUIEditBox*>(hub->addEditBox(text, r, border, parent, 5));
    }
    // Sends the events directly to the box, so they arrive whether or not it has the focus.
    static void press(IGUIElement* box, const std::vector<SEvent>& keys)
    {
        for (const SEvent& e : keys)
            box->OnEvent(e);
    }
    static std::wstring text(const IGUIElement* box) { return box->getText(); }
    // Returns the rows as the box shows them. A line break in the text appears as a space at the
    // end of its row.
    static Lines lines(const CGUIEditBox* box)
    {
        Lines found;
        for (u32 i = 0; i < box->getBrokenLines().size(); ++i)
            found.push_back(box->getBrokenLines()[i].c_str());
        return found;
    }
    // Returns, for each row, the position in the text of its first character.
    static std::vector<s32> starts(const CGUIEditBox* box)
    {
        std::vector<s32> found;
        for (u32 i = 0; i < box->getLineStarts().size(); ++i)
            found.push_back(box->getLineStarts()[i]);
        return found;
    }
    // The texts the font draws for the box.
    Lines drawn(IGUIElement* box)
    {
        // The record is emptied first and stays filled after the call, so a test can go on to read
        // positions and colours from font->Draws.
        font->Draws.clear();
        box->draw();
        return font->texts();
    }
    // The caret is drawn as the text "_", so this works for boxes whose own text is not an
    // underscore.
    bool caretShown(IGUIElement* box)
    {
        for (const std::wstring& t : drawn(box))
            if (t == L"_")
                return true;
        return false;
    }

    // Members are initialised in the order of their declaration. The driver and the clipboard must
    // stay above env, which is built from them, and env above hub.
    test::RecordingVideoDriver* driver;
    test::FakeOSOperator* clipboard;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
};

TEST_F(GuiEditBox, AddEditBoxMakesATabStopHeldByItsParent)
{
    IGUIEditBox* first = hub->addEditBox(L"one", Rect(0, 0, 50, 20));
    IGUIEditBox* second = hub->addEditBox(nullptr, Rect(0, 30, 50, 50), true, parent, 9);
    // Without a parent argument the box goes below the root element.
    EXPECT_EQ(env->getRootGUIElement(), first->getParent());
    EXPECT_EQ(parent, second->getParent());
    EXPECT_EQ(EGUI_ELEMENT_EDIT_BOX, first->getType());
    EXPECT_STREQ("editBox", first->getTypeName());
    // The count of one is the tree's reference, so the caller receives a pointer it does not own.
    EXPECT_EQ(1, first->getReferenceCount());
    EXPECT_TRUE(first->isTabStop());
    EXPECT_GT(first->getTabOrder(), 0);
    EXPECT_EQ(9, second->getID());
    EXPECT_STREQ(L"one", first->getText());
    EXPECT_STREQ(L"", second->getText());
}

TEST_F(GuiEditBox, EachBoxHoldsTheOperatorWhileItLives)
{
    // The two references are the fixture's and the environment's. A box adds a third and has to
    // give it back when it is removed, or the operator would never be freed.
    ASSERT_EQ(2, clipboard->getReferenceCount());
    IGUIEditBox* box = add(L"x");
    EXPECT_EQ(3, clipboard->getReferenceCount());
    box->remove();
    EXPECT_EQ(2, clipboard->getReferenceCount());
}

// One run of keys on a fresh box with the caret at 0. A maximum of 0 means no limit. The selection
// is given as anchor and caret end, so its start may be greater than its end, and 0, 0 stands for
// none.
struct EditKeyCase
{
    const char* name;
    const wchar_t* text;
    u32 max;
    std::vector<SEvent> keys;
    const wchar_t* result;
    s32 caret;
    s32 selectionStart;
    s32 selectionEnd;
};

TEST_F(GuiEditBox, KeysEditMoveAndSelectInOneLine)
{
    // As an example, "shift and left select backwards" puts the caret at 3 with End, then moves it
    // to 2 and to 1. The anchor stays at 3, which gives the selection 3, 1. Most moves without
    // shift go back to 0, 0.
    const EditKeyCase cases[] = {
        {"typing inserts at the caret", L"ac", 0, {test::key(KEY_HOME), test::key(KEY_RIGHT), typed(L'b')}, L"abc", 2,
         0, 0},
        {"a page key types its character", L"", 0, {[] {
                                                      // The event carries the code of the page up key
                                                      // together with a character. The character decides,
                                                      // so the box must type it and not treat the event as
                                                      // a movement key.
                                                      SEvent e = test::key(KEY_PRIOR);
                                                      e.character = L'p';
                                                      return e;
                                                  }()},
         L"p", 1, 0, 0},
        {"a character 0 types nothing", L"ab", 0, {test::key(0x30)}, L"ab", 0, 0, 0},
        {"backspace removes before the caret", L"abc", 0, {test::key(KEY_END), test::key(KEY_BACK)}, L"ab", 2, 0, 0},
        {"backspace at the start removes nothing", L"abc", 0, {test::key(KEY_BACK)}, L"abc", 0, 0, 0},
        {"delete removes at the caret", L"abc", 0, {test::key(KEY_DELETE)}, L"bc", 0, 0, 0},
        {"delete at the end removes nothing", L"abc", 0, {test::key(KEY_END), test::key(KEY_DELETE)}, L"abc", 3, 0,
         0},
        {"backspace cuts out a selection", L"abcd", 0,
         {withShift(KEY_RIGHT), withShift(KEY_RIGHT), test::key(KEY_BACK)}, L"cd", 0, 0, 0},
        {"delete cuts out a selection", L"abcd", 0,
         {test::key(KEY_END), withShift(KEY_LEFT), withShift(KEY_LEFT), test::key(KEY_DELETE)}, L"ab", 2, 0, 0},
        {"shift and left select backwards", L"abc", 0, {test::key(KEY_END), withShift(KEY_LEFT), withShift(KEY_LEFT)},
         L"abc", 1, 3, 1},
        {"shift and left at the start select nothing", L"abc", 0, {withShift(KEY_LEFT)}, L"abc", 0, 0, 0},
        {"shift and right at the end select nothing", L"abc", 0, {test::key(KEY_END), withShift(KEY_RIGHT)}, L"abc",
         3, 0, 0},
        {"left clears the selection", L"abc", 0, {test::key(KEY_END), withShift(KEY_LEFT), test::key(KEY_LEFT)},
         L"abc", 1, 0, 0},
        {"right stops at the end", L"ab", 0, {test::key(KEY_END), test::key(KEY_RIGHT)}, L"ab", 2, 0, 0},
        {"shift and home select to the start", L"abc", 0, {test::key(KEY_END), withShift(KEY_HOME)}, L"abc", 0, 3,
         0},
        {"shift and end select to the end", L"abc", 0, {test::key(KEY_RIGHT), withShift(KEY_END)}, L"abc", 3, 1, 3},
        {"typing replaces the selection", L"abcd", 0, {withShift(KEY_RIGHT), withShift(KEY_RIGHT), typed(L'x')}, L"xcd",
         1, 0, 0},
        {"typing past the maximum is dropped", L"abc", 3, {test::key(KEY_END), typed(L'x')}, L"abc", 3, 0, 0},
        {"typing at the maximum does not replace a selection", L"abc", 3, {withControl(KEY_KEY_A), typed(L'x')}, L"abc", 0,
         0, 3},
        {"typing below the maximum", L"ab", 3, {test::key(KEY_END), typed(L'x'), typed(L'y')}, L"abx", 3, 0, 0},
        {"control and A select all, the caret stays", L"abc", 0, {test::key(KEY_RIGHT), withControl(KEY_KEY_A)}, L"abc", 1,
         0, 3},
        {"control and home go to the start", L"abc", 0, {withShift(KEY_RIGHT), withControl(KEY_HOME)}, L"abc", 0, 0, 0},
        {"control, shift and home select from the caret", L"abc", 0,
         {test::key(KEY_RIGHT), test::key(KEY_RIGHT), withControl(KEY_HOME, true)}, L"abc", 0, 0, 2},
        {"control and end go to the end", L"abc", 0, {withShift(KEY_RIGHT), withControl(KEY_END)}, L"abc", 3, 0, 0},
        {"control, shift and end put the caret at the end it selects to", L"abc", 0,
         {test::key(KEY_RIGHT), withControl(KEY_END, true)}, L"abc", 3, 1, 3},
        {"a key going up changes nothing", L"abc", 0, {test::key(KEY_BACK, false, false, false)}, L"abc", 0, 0, 0},
    };
    for (const EditKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGUIEditBox* box = add(c.text);
        // Set before the keys are sent, as the limit applies while typing.
        box->setMax(c.max);
        press(box, c.keys);
        EXPECT_EQ(std::wstring(c.result), text(box));
        EXPECT_EQ(c.caret, box->getCaret());
        EXPECT_EQ(c.selectionStart, box->getSelectionStart());
        EXPECT_EQ(c.selectionEnd, box->getSelectionEnd());
        box->remove();
    }
}

TEST_F(GuiEditBox, KeysTheBoxDoesNotUseClimbToTheParent)
{
    CGUIEditBox* box = add(L"abc");
    // Keys the box has no use for: control with other letters or with left, the tab, shift, escape
    // and function keys, up and down in a single line, and a letter being released.
    const SEvent declined[] = {
        withControl(0x42),          withControl(0x5A),         withControl(KEY_LEFT),     test::key(KEY_TAB), test::key(KEY_SHIFT),
        test::key(KEY_ESCAPE), test::key(KEY_F1), test::key(KEY_F24), test::key(KEY_UP),  test::key(KEY_DOWN),
        test::key(0x41, false, false, false),
    };
    for (SEvent e : declined) {
        SCOPED_TRACE(e.keyCode);
        // Gives each event a character that would show up in the text if the box typed it by
        // mistake.
        e.character = L'z';
        log.clear();
        EXPECT_FALSE(box->OnEvent(e));
        // The log was cleared just before, so this also proves that the parent got the event once
        // and nothing else was sent.
        EXPECT_EQ(test::EventLog{"parent:key" + std::to_string(e.keyCode)}, log);
    }
    EXPECT_EQ(L"abc", text(box));
    EXPECT_EQ(0, box->getCaret());
}

TEST_F(GuiEditBox, ReturnSendsEnterInOneLineAndTypesALineFeedInSeveral)
{
    CGUIEditBox* single = add(L"ab");
    log.clear();
    // The parent takes the enter event, and that answer comes back as the result of OnEvent.
    parent->takenKinds = {ENTER};
    EXPECT_TRUE(single->OnEvent(test::key(KEY_RETURN)));
    EXPECT_EQ(test::EventLog{"parent:gui16"}, log);
    EXPECT_EQ(L"ab", text(single));

    CGUIEditBox* multi = add(L"ab");
    multi->setMultiLine(true);
    press(multi, {test::key(KEY_RIGHT), test::key(KEY_RETURN)});
    // The text keeps the line feed itself, while the broken line shows a space in its place. The
    // caret moves from 1 to 2, the start of the new line.
    EXPECT_EQ(L"a\nb", text(multi));
    EXPECT_EQ(2, multi->getCaret());
    EXPECT_EQ((Lines{L"a ", L"b"}), lines(multi));
}

TEST_F(GuiEditBox, AParentMayRemoveTheBoxWhileItAnswersEnter)
{
    CGUIEditBox* box = add(L"ab");
    // Removing the box gives up the tree's reference while the box is still inside its own
    // OnEvent. The box has to stay alive until that call returns.
    parent->onEvent = [&](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == ENTER)
            e.GUIEvent.caller->remove();
    };
    EXPECT_TRUE(box->OnEvent(test::key(KEY_RETURN)));
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(GuiEditBox, ACarriageReturnAndLineFeedBecomeOneBreak)
{
    CGUIEditBox* box = add(nullptr);
    box->setMultiLine(true);
    box->setText(L"a\r\nb");
    // The pair is reduced to the carriage return, so a break takes one position: the text is three
    // characters long and "b" is at 2.
    EXPECT_EQ(L"a\rb", text(box));
    EXPECT_EQ((Lines{L"a ", L"b"}), lines(box));
    EXPECT_EQ((std::vector<s32>{0, 2}), starts(box));

    // End stops before the break; the next line starts after it.
    press(box, {test::key(KEY_END)});
    EXPECT_EQ(1, box->getCaret());
    // Two steps right take the caret from 1 over the break to 2 and on to 3, the end of the text.
    // Home then returns to 2, the start of the second line, not of the text.
    press(box, {test::key(KEY_RIGHT), test::key(KEY_RIGHT), test::key(KEY_HOME)});
    EXPECT_EQ(2, box->getCaret());
}

TEST_F(GuiEditBox, WordWrapBreaksAtSpacesWithinTheWidthLessSix)
{
    // A text to break in a narrow box, with the rows expected and the position where each begins.
    struct WrapCase
    {
        const char* name;
        const wchar_t* text;
        bool multiLine;
        Lines lines;
        std::vector<s32> starts;
    };
    // 40 px wide: 34 px, four glyphs, for the text.
    const WrapCase cases[] = {
        {"a word past the width starts a line", L"ab cde", false, {L"ab", L"cde"}, {0, 3}},
        {"the last character is not measured", L"ab cd", false, {L"ab cd"}, {0}},
        {"a first word too wide leaves an empty line", L"abcdefgh", false, {L"", L"abcdefgh"}, {0, 0}},
        {"a line feed is a space without multi-line", L"a\nb", false, {L"a b"}, {0}},
        {"a line feed breaks with multi-line", L"a\nb", true, {L"a ", L"b"}, {0, 2}},
        {"an empty text has one empty line", L"", true, {L""}, {0}},
    };
    // For "ab cde" the whole would take 48 px, so "cde" starts a new row at position 3, after the
    // space. In the case of the wide first word both rows start at 0, as the empty row uses up no
    // characters.
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGUIEditBox* box = add(c.text, Rect(0, 0, 40, 30));
        box->setMultiLine(c.multiLine);
        box->setWordWrap(true);
        EXPECT_EQ(c.lines, lines(box));
        EXPECT_EQ(c.starts, starts(box));
        box->remove();
    }
}

// Texts as long as a pasted document: one word of 40,000 characters, the
// same in CJK (no spaces at all), and 10,000 lines ended by CR LF.
TEST_F(GuiEditBox, LongWordsAndManyLinesBreakAsShortOnes)
{
    const std::wstring word(40000, L'w');
    const std::wstring cjk(40000, L'\u4E2D');
    // A word without spaces is not split, however long it is, and stays on one row of its own.
    for (const std::wstring& longWord : {word, cjk}) {
        CGUIEditBox* box = add((L"ab " + longWord + L" cd").c_str(), Rect(0, 0, 40, 30));
        box->setWordWrap(true);
        EXPECT_EQ((Lines{L"ab", longWord, L"cd"}), lines(box));
        // The long word starts after "ab " at 3 and ends at 40003, where the space stands, so "cd"
        // starts at 40004.
        EXPECT_EQ((std::vector<s32>{0, 3, 40004}), starts(box));
        box->remove();
    }

    std::wstring pairs;
    for (int i = 0; i < 10000; ++i)
        pairs += L"ab\r\n";
    CGUIEditBox* box = add(pairs.c_str(), Rect(0, 0, 40, 30));
    box->setMultiLine(true);
    box->setWordWrap(true);
    // Each of the 10,000 groups shrinks from four characters to three, as its CR LF becomes one
    // break.
    EXPECT_EQ(text(box).size(), 30000u);
    const Lines broken = lines(box);
    // The text ends with a break, so one empty row follows the last "ab", and it starts at the
    // very end of the text, 30000.
    ASSERT_EQ(broken.size(), 10001u);
    EXPECT_EQ(broken[9999], L"ab ");
    EXPECT_EQ(broken[10000], L"");
    EXPECT_EQ(starts(box)[10000], 30000);
}

TEST_F(GuiEditBox, UpAndDownKeepTheColumnWithinTheNextLine)
{
    CGUIEditBox* box = add(nullptr, Rect(10, 10, 110, 100));
    box->setMultiLine(true);
    box->setText(L"abcd\rde\rf");
    ASSERT_EQ((std::vector<s32>{0, 5, 8}), starts(box));

    // The caret is in column 2 of the first line. The line below starts at 5, so the same column
    // is 5 + 2 = 7, just before that line's break.
    press(box, {test::key(KEY_RIGHT), test::key(KEY_RIGHT), test::key(KEY_DOWN)});
    EXPECT_EQ(7, box->getCaret());
    press(box, {test::key(KEY_UP)});
    EXPECT_EQ(2, box->getCaret());
    // Up on the first line stays; with shift the selection is (anchor, caret).
    press(box, {withShift(KEY_UP)});
    EXPECT_EQ(2, box->getCaret());
    EXPECT_EQ(2, box->getSelectionStart());
    EXPECT_EQ(2, box->getSelectionEnd());
    // A column past the line below ends before that line's break.
    press(box, {test::key(KEY_END), test::key(KEY_DOWN)});
    // End leaves the caret at 4, but the second line has just two characters before its break, so
    // the caret is held at 7.
    EXPECT_EQ(7, box->getCaret());
    press(box, {withShift(KEY_DOWN)});
    // The last line starts at 8 and is one character long. The caret goes to its first position,
    // and the selection runs from the old caret at 7 to the new one.
    EXPECT_EQ(8, box->getCaret());
    EXPECT_EQ(7, box->getSelectionStart());
    EXPECT_EQ(8, box->getSelectionEnd());
}

TEST_F(GuiEditBox, UpToAnEmptyFirstLineKeepsTheCaretInTheText)
{
    CGUIEditBox* box = add(L"abcdefgh", Rect(0, 0, 40, 30));
    box->setWordWrap(true);
    ASSERT_EQ((Lines{L"", L"abcdefgh"}), lines(box));
    // The upper row is empty, so it has no last character to hold the caret at. A position taken
    // as one before its end would be -1, and the caret must come to 0 instead.
    press(box, {test::key(KEY_END), test::key(KEY_UP)});
    EXPECT_EQ(0, box->getCaret());
}

TEST_F(GuiEditBox, TheClipboardKeysCopyCutAndPaste)
{
    CGUIEditBox* box = add(L"hello");
    press(box, {withControl(KEY_KEY_C)});
    // Sets counts the writes to the clipboard, so this tells a copy that did nothing from one that
    // wrote an empty text.
    EXPECT_EQ(0, clipboard->Sets) << "nothing selected";

    press(box, {withShift(KEY_RIGHT), withShift(KEY_RIGHT), withControl(KEY_KEY_C)});
    EXPECT_EQ("he", clipboard->Clipboard);
    EXPECT_EQ(L"hello", text(box));

    // The copy left the selection in place, so the cut can use it without a new one. The caret
    // then stands where the removed text began.
    press(box, {withControl(KEY_KEY_X)});
    EXPECT_EQ("he", clipboard->Clipboard);
    EXPECT_EQ(L"llo", text(box));
    EXPECT_EQ(0, box->getCaret());
    EXPECT_EQ(0, box->getSelectionEnd());

    press(box, {test::key(KEY_END), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"llohe", text(box));
    EXPECT_EQ(5, box->getCaret());

    // The three steps select "llo", and the paste puts "he" in its place, with the caret after the
    // pasted text at 2.
    press(box, {withControl(KEY_HOME), withShift(KEY_RIGHT), withShift(KEY_RIGHT), withShift(KEY_RIGHT), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"hehe", text(box));
    EXPECT_EQ(2, box->getCaret());
}

TEST_F(GuiEditBox, CopyKeepsTheLowByteOfEachCharacter)
{
    CGUIEditBox* box = add(L"a\x263A");
    // The clipboard takes narrow characters. Of U+263A the low byte 0x3A remains, which is a
    // colon, so copying such text loses information.
    press(box, {withControl(KEY_KEY_A), withControl(KEY_KEY_C)});
    EXPECT_EQ("a:", clipboard->Clipboard);
}

TEST_F(GuiEditBox, APasteThatWouldPassTheMaximumIsRefusedWhole)
{
    CGUIEditBox* box = add(L"ab");
    box->setMax(3);
    clipboard->setClipboardText("XYZ");
    // With "b" selected the result would be 2 - 1 + 3 = 4 characters, one more than allowed. The
    // paste is not shortened to fit, and the selected text stays.
    press(box, {test::key(KEY_END), withShift(KEY_LEFT), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"ab", text(box));
    EXPECT_EQ(0, box->getSelectionEnd()) << "the selection is cleared all the same";

    // Selecting everything frees both places, so the three pasted characters just reach the
    // maximum.
    press(box, {withControl(KEY_KEY_A), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"XYZ", text(box)) << "over the whole text it fits";
    EXPECT_EQ(3, box->getCaret());
}

TEST_F(GuiEditBox, AnEmptyClipboardPastesNothingButClearsTheSelection)
{
    CGUIEditBox* box = add(L"ab");
    // The selected "a" must survive: with nothing to paste, the selection is cleared but not cut
    // out.
    press(box, {withShift(KEY_RIGHT), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"ab", text(box));
    EXPECT_EQ(0, box->getSelectionEnd());
}

TEST_F(GuiEditBox, APasswordBoxShowsMasksAndKeepsItsTextOffTheClipboard)
{
    CGUIEditBox* box = add(L"abc");
    box->setMultiLine(true);
    box->setWordWrap(true);
    // Becoming a password box switches off the multi-line and word wrap settings made just before.
    box->setPasswordBox(true, L'#');
    EXPECT_FALSE(box->isMultiLineEnabled());
    EXPECT_FALSE(box->isWordWrapEnabled());
    EXPECT_EQ(Lines{L"###"}, drawn(box));

    // Neither key may write the text to the clipboard, and the cut must not remove it either,
    // since it would then be lost.
    press(box, {withControl(KEY_KEY_A), withControl(KEY_KEY_C), withControl(KEY_KEY_X)});
    EXPECT_EQ(0, clipboard->Sets);
    EXPECT_EQ(L"abc", text(box));

    // Pasting into a password box is allowed. The new characters are masked like the others when
    // drawn.
    clipboard->setClipboardText("de");
    press(box, {withControl(KEY_END), withControl(KEY_KEY_V)});
    EXPECT_EQ(L"abcde", text(box));
    EXPECT_EQ(Lines{L"#####"}, drawn(box));

    // Turning it off keeps the character it had.
    box->setPasswordBox(false, L'?');
    EXPECT_EQ(L'#', box->getPasswordChar());
}

TEST_F(GuiEditBox, WithoutAnOperatorTheClipboardKeysDoNothing)
{
    // A second environment, built without an operator, on the fixture's driver and font. Its box
    // is below its own root, and the drop at the end frees both.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, driver, nullptr);
    bare->getSkin()->setFont(font, EGDF_DEFAULT);
    CGUIEditBox* box = static_cast<CGUIEditBox*>(
        static_cast<IGUIEnvironment*>(bare)->addEditBox(L"abc", Rect(0, 0, 100, 20), false));
    press(box, {withShift(KEY_RIGHT)});
    for (s32 code : {KEY_KEY_C, KEY_KEY_X, KEY_KEY_V}) {
        SCOPED_TRACE(code);
        // The box still takes the keys, so they do not climb to its parent although nothing is
        // done with them.
        EXPECT_TRUE(box->OnEvent(withControl(code)));
        EXPECT_EQ(L"abc", text(box));
        EXPECT_EQ(1, box->getSelectionEnd()) << "not even paste clears the selection";
    }
    bare->drop();
}

TEST_F(GuiEditBox, ADisabledBoxTakesNothingAndDrawsGrey)
{
    CGUIEditBox* box = add(L"abc");
    box->setEnabled(false);
    env->setFocus(box);
    log.clear();
    // A disabled box passes on what it gets. The four entries in the log are these four events
    // arriving at the parent.
    for (const SEvent& e : {typed(L'x'), test::key(KEY_BACK), withControl(KEY_KEY_V), test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 20)})
        EXPECT_FALSE(box->OnEvent(e));
    EXPECT_EQ(4u, log.size());
    EXPECT_EQ(L"abc", text(box));
    EXPECT_EQ(0, box->getCaret());

    IGUISkin* skin = env->getSkin();
    drawn(box);
    ASSERT_FALSE(font->Draws.empty());
    EXPECT_EQ(skin->getColor(EGDC_GRAY_TEXT), font->Draws[0].color);
    // An override colour comes before the grey of a disabled box. With the override off again and
    // the box enabled, the skin's normal text colour is back.
    box->setOverrideColor(video::SColor(0xFF102030));
    drawn(box);
    EXPECT_EQ(video::SColor(0xFF102030), font->Draws[0].color);
    box->enableOverrideColor(false);
    box->setEnabled(true);
    drawn(box);
    EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), font->Draws[0].color);
}

TEST_F(GuiEditBox, TheCaretShowsInTheFirstHalfOfEachBlinkPeriod)
{
    CGUIEditBox* box = add(L"ab");
    os::Timer::setTime(5000);
    // A key press starts the blink period anew, so the times below count from 5000.
    press(box, {test::key(KEY_RIGHT)});
    EXPECT_FALSE(caretShown(box)) << "not without the focus";
    env->setFocus(box);
    // A period lasts 700 ms and the caret shows during its first 350. The values sit on both sides
    // of each switch, in the first period and into the second.
    const struct
    {
        u32 after;
        bool shown;
    } times[] = {{0, true}, {349, true}, {350, false}, {699, false}, {700, true}, {1049, true}, {1050, false}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.after);
        os::Timer::setTime(5000 + t.after);
        EXPECT_EQ(t.shown, caretShown(box));
    }
    // The count is unsigned: a blink started just before the clock wraps goes on.
    os::Timer::setTime(0xFFFFFF00u);
    press(box, {test::key(KEY_LEFT)});
    // From 0xFFFFFF00 to 0x10 the unsigned difference is 0x110, 272 ms, which is still in the
    // first half.
    os::Timer::setTime(0x10);
    EXPECT_TRUE(caretShown(box));
    // The clock reads 144 here, and with the 256 ms before the wrap that makes 400 ms, in the
    // hidden half.
    os::Timer::setTime(400 - 0x100);
    EXPECT_FALSE(caretShown(box));
}

TEST_F(GuiEditBox, TheCaretStandsAfterTheTextBeforeIt)
{
    CGUIEditBox* box = add(L"abcd");
    env->setFocus(box);
    press(box, {test::key(KEY_RIGHT), test::key(KEY_RIGHT)});
    drawn(box);
    // The text is drawn first and the caret second. Two glyphs of 8 px stand before the caret,
    // hence the offset of 16.
    ASSERT_EQ(2u, font->Draws.size());
    EXPECT_EQ(L"_", font->Draws[1].text);
    EXPECT_EQ(font->Draws[0].position.UpperLeftCorner.X + 16, font->Draws[1].position.UpperLeftCorner.X);
    EXPECT_TRUE(font->Draws[1].vcenter);
    EXPECT_FALSE(font->Draws[1].hcenter);
}

TEST_F(GuiEditBox, AnEmptyMultiLineBoxShowsTheCaretAtItsOnlyLine)
{
    CGUIEditBox* box = add(L"");
    box->setMultiLine(true);
    box->setText(L"");
    // An empty text still has one row. Without it the caret would have no line to stand on and the
    // keys no line to work in.
    EXPECT_EQ(Lines{L""}, lines(box));
    EXPECT_EQ(std::vector<s32>{0}, starts(box));
    EXPECT_TRUE(box->OnEvent(test::key(KEY_BACK)));
    EXPECT_TRUE(box->OnEvent(test::key(KEY_DELETE)));
    env->setFocus(box);
    // The empty line itself draws no text, so the caret is the single entry.
    EXPECT_EQ(Lines{L"_"}, drawn(box));
    EXPECT_EQ(10, font->Draws[0].position.UpperLeftCorner.X);
}

TEST_F(GuiEditBox, AutoScrollKeepsTheCaretAtTheEndInView)
{
    // Frame 10..110; twenty glyphs are 160 px; "_ " is 16 px.
    CGUIEditBox* box = add(L"aaaaaaaaaaaaaaaaaaaa");
    press(box, {test::key(KEY_END)});
    // The text would end at x = 170 and the caret needs 16 px more, which makes 186. The frame
    // ends at 110, so the text has to move left by 76.
    EXPECT_EQ(10 + 160 + 16 - 110, box->getHorizontalScroll());
    env->setFocus(box);
    drawn(box);
    ASSERT_EQ(2u, font->Draws.size());
    EXPECT_EQ(10 - 76, font->Draws[0].position.UpperLeftCorner.X);
    EXPECT_EQ(110 - 16, font->Draws[1].position.UpperLeftCorner.X) << "the caret with \"_ \" to spare";

    press(box, {test::key(KEY_HOME)});
    // Going back to the start needs no shift, so the scroll returns to zero instead of staying
    // where it was.
    EXPECT_EQ(0, box->getHorizontalScroll());

    // Word wrap leaves the horizontal scroll alone.
    press(box, {test::key(KEY_END)});
    box->setWordWrap(true);
    press(box, {test::key(KEY_HOME), test::key(KEY_END)});
    EXPECT_EQ(76, box->getHorizontalScroll());

    CGUIEditBox* fixed = add(L"aaaaaaaaaaaaaaaaaaaa");
    fixed->setAutoScroll(false);
    press(fixed, {test::key(KEY_END)});
    EXPECT_EQ(0, fixed->getHorizontalScroll());
}

TEST_F(GuiEditBox, AutoScrollBringsTheCaretsLineIntoTheFrame)
{
    // Five lines of 12 px in a frame 30 px high, centred: line 0 lies at -15.
    CGUIEditBox* box = add(nullptr);
    box->setMultiLine(true);
    box->setText(L"a\nb\nc\nd\ne");
    // The caret has to move for the scroll to be worked out, and Home puts it on the first line or
    // keeps it there.
    press(box, {test::key(KEY_HOME)});
    EXPECT_EQ(-15, box->getVerticalScroll());
    press(box, {withControl(KEY_END)});
    // Centred, the 60 px of text reach 15 px beyond the frame at each end, so the last line needs
    // +15 where the first needs -15.
    EXPECT_EQ(15, box->getVerticalScroll());
}

TEST_F(GuiEditBox, ThePointerPlacesTheCaretAndDragsASelection)
{
    CGUIEditBox* box = add(L"abcdef");
    // Not focused: the press puts caret and anchor under the pointer.
    EXPECT_TRUE(box->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 26, 20)));
    // The point is 16 px into the text, which is two glyphs.
    EXPECT_EQ(2, box->getCaret());
    // The press was sent straight to the box and not through the environment, so the focus is set
    // here by hand.
    env->setFocus(box);
    // The drag goes on to x = 42, position 4, and the release at x = 50 ends it at 5. The anchor
    // stays at 2, where the button went down.
    EXPECT_TRUE(box->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 42, 20)));
    EXPECT_TRUE(box->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 50, 20)));
    EXPECT_EQ(5, box->getCaret());
    EXPECT_EQ(2, box->getSelectionStart());
    EXPECT_EQ(5, box->getSelectionEnd());
    EXPECT_FALSE(box->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 60, 20))) << "the drag has ended";
    // Past the text's end the caret goes to the end.
    EXPECT_TRUE(box->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 105, 20)));
    // The text ends at x = 58. The point at 105 is beyond it but still inside the box, so the
    // caret goes to the last position.
    EXPECT_EQ(6, box->getCaret());
    EXPECT_FALSE(box->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 200, 20))) << "focused, outside";

    // Losing the focus drops the selection.
    press(box, {withControl(KEY_KEY_A)});
    env->removeFocus(box);
    EXPECT_EQ(0, box->getSelectionEnd());
}

// Lines holding an 'X' are 30 px high, the others 12.
class TallLineFont : public test::FakeFont
{
public:
    // Keeps the width of the fake font and changes just the height. The loop condition also covers
    // a null text, for which the base measure is returned.
    core::dimension2d<s32> getDimension(const wchar_t* text) const override
    {
        core::dimension2d<s32> d = FakeFont::getDimension(text);
        for (const wchar_t* c = text; c && *c; ++c)
            if (*c == L'X')
                d.Height = 30;
        return d;
    }
};

TEST_F(GuiEditBox, APointBetweenLinesGivesAPositionInTheText)
{
    CGUIEditBox* box = add(nullptr, Rect(10, 10, 110, 110));
    TallLineFont* tall = new TallLineFont();
    box->setOverrideFont(tall);
    tall->drop();
    box->setTextAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT);
    box->setMultiLine(true);
    // The second line lies at its row number times its own height, 1 * 30, below the top. The
    // first is just 12 px high, which leaves the gap from 22 to 40.
    box->setText(L"ab\rXX");
    // Line 0 covers 10..22, line 1 40..70: y = 30 lies in neither.
    box->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 200, 30));
    // Which position the gap gives is left open. It must lie within the five characters of the
    // text, so that later edits do not index outside it.
    EXPECT_GE(box->getCaret(), 0);
    EXPECT_LE(box->getCaret(), 5);
}

TEST_F(GuiEditBox, PositionsPastATextCutBySetMaxAreClipped)
{
    CGUIEditBox* box = add(L"abcdef");
    // The caret ends at 4 and the anchor stays at 6, both beyond the three characters that setMax
    // keeps.
    press(box, {test::key(KEY_END), withShift(KEY_LEFT), withShift(KEY_LEFT)});
    box->setMax(3);
    EXPECT_EQ(L"abc", text(box));
    EXPECT_EQ(3, box->getCaret());
    EXPECT_EQ(3, box->getSelectionStart());
    // Start and end are clipped to the same position, so the selection is empty.
    EXPECT_EQ(3, box->getSelectionEnd());
    env->setFocus(box);
    drawn(box);
    // The text is at its maximum, so the "x" is dropped and the backspace removes the "c".
    press(box, {typed(L'x'), test::key(KEY_BACK)});
    EXPECT_EQ(L"ab", text(box));
    EXPECT_EQ(2, box->getCaret());
}

TEST_F(GuiEditBox, TheSelectionIsHighlightedInTheSkinsColours)
{
    CGUIEditBox* box = add(L"abcdef");
    env->setFocus(box);
    // Selects positions 1 to 3, the letters "bc".
    press(box, {test::key(KEY_RIGHT), withShift(KEY_RIGHT), withShift(KEY_RIGHT)});
    driver->Calls.clear();
    const Lines texts = drawn(box);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(L"abcdef", texts[0]);
    // The line is drawn whole first, and the selected part is drawn again on top in the highlight
    // colour.
    EXPECT_EQ(L"bc", texts[1]);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_HIGHLIGHT_TEXT), font->Draws[1].color);
    const s32 left = font->Draws[0].position.UpperLeftCorner.X;
    // The second drawing must cover the first exactly: "bc" begins one glyph, 8 px, into the line
    // and ends after three, at 24 px.
    EXPECT_EQ(left + 8, font->Draws[1].position.UpperLeftCorner.X);
    EXPECT_EQ(left + 24, font->Draws[1].position.LowerRightCorner.X);
    // The driver also records other calls, so the test looks for one rectangle in the highlight
    // colour and ignores their order.
    bool highlighted = false;
    for (const test::DriverCall& call : driver->Calls)
        highlighted |= call.what == "rectangle" && call.leftUp == env->getSkin()->getColor(EGDC_HIGHLIGHT);
    EXPECT_TRUE(highlighted);
}

TEST_F(GuiEditBox, ABorderedBoxDrawsASunkenPaneAndKeepsTheTextInside)
{
    CGUIEditBox* box = add(L"ab", Rect(10, 10, 110, 40), true);
    IGUISkin* skin = env->getSkin();
    // A border moves the text in by the skin's text distance and one pixel more, on both sides.
    // The clip rectangle checked below shrinks by the same amounts.
    const s32 dx = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    driver->Calls.clear();
    drawn(box);
    EXPECT_FALSE(driver->Calls.empty());
    ASSERT_EQ(1u, font->Draws.size());
    EXPECT_EQ(10 + dx, font->Draws[0].position.UpperLeftCorner.X);
    EXPECT_EQ(Rect(10 + dx, 10 + skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1, 110 - dx,
                   40 - skin->getSize(EGDS_TEXT_DISTANCE_Y) - 1),
              font->Draws[0].clip);
}

TEST_F(GuiEditBox, AttributesWriteTheBaseLastAndReadBack)
{
    CGUIEditBox* box = add(L"secret");
    box->setOverrideColor(video::SColor(0xFF112233));
    box->setMax(12);
    box->setAutoScroll(false);
    box->setPasswordBox(true, L'%');
    box->setTextAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT);
    io::CAttributes* out = new io::CAttributes(driver);
    box->serializeAttributes(out, nullptr);
    // The box's own attributes, in the order they must be written. Those of the base element, such
    // as Caption, come after them, so the index runs from 0 to 9 here.
    const char* const own[] = {"OverrideColorEnabled", "OverrideColor", "MaxChars", "WordWrap", "MultiLine",
                               "AutoScroll", "PasswordBox", "PasswordChar", "HTextAlign", "VTextAlign"};
    ASSERT_GT(out->getAttributeCount(), 10u);
    for (s32 i = 0; i < 10; ++i)
        EXPECT_STREQ(own[i], out->getAttributeName(i));
    EXPECT_TRUE(out->existsAttribute("Caption"));

    // The copy starts empty with default settings, so the values compared below must have come
    // from the attributes.
    CGUIEditBox* copy = add(nullptr);
    copy->deserializeAttributes(out, nullptr);
    EXPECT_STREQ(L"secret", copy->getText());
    EXPECT_TRUE(copy->isOverrideColorEnabled());
    EXPECT_EQ(video::SColor(0xFF112233), copy->getOverrideColor());
    EXPECT_EQ(12u, copy->getMax());
    EXPECT_FALSE(copy->isAutoScrollEnabled());
    EXPECT_TRUE(copy->isPasswordBox());
    EXPECT_EQ(L'%', copy->getPasswordChar());
    EXPECT_EQ(EGUI_ALIGN_LOWER_RIGHT, copy->getHorizontalTextAlignment());
    EXPECT_EQ(EGUI_ALIGN_UPPER_LEFT, copy->getVerticalTextAlignment());
    out->drop();
}

TEST_F(GuiEditBox, MissingOrOddAttributesReadSafely)
{
    io::CAttributes* in = new io::CAttributes(driver);
    CGUIEditBox* box = add(L"abc");
    // Gives the box a mask character of its own. PasswordBox is then loaded as true with no
    // PasswordChar beside it, and the result is the star, not this earlier character.
    box->setPasswordBox(false, L'#');
    in->addBool("PasswordBox", true, false);
    in->addString("HTextAlign", "sideways", false);
    in->addInt("MaxChars", -4, false);
    in->addString("Caption", L"a\r\nlong text", false);
    in->addBool("Visible", true, false);
    box->deserializeAttributes(in, nullptr);
    EXPECT_EQ(L'*', box->getPasswordChar());
    // A name that is no alignment loads as -1, a value outside the enumeration, which drawing and
    // saving below must cope with.
    EXPECT_EQ(-1, static_cast<s32>(box->getHorizontalTextAlignment()));
    env->setFocus(box);
    // Editing and drawing go on with the odd values loaded, including the negative maximum and a
    // caption with a line break.
    press(box, {withControl(KEY_END), typed(L'x'), test::key(KEY_LEFT)});
    drawn(box);
    EXPECT_FALSE(font->Draws.empty());
    io::CAttributes* again = new io::CAttributes(driver);
    box->serializeAttributes(again, nullptr);
    EXPECT_TRUE(again->existsAttribute("HTextAlign"));
    again->drop();
    in->drop();
}

TEST_F(GuiEditBox, TheOverrideFontIsHeldAndMeasuresTheLines)
{
    // With the skin's 8 px glyphs the text fits the row. The 20 px glyphs set below leave room for
    // one per row, so the lines must be broken again as soon as the font changes.
    CGUIEditBox* box = add(L"a bc", Rect(0, 0, 40, 30));
    box->setWordWrap(true);
    test::FakeFont* wide = new test::FakeFont(20, 12);
    box->setOverrideFont(wide);
    // One reference is the test's and the other the box's.
    EXPECT_EQ(2, wide->getReferenceCount());
    EXPECT_EQ((Lines{L"a", L"bc"}), lines(box));
    box->setOverrideFont(wide);
    EXPECT_EQ(2, wide->getReferenceCount()) << "setting the same font keeps it";
    // Null gives up the override font and returns to the skin's font, so the text fits on one line
    // again.
    box->setOverrideFont(nullptr);
    EXPECT_EQ(1, wide->getReferenceCount());
    wide->drop();
    EXPECT_EQ(Lines{L"a bc"}, lines(box));
}

TEST_F(GuiEditBox, TheTextDimensionHoldsEveryLine)
{
    CGUIEditBox* box = add(nullptr, Rect(10, 10, 110, 110));
    box->setMultiLine(true);
    box->setText(L"abc\rdefgh");
    // The width is that of the longest line, 5 * 8 = 40, and the height is that of both lines, 2 *
    // 12 = 24.
    EXPECT_EQ(core::dimension2d<s32>(40, 24), box->getTextDimension());
}

} // namespace
