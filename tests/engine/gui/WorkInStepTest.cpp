// Lists, menus and tables load, texts break and a multi-line edit box draws
// in step with what they hold: the work of each is counted (names the
// attribute list compares, characters the font measures, bytes copied) for
// an input and for one ten times its size.

#include "AllocatedBytes.h"
#include "InStep.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CGUIEditBox.h"
#include "gui/IGUIEditBox.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUITable.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITable.h"
#include "io/CAttributes.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLWriter.h"
#include "io/IReadFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// The work counted for one piece of it.
struct Work
{
    // Filled in by loaded() alone, from the attribute list's own counter. counted() leaves it at
    // zero, so tests that load nothing don't compare it.
    unsigned long long namesCompared = 0;
    unsigned long long measured = 0;
    unsigned long long bytes = 0;
};

// Glyphs 8 px wide and lines 12 px high in the skin's default and menu slots.
class WorkInStep : public ::testing::Test
{
protected:
    // The members are set up in the order they are declared: the environment needs the driver, and
    // hub needs env. hub is the same object as env, seen through the interface.
    WorkInStep()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          font(new test::FakeFont(8, 12))
    {
        // One font goes into both slots, so characters measured through either of them end up in
        // the same counter.
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        env->getSkin()->setFont(font, EGDF_MENU);
    }
    ~WorkInStep() override
    {
        // Gives back the references that came from the three new calls. hub has none of its own
        // and must not be dropped as well.
        env->drop();
        font->drop();
        driver->drop();
    }

    // The font's characters and the bytes copied while it runs.
    Work counted(const std::function<void()>& work)
    {
        // Both counters are running totals, so the work done is the difference between two
        // readings. Wrapping a lambda in the std::function happens before this line and does not
        // count.
        const unsigned long long measured = font->Measured;
        const unsigned long long bytes = test::bytesAllocated();
        work();
        Work done;
        done.measured = font->Measured - measured;
        done.bytes = test::bytesAllocated() - bytes;
        return done;
    }

    // The element's attributes as a GUI file holds them.
    std::string savedAttributes(IGUIElement* element)
    {
        // The way out is element, attribute list, XML writer, memory file and then string. The
        // string holds its own copy of the bytes, so the file can be dropped and the result
        // outlives the element.
        io::CAttributes* out = new io::CAttributes(driver);
        element->serializeAttributes(out, nullptr);
        io::CMemoryWriteFile* file = new io::CMemoryWriteFile("element.xml");
        io::CXMLWriter* writer = new io::CXMLWriter(file);
        out->write(writer, true);
        writer->drop();
        out->drop();
        const std::string bytes(reinterpret_cast<const char*>(file->getData()), file->getSize());
        file->drop();
        return bytes;
    }

    // Reading the attributes and handing them to the element, as loading a
    // GUI file does.
    Work loaded(IGUIElement* element, const std::string& saved)
    {
        // The factory takes a non-const pointer, hence the cast. The file lies over the bytes of
        // saved, so the caller's string must stay unchanged until the load is done.
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(saved.data()),
                                                       static_cast<s32>(saved.size()), "element.xml", false);
        io::IXMLReader* reader = io::createIXMLReader(file);
        file->drop();
        io::CAttributes* in = new io::CAttributes(driver);
        // Only parsing and handing over are counted; making the file, the reader and the list
        // stays outside. Both steps belong in one count, since either of them could look names up
        // or copy texts.
        Work work = counted([&] {
            in->read(reader);
            element->deserializeAttributes(in, nullptr);
        });
        // The list is new for this load, so its total belongs to this load alone. It has to be
        // read before the list is dropped.
        work.namesCompared = in->getNamesCompared();
        in->drop();
        reader->drop();
        return work;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    test::FakeFont* font;
};

std::wstring numbered(const wchar_t* what, u32 i) { return what + std::to_wstring(i); }

