/*
 * Tests the static text widget: breaking text into lines, measuring it, placing and colouring it,
 * and storing its attributes. A fake font with fixed glyph sizes makes widths and heights easy to
 * compute, and it records what the widget hands it, while the recording driver catches borders and
 * backgrounds. Tests change the widget, its skin or its font and then draw; the line breaks have
 * to follow such changes without a separate call.
 */
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CGUIEnvironment.h"
#include "gui/CGUIStaticText.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;
typedef std::vector<std::wstring> Lines;

// Glyphs 10 pixels wide, lines 12 high, in the skin's default slot.
class GuiStaticText : public ::testing::Test
{
protected:
    // The skin takes its own reference to the font, so the fixture still has one to drop at the
    // end.
    GuiStaticText()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env), font(new test::FakeFont(10, 12))
    {
        env->getSkin()->setFont(font, EGDF_DEFAULT);
    }
    ~GuiStaticText() override
    {
        // Goes first because its skin and widgets use the font and the driver.
        env->drop();
        font->drop();
        driver->drop();
    }

    // Word wrap comes before the border here, the reverse of addStaticText, and wrapping is on
    // unless a test turns it off.
    IGUIStaticText* add(const wchar_t* text, const Rect& r, bool wordWrap = true, bool border = false)
    {
        return hub->addStaticText(text, r, border, wordWrap);
    }
    // The lines as drawing hands them to the font.
    Lines drawnLines(IGUIElement* element)
    {
        // Cleared first so the result covers one drawing. The records stay in the font afterwards,
        // where tests read positions and flags.
        font->Draws.clear();
        element->draw();
        return font->texts();
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The environment as widgets and the editor use it.
    IGUIEnvironment* hub;
    test::FakeFont* font;
};

struct BreakCase
{
    const char* name;
    const wchar_t* text;
    // The element's width; the text may use 6 pixels less.
    s32 width;
    Lines lines;
};