struct ItemsCase
{
    const char* what;
    // An element holding that many items, their texts all different.
    std::function<IGUIElement*(IGUIEnvironment* gui, u32 items)> make;
    // The count goes through a static_cast, which is valid only for an element built by the make
    // of the same case.
    std::function<u32(IGUIElement* element)> items;
};

// Each kind is filled, saved as XML and loaded into an empty element of its kind, once with 200
// items and once with 2000. Work in step grows about tenfold between the two; a search through all
// the names for each item would grow about a hundredfold.
TEST_F(WorkInStep, LoadingListsMenusAndTablesIsInStepWithTheirItems)
{
    const ItemsCase cases[] = {
        {"list box",
         [](IGUIEnvironment* gui, u32 items) -> IGUIElement* {
             IGUIListBox* box = gui->addListBox(Rect(0, 0, 200, 300));
             for (u32 i = 0; i < items; ++i) {
                 box->addItem(numbered(L"Item ", i).c_str());
                 // Items 0, 3, 6 and so on get a colour of their own, 67 of the first 200, so the
                 // saved attributes differ from item to item.
                 if (i % 3 == 0)
                     box->setItemOverrideColor(i, EGUI_LBC_TEXT, video::SColor(255, 1, 2, 3));
             }
             return box;
         },
         [](IGUIElement* e) { return static_cast<IGUIListBox*>(e)->getItemCount(); }},
        {"context menu",
         [](IGUIEnvironment* gui, u32 items) -> IGUIElement* {
             IGUIContextMenu* menu = gui->addContextMenu(Rect(0, 0, 100, 100));
             for (u32 i = 0; i < items; ++i) {
                 // Items 9, 19, 29 and so on are separators, 20 of the first 200. They count as
                 // items too, or the check of the item count after loading would fail.
                 if (i % 10 == 9)
                     menu->addSeparator();
                 else
                     menu->addItem(numbered(L"Item ", i).c_str(), static_cast<s32>(i), true, false, i % 2 == 0);
             }
             return menu;
         },
         [](IGUIElement* e) { return static_cast<IGUIContextMenu*>(e)->getItemCount(); }},
        {"table",
         [](IGUIEnvironment* gui, u32 items) -> IGUIElement* {
             IGUITable* table = gui->addTable(Rect(0, 0, 300, 400));
             // The columns are added even for zero items, so the fresh table already has two of
             // them when the saved attributes are loaded into it.
             table->addColumn(L"Name");
             table->addColumn(L"Size");
             for (u32 i = 0; i < items; ++i) {
                 table->addRow(i);
                 table->setCellText(i, 0, numbered(L"Row ", i).c_str());
                 table->setCellText(i, 1, std::to_wstring(i * 7).c_str());
             }
             return table;
         },
         [](IGUIElement* e) { return static_cast<u32>(static_cast<IGUITable*>(e)->getRowCount()); }},
    };
    const u32 small = 200;
    for (const ItemsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Work work[2];
        for (u32 k = 0; k < 2; ++k) {
            const u32 items = k == 0 ? small : 10 * small;
            IGUIElement* full = c.make(hub, items);
            const std::string saved = savedAttributes(full);
            // The saved string is all that is needed from here on, so the full element goes before
            // the fresh one is made.
            full->remove();
            IGUIElement* fresh = c.make(hub, 0);
            work[k] = loaded(fresh, saved);
            // Guards the counts below: a load that lost items would do less work and could pass as
            // being in step. The assertion ends the whole test, so later cases do not run after a
            // failure.
            ASSERT_EQ(items, c.items(fresh));
            fresh->remove();
        }
        const std::string what = std::string(c.what) + " loading";
        EXPECT_TRUE(test::inStep((what + ": names compared").c_str(), work[0].namesCompared, work[1].namesCompared));
        EXPECT_TRUE(test::inStep((what + ": characters measured").c_str(), work[0].measured, work[1].measured));
        EXPECT_TRUE(test::inStep((what + ": bytes copied").c_str(), work[0].bytes, work[1].bytes));
    }
}