TEST_F(GuiStaticText, WordWrapBreaksAtSpacesAndHyphens)
{
    // At width 56 the limit is 50 pixels, and a line has to stay below it: four glyphs of 10 fit,
    // five do not. That is why ab cd wraps at 56 but fits at 57. Spaces and hyphens at the end
    // count as glyphs, so abcd with one of them is already too wide and moves to a second line,
    // leaving the first empty.
    const BreakCase cases[] = {
        {"a lone hyphen stays with its word", L"abc-def", 56, {L"abc-", L"def"}},
        {"a space at the wrap is dropped", L"abc def", 56, {L"abc", L"def"}},
        {"a hyphen and a space are dropped together", L"abc- def", 56, {L"abc", L"def"}},
        {"exactly the width wraps", L"ab cd", 56, {L"ab", L"cd"}},
        {"a pixel more fits", L"ab cd", 57, {L"ab cd"}},
        {"a first word too wide leaves an empty line", L"abcdefgh", 56, {L"", L"abcdefgh"}},
        {"spaces between words that fit stay", L"a   b", 200, {L"a   b"}},
        {"a trailing space counts toward the fit", L"abcd ", 56, {L"", L"abcd "}},
        {"a trailing space that fits", L"abc ", 56, {L"abc "}},
        {"a trailing hyphen counts toward the fit", L"abcd-", 56, {L"", L"abcd-"}},
        {"a line feed breaks and ends its line with a space", L"ab\ncd", 200, {L"ab ", L"cd"}},
        {"a final line feed leaves an empty line", L"ab\n", 200, {L"ab ", L""}},
        {"a lone carriage return breaks", L"ab\rcd", 200, {L"ab ", L"cd"}},
        {"carriage return and line feed break once", L"ab\r\ncd", 200, {L"ab ", L"cd"}},
        {"a break resets the line length", L"abcd\nabcd", 56, {L"abcd ", L"abcd"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        IGUIStaticText* text = add(c.text, Rect(0, 0, c.width, 100));
        EXPECT_EQ(c.lines, drawnLines(text));
        // Empty lines count in the height like any others.
        EXPECT_EQ(12 * static_cast<s32>(c.lines.size()), text->getTextHeight());
        text->remove();
    }
}

TEST_F(GuiStaticText, ACarriageReturnLineFeedPairLosesItsLineFeedForGood)
{
    // Breaking removes the line feed of each pair from the stored text itself, so getText shows
    // the loss. The final carriage return opens one more, empty line.
    IGUIStaticText* text = add(L"ab\r\ncd\r\n", Rect(0, 0, 200, 100));
    EXPECT_STREQ(L"ab\rcd\r", text->getText());
    EXPECT_EQ((Lines{L"ab ", L"cd ", L""}), drawnLines(text));

    // Without wrapping the text is not broken and keeps its pairs.
    IGUIStaticText* whole = add(L"ab\r\ncd", Rect(0, 0, 200, 100), false);
    EXPECT_STREQ(L"ab\r\ncd", whole->getText());
    EXPECT_EQ((Lines{L"ab\r\ncd"}), drawnLines(whole));
}

// Texts as long as a pasted document: one word of 40,000 characters, the
// same in CJK (no spaces at all), and 10,000 lines ended by CR LF.
TEST_F(GuiStaticText, LongWordsAndManyLinesBreakAsShortOnes)
{
    const std::wstring word(40000, L'w');
    const std::wstring cjk(40000, L'\u4E2D');
    for (const std::wstring& longWord : {word, cjk}) {
        // A word too long for the width is never cut. It moves to a line of its own, ended by the
        // hyphen, and the last two letters follow on the next.
        IGUIStaticText* text = add((L"ab " + longWord + L"-cd").c_str(), Rect(0, 0, 56, 100));
        EXPECT_EQ((Lines{L"ab", longWord + L"-", L"cd"}), drawnLines(text));
        text->remove();
    }

    std::wstring pairs;
    for (int i = 0; i < 10000; ++i)
        pairs += L"ab\r\n";
    IGUIStaticText* text = add(pairs.c_str(), Rect(0, 0, 200, 100));
    // 10,000 pairs of lines and ends make 40,000 characters; losing one line feed each leaves
    // 30,000.
    EXPECT_EQ(std::wcslen(text->getText()), 30000u);
    // The extra line is the empty one after the last line end.
    EXPECT_EQ(12 * 10001, text->getTextHeight());
}

TEST_F(GuiStaticText, HeightsCountLinesOfTheLetterAAndTheLineGap)
{
    font->KerningHeight = 2;
    IGUIStaticText* text = add(L"abc def ghi", Rect(0, 0, 56, 100));
    // Three lines, each 12 high plus the gap of 2. The width is that of the widest line, three
    // glyphs of 10.
    EXPECT_EQ(3 * 14, text->getTextHeight());
    EXPECT_EQ(30, text->getTextWidth());

    // Empty text is one empty line.
    text->setText(L"");
    EXPECT_EQ(14, text->getTextHeight());
    EXPECT_EQ(0, text->getTextWidth());

    text->setText(L"abc def ghi");
    text->setWordWrap(false);
    // Unwrapped, the text is measured as a single line: 11 glyphs, spaces included, make 110.
    EXPECT_EQ(14, text->getTextHeight());
    EXPECT_EQ(110, text->getTextWidth());
}

TEST_F(GuiStaticText, ABorderMovesTheTextRightButNotTheWrapWidth)
{
    IGUIStaticText* text = add(L"ab cd", Rect(10, 20, 66, 60), true, true);
    // Remembered so that the edges are counted from here, whatever the driver had recorded before.
    const std::vector<test::DriverCall> before = driver->callsOf("rectangle");
    EXPECT_EQ((Lines{L"ab", L"cd"}), drawnLines(text));

    // The flat sunken pane's four edges, unfilled.
    const std::vector<test::DriverCall> pane = driver->callsOf("rectangle");
    ASSERT_EQ(before.size() + 4, pane.size());
    // The top edge is one pixel high and spans the full width.
    EXPECT_EQ(Rect(10, 20, 66, 21), pane[before.size()].dest);
    ASSERT_EQ(2u, font->Draws.size());
    // The text starts 2 pixels in from the left edge at 10, while the right edge stays at 66. The
    // second line has the whole rectangle moved down by 12, its bottom included.
    EXPECT_EQ(Rect(12, 20, 66, 60), font->Draws[0].position);
    EXPECT_EQ(Rect(12, 32, 66, 72), font->Draws[1].position);
    EXPECT_TRUE(font->Draws[0].clipped);
    EXPECT_EQ(text->getAbsoluteClippingRect(), font->Draws[0].clip);
}

TEST_F(GuiStaticText, TheBackgroundIsTheSkinsFaceUntilSet)
{
    // No border, so the background is the single rectangle drawn.
    IGUIStaticText* text = hub->addStaticText(L"a", Rect(10, 20, 110, 60), false, false, nullptr, -1, true);
    driver->Calls.clear();
    text->draw();
    ASSERT_EQ(1u, driver->callsOf("rectangle").size());
    EXPECT_EQ(Rect(10, 20, 110, 60), driver->callsOf("rectangle")[0].dest);
    EXPECT_EQ(0x65D2D2D2u, driver->callsOf("rectangle")[0].leftUp.toA8R8G8B8());

    driver->Calls.clear();
    IGUIStaticText* plain = add(L"a", Rect(0, 0, 10, 10));
    // This text was added without a background; giving it a colour also switches the drawing on.
    plain->setBackgroundColor(video::SColor::fromA8R8G8B8(0xFF102030));
    plain->draw();
    ASSERT_EQ(1u, driver->callsOf("rectangle").size());
    EXPECT_EQ(0xFF102030u, driver->callsOf("rectangle")[0].leftUp.toA8R8G8B8());
}

TEST_F(GuiStaticText, TheColourIsTheOverrideOrTheSkinsTextColour)
{
    // Four draws add up in the font: enabled, disabled, with the override, and with the override
    // off again. Setting the colour turns the override on by itself, and it wins even while the
    // text is disabled.
    IGUIStaticText* text = add(L"abc", Rect(0, 0, 100, 20), false);
    text->draw();
    text->setEnabled(false);
    text->draw();
    text->setOverrideColor(video::SColor::fromA8R8G8B8(0xFF00FF00));
    text->draw();
    text->enableOverrideColor(false);
    text->draw();

    ASSERT_EQ(4u, font->Draws.size());
    EXPECT_EQ(0xF00A0A0Au, font->Draws[0].color.toA8R8G8B8());
    EXPECT_EQ(0xF0828282u, font->Draws[1].color.toA8R8G8B8());
    EXPECT_EQ(0xFF00FF00u, font->Draws[2].color.toA8R8G8B8());
    EXPECT_EQ(0xF0828282u, font->Draws[3].color.toA8R8G8B8());
}

TEST_F(GuiStaticText, AlignmentsWithoutWrapping)
{
    // The text measures 30 by 12. Lower right therefore starts at 110 - 30 = 80 and 40 - 12 = 28.
    // For centring the rectangle is left whole and the font is told to centre, and scale places
    // the text as upper left does.
    struct Case
    {
        EGUI_ALIGNMENT horizontal, vertical;
        Rect position;
        bool hcenter, vcenter;
    } cases[] = {
        {EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_UPPER_LEFT, Rect(10, 10, 110, 40), false, false},
        {EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, Rect(80, 28, 110, 40), false, false},
        {EGUI_ALIGN_CENTER, EGUI_ALIGN_CENTER, Rect(10, 10, 110, 40), true, true},
        {EGUI_ALIGN_SCALE, EGUI_ALIGN_SCALE, Rect(10, 10, 110, 40), false, false},
    };
    IGUIStaticText* text = add(L"abc", Rect(10, 10, 110, 40), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        text->setTextAlignment(c.horizontal, c.vertical);
        // The same widget is drawn for each row, so the previous row's record has to go.
        font->Draws.clear();
        text->draw();
        ASSERT_EQ(1u, font->Draws.size());
        EXPECT_EQ(c.position, font->Draws[0].position);
        EXPECT_EQ(c.hcenter, font->Draws[0].hcenter);
        EXPECT_EQ(c.vcenter, font->Draws[0].vcenter);
    }
}

TEST_F(GuiStaticText, AlignmentsOfWrappedLines)
{
    font->Tracking = 1;
    IGUIStaticText* text = add(L"abc de", Rect(10, 10, 66, 111));
    text->setTextAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT);
    EXPECT_EQ((Lines{L"abc", L"de"}), drawnLines(text));
    // Two lines of 12 and one pixel of tracking: a block of 25.
    EXPECT_EQ(Rect(36, 86, 66, 111), font->Draws[0].position);
    EXPECT_EQ(Rect(46, 99, 66, 124), font->Draws[1].position);

    text->setTextAlignment(EGUI_ALIGN_CENTER, EGUI_ALIGN_CENTER);
    drawnLines(text);
    // (10 + 111) / 2 - 25 / 2, truncated toward zero.
    EXPECT_EQ(Rect(10, 48, 66, 111), font->Draws[0].position);
    EXPECT_TRUE(font->Draws[0].hcenter);
    EXPECT_FALSE(font->Draws[0].vcenter);
}

TEST_F(GuiStaticText, ATrimLeavesOutLaterLinesForOneDrawing)
{
    IGUIStaticText* text = add(L"abc def", Rect(0, 0, 56, 100));
    // The trim is set through the concrete class.
    CGUIStaticText* trimmed = static_cast<CGUIStaticText*>(text);
    // The range 0 to 3 covers abc; def starts after its end and is left out. The second drawing
    // shows both lines again, as the trim is used up by the first.
    trimmed->setTrimmingPositions(0, 3);
    EXPECT_EQ((Lines{L"abc"}), drawnLines(text));
    EXPECT_EQ((Lines{L"abc", L"def"}), drawnLines(text));

    // An end not after the start is not kept.
    trimmed->setTrimmingPositions(3, 3);
    EXPECT_EQ((Lines{L"abc", L"def"}), drawnLines(text));
}

TEST_F(GuiStaticText, AnotherFontBreaksTheTextAgain)
{
    IGUIStaticText* text = add(L"ab cd", Rect(0, 0, 56, 100));
    EXPECT_EQ((Lines{L"ab", L"cd"}), drawnLines(text));

    // With glyphs of 5 the text is 25 wide, below the limit of 50, so it fits on one line.
    test::FakeFont* narrow = new test::FakeFont(5, 12);
    env->getSkin()->setFont(narrow, EGDF_DEFAULT);
    narrow->Draws.clear();
    // Nothing told the text about the new font; drawing has to notice it and break again.
    // drawnLines is no use here, as it reads the fixture's font.
    text->draw();
    EXPECT_EQ((Lines{L"ab cd"}), narrow->texts());

    // The same override font again changes nothing.
    text->setOverrideFont(narrow);
    // The test, the skin and the text hold one reference each. Setting the same font twice must
    // not add a fourth.
    EXPECT_EQ(3, narrow->getReferenceCount());
    text->setOverrideFont(narrow);
    EXPECT_EQ(3, narrow->getReferenceCount());
    text->setOverrideFont(nullptr);
    EXPECT_EQ(2, narrow->getReferenceCount());
    narrow->drop();
}

TEST_F(GuiStaticText, ResizingBreaksTheTextAgain)
{
    IGUIStaticText* text = add(L"ab cd", Rect(0, 0, 56, 100));
    EXPECT_EQ(24, text->getTextHeight());
    // The limit grows from 50 to 94, so the 50 pixels of text fit on one line.
    text->setRelativePosition(Rect(0, 0, 100, 100));
    EXPECT_EQ(12, text->getTextHeight());
}

TEST_F(GuiStaticText, WithoutASkinOrFontNothingIsDrawnOrMeasured)
{
    IGUIStaticText* text = add(L"ab cd", Rect(0, 0, 56, 100), true, true);
    IGUISkin* skin = env->getSkin();
    // Keeps the skin alive while the environment has none, so it can be set again below.
    skin->grab();
    env->setSkin(nullptr);
    driver->Calls.clear();
    EXPECT_EQ((Lines{}), drawnLines(text));
    // The text has a border, but without a skin not even that is drawn.
    EXPECT_TRUE(driver->Calls.empty());
    EXPECT_EQ(0, text->getTextHeight());
    EXPECT_EQ(0, text->getTextWidth());

    env->setSkin(skin);
    // The second case: a skin is present, but its default slot is empty and the text has no
    // override font.
    skin->setFont(nullptr, EGDF_DEFAULT);
    text->setText(L"abc");
    EXPECT_EQ((Lines{}), drawnLines(text));
    EXPECT_EQ(0, text->getTextHeight());
    skin->drop();
}

TEST_F(GuiStaticText, AddStaticTextMakesABorrowedTextUnderTheRoot)
{
    IGUIStaticText* text = hub->addStaticText(L"hello", Rect(1, 2, 30, 40), true, false, nullptr, 9);
    // The single reference is the parent's, so the caller must not drop the text.
    EXPECT_EQ(1, text->getReferenceCount());
    EXPECT_EQ(env->getRootGUIElement(), text->getParent());
    EXPECT_EQ(EGUI_ELEMENT_STATIC_TEXT, text->getType());
    EXPECT_STREQ("staticText", text->getTypeName());
    EXPECT_EQ(9, text->getID());
    EXPECT_FALSE(text->isWordWrapEnabled());
    EXPECT_FALSE(text->isTabStop());

    IGUIStaticText* child = hub->addStaticText(L"inner", Rect(0, 0, 10, 10), false, true, text);
    EXPECT_EQ(text, child->getParent());
    EXPECT_TRUE(child->isWordWrapEnabled());
    EXPECT_EQ(-1, child->getID());
}

TEST_F(GuiStaticText, AttributesRoundTrip)
{
    IGUIStaticText* text = add(L"abc def", Rect(0, 0, 56, 100), false, true);
    text->setOverrideColor(video::SColor::fromA8R8G8B8(0x80112233));
    text->setDrawBackground(true);
    text->setTextAlignment(EGUI_ALIGN_CENTER, EGUI_ALIGN_LOWER_RIGHT);
    text->setWordWrap(true);

    io::CAttributes* list = new io::CAttributes(nullptr);
    text->serializeAttributes(list, nullptr);
    const char* const own[] = {"Border",        "OverrideColorEnabled", "WordWrap",  "Background",
                               "OverrideColor", "HTextAlign",           "VTextAlign"};
    const u32 count = list->getAttributeCount();
    // Makes sure the unsigned subtraction of 7 below cannot wrap, and that entries of the base
    // element come before the text's own.
    ASSERT_GT(count, 7u);
    for (u32 i = 0; i < 7; ++i)
        EXPECT_STREQ(own[i], list->getAttributeName(static_cast<s32>(count - 7 + i)));

    // Starts with no text, another size and wrapping off, so matching values must have come from
    // the list.
    IGUIStaticText* copy = add(nullptr, Rect(0, 0, 10, 10), false);
    copy->deserializeAttributes(list, nullptr);
    EXPECT_STREQ(L"abc def", copy->getText());
    EXPECT_EQ(Rect(0, 0, 56, 100), copy->getRelativePosition());
    EXPECT_TRUE(copy->isWordWrapEnabled());
    EXPECT_TRUE(copy->isOverrideColorEnabled());
    EXPECT_EQ(0x80112233u, copy->getOverrideColor().toA8R8G8B8());
    EXPECT_EQ((Lines{L"abc", L"def"}), drawnLines(copy));
    // The position confirms several attributes at once: the border gives the left edge of 2, and
    // lower alignment of two lines gives 100 - 24 = 76.
    EXPECT_EQ(Rect(2, 76, 56, 100), font->Draws[0].position);
    EXPECT_TRUE(font->Draws[0].hcenter);

    // The colour is read as it is stored, without turning the override on.
    io::CAttributes* partial = new io::CAttributes(nullptr);
    partial->addColor("OverrideColor", video::SColor::fromA8R8G8B8(0xFF445566), false);
    copy->deserializeAttributes(partial, nullptr);
    // The override was on from the first list. The partial list has no entry for it, which
    // switches it off while the new colour is still kept.
    EXPECT_FALSE(copy->isOverrideColorEnabled());
    EXPECT_EQ(0xFF445566u, copy->getOverrideColor().toA8R8G8B8());

    partial->drop();
    list->drop();
}

} // namespace