// Here the table is filled through its own calls rather than loaded, so only the bytes are
// compared. A table that copied all its rows for each added one would copy about a hundred times
// as much for ten times the rows.
TEST_F(WorkInStep, FillingATableRowByRowIsInStepWithItsRows)
{
    const u32 small = 200;
    Work work[2];
    for (u32 k = 0; k < 2; ++k) {
        const u32 rows = k == 0 ? small : 10 * small;
        IGUITable* table = hub->addTable(Rect(0, 0, 300, 400));
        table->addColumn(L"Name");
        table->addColumn(L"Size");
        // The columns are added outside the count. The row texts are built inside it, but their
        // share is a small amount for each row and so grows in step as well.
        work[k] = counted([&] {
            for (u32 i = 0; i < rows; ++i) {
                table->addRow(i);
                table->setCellText(i, 0, numbered(L"Row ", i).c_str());
            }
        });
        ASSERT_EQ(static_cast<s32>(rows), table->getRowCount());
        table->remove();
    }
    EXPECT_TRUE(test::inStep("filling a table: bytes copied", work[0].bytes, work[1].bytes));
}

// One word of that many letters.
std::wstring oneWord(u32 length) { return std::wstring(length, L'w'); }

// Lines of two letters, each ended by CR LF.
std::wstring returnLines(u32 length)
{
    // Only whole lines of four characters are added: a length of 10 gives two lines and 8
    // characters. The lengths used here, 2000 and 20000, divide evenly into 500 and 5000 lines.
    std::wstring text;
    while (text.size() + 4 <= length)
        text += L"ab\r\n";
    return text;
}

struct BreakCase
{
    const char* what;
    std::function<std::wstring(u32 length)> text;
    // Breaks the text; gives back what shows it was broken as it should be.
    std::function<bool(IGUIEnvironment* gui, test::FakeFont* font, const std::wstring& text)> breakIt;
};

// A table cell in a column that wide, the font's glyphs that wide.
std::function<bool(IGUIEnvironment*, test::FakeFont*, const std::wstring&)> tableCell(s32 glyphWidth,
                                                                                     u32 columnWidthPerLetter)
{
    // The widths are captured by value because the returned function runs after tableCell has
    // returned.
    return [=](IGUIEnvironment* gui, test::FakeFont* font, const std::wstring& text) {
        font->GlyphWidth = glyphWidth;
        IGUITable* table = gui->addTable(Rect(0, 0, 300, 400));
        table->addColumn(L"");
        // With a divisor of 2 and glyphs 1 px wide, 2000 letters need 2000 px but get a column of
        // 1000 px, so the text has to be cut. A divisor of 0 asks for the widest column, where the
        // whole text must fit.
        table->setColumnWidth(0, columnWidthPerLetter ? static_cast<u32>(text.size()) / columnWidthPerLetter
                                                      : CGUITable::MAX_COLUMN_WIDTH);
        table->addRow(0);
        table->setCellText(0, 0, text.c_str());
        font->Draws.clear();
        table->draw();
        // The font is shared by all cases of the test, so its usual width is put back before the
        // next one runs.
        font->GlyphWidth = 8;
        std::wstring drawn;
        // The longest text drawn is taken to be the cell's. The column's own heading is empty and
        // cannot win.
        for (const test::FontDraw& d : font->Draws)
            if (d.text.size() > drawn.size())
                drawn = d.text;
        table->remove();
        // Half the letters, and the dots, in a column half as wide; else all of them.
        if (!columnWidthPerLetter)
            return drawn == text;
        // For 2000 letters the drawn text must have 981 to 999 characters, dots included. The size
        // check comes first and keeps substr in range; texts under 40 letters would make the
        // subtraction wrap, so they don't suit this check.
        return drawn.size() > text.size() / 2 - 20 && drawn.size() < text.size() / 2
               && drawn.substr(drawn.size() - 3) == L"...";
    };
}

TEST_F(WorkInStep, BreakingTextsIsInStepWithTheirLength)
{
    const auto staticText = [](IGUIEnvironment* gui, test::FakeFont*, const std::wstring& text) {
        IGUIStaticText* label = gui->addStaticText(text.c_str(), Rect(0, 0, 200, 100), false, true);
        // A single line is 12 px high, so anything taller shows that the text was broken into
        // several.
        const bool broken = label->getTextHeight() > 12;
        label->remove();
        return broken;
    };
    const auto editBox = [](IGUIEnvironment* gui, test::FakeFont*, const std::wstring& text) {
        // The concrete class is needed for getBrokenLines, which shows the result of the breaking
        // directly.
        CGUIEditBox* box = static_cast<CGUIEditBox*>(gui->addEditBox(L"", Rect(0, 0, 200, 100)));
        box->setMax(0);
        box->setMultiLine(true);
        box->setWordWrap(true);
        box->setText(text.c_str());
        const bool broken = box->getBrokenLines().size() > 1;
        box->remove();
        return broken;
    };
    // The leading "ab " offers one place to break before a word that fits on no line: 2003
    // characters of 8 px come to 16024 px in a box 200 px wide.
    const BreakCase cases[] = {
        {"static text, one word", [](u32 n) { return L"ab " + oneWord(n); }, staticText},
        {"static text, CR LF lines", returnLines, staticText},
        {"edit box, one word", [](u32 n) { return L"ab " + oneWord(n); }, editBox},
        {"edit box, CR LF lines", returnLines, editBox},
        {"table cell, glyphs of no width", oneWord, tableCell(0, 0)},
        {"table cell, widest column", oneWord, tableCell(1, 0)},
        {"table cell, cut near its end", oneWord, tableCell(1, 2)},
    };
    const u32 small = 2000;
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        Work work[2];
        for (u32 k = 0; k < 2; ++k) {
            // The text is made before counting starts, so its own bytes don't weigh in. Creating
            // and removing the element happens inside breakIt and is counted.
            const std::wstring text = c.text(k == 0 ? small : 10 * small);
            bool broken = false;
            work[k] = counted([&] { broken = c.breakIt(hub, font, text); });
            EXPECT_TRUE(broken) << text.size() << " characters";
        }
        const std::string what = c.what;
        EXPECT_TRUE(test::inStep((what + ": characters measured").c_str(), work[0].measured, work[1].measured));
        EXPECT_TRUE(test::inStep((what + ": bytes copied").c_str(), work[0].bytes, work[1].bytes));
    }
}

TEST_F(WorkInStep, AMultiLineEditBoxDrawsAFrameInStepWithItsText)
{
    const u32 small = 2000;
    Work work[2];
    for (u32 k = 0; k < 2; ++k) {
        // Lines of nine letters and a line feed.
        std::wstring text;
        // Positions 0 to 8 of each ten give the letters a to i and position 9 the line feed, so
        // both lengths end with a line feed.
        for (u32 i = 0; i < (k == 0 ? small : 10 * small); ++i)
            text += i % 10 == 9 ? L'\n' : static_cast<wchar_t>(L'a' + i % 10);
        IGUIEditBox* box = hub->addEditBox(L"", Rect(0, 0, 200, 300));
        box->setMax(0);
        box->setMultiLine(true);
        box->setText(text.c_str());
        // The first draw stays outside the count, so work done once after a text change is not
        // taken for the cost of a frame. Clearing the draws then leaves only those of the counted
        // frame.
        box->draw();
        font->Draws.clear();
        work[k] = counted([&] { box->draw(); });
        // 2000 characters make 200 lines, and the empty line after the last line feed is drawn
        // too, which gives 201. The box has room for 25 lines of 12 px, yet a draw is recorded for
        // every line.
        EXPECT_EQ(text.size() / 10 + 1, font->Draws.size());
        // The line feed that ends the line reaches the font as a space.
        EXPECT_EQ(L"abcdefghi ", font->Draws.front().text);
        box->remove();
    }
    EXPECT_TRUE(test::inStep("an edit box frame: characters measured", work[0].measured, work[1].measured));
    EXPECT_TRUE(test::inStep("an edit box frame: bytes copied", work[0].bytes, work[1].bytes));
}

} // namespace
