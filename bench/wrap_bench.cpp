// Times word wrapping one text of 4,000 to 2,000,000 characters without a
// space (Latin letters, and Chinese, which has none), in a static text and
// an edit box set from code, and in a static text loaded from a GUI file; on
// the null driver with the built-in font, 200 pixels wide. Beside them, what
// else lays out or draws a long text: one frame of a multi-line edit box
// holding lines of ten characters, and a table cell set to one word where
// the font's glyphs take no room and, 1 pixel wide, in the widest column
// (65,536 pixels: the 400,000 characters are cut). Each row's last lines
// give the time at 40,000 characters over that at 4,000 and at 400,000 over
// 40,000: about 10 when the work grows with the text. Run by hand; a number
// as argument stops the rows at that length (a quadratic build takes
// minutes past 40,000).

#include "gui/CGUIEnvironment.h"
#include "gui/CGUITable.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITable.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IReadFile.h"
#include "video/CNullDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

using namespace vuz;

const u32 LENGTHS[] = {4000, 40000, 400000, 2000000};
// The ratios printed: each length up to 400,000 over the one before.
const u32 RATIOS = 2;
// Each measure is the best of this many: the shortest take a tenth of a
// millisecond, where a busy machine's pauses show.
const u32 RUNS = 9;
const core::rect<s32> AREA(0, 0, 200, 100);

f64 seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<f64>(t.tv_sec) + static_cast<f64>(t.tv_nsec) * 1e-9;
}

core::stringw oneWord(u32 length, wchar_t letter)
{
    core::stringw text;
    text.reallocate(length + 1);
    for (u32 i = 0; i < length; ++i)
        text.append(letter);
    return text;
}

// Lines of ten letters, each ended by a line feed.
core::stringw shortLines(u32 length)
{
    core::stringw text;
    text.reallocate(length + 1);
    for (u32 i = 0; i < length; ++i)
        text.append(i % 11 == 10 ? L'\n' : L'a' + static_cast<wchar_t>(i % 11));
    return text;
}

// What is timed: wrapping the text once; false when it was not wrapped.
typedef std::function<bool()> Wrap;

struct Row
{
    const char* what;
    std::function<core::stringw(u32 length)> text;
    // Makes what the wrap needs of the text in the environment, untimed.
    std::function<Wrap(gui::IGUIEnvironment* gui, const core::stringw& text)> prepare;
};

// A GUI file holding one word-wrapped static text with the text as caption.
io::CMemoryWriteFile* guiFile(gui::IGUIEnvironment* gui, const core::stringw& text)
{
    gui::IGUIStaticText* label = gui->addStaticText(L"", AREA, false, false);
    label->setText(text.c_str());
    label->setWordWrap(true);
    io::CMemoryWriteFile* file = new io::CMemoryWriteFile("wrap.xml");
    gui->saveGUI(file);
    label->remove();
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    const unsigned long longest = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    io::CFileSystem* files = new io::CFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(320, 480));
    const auto environment = [&] { return static_cast<gui::IGUIEnvironment*>(new gui::CGUIEnvironment(files, driver, nullptr)); };

    const auto staticText = [](gui::IGUIEnvironment* gui, const core::stringw& text) -> Wrap {
        return [gui, &text] {
            gui::IGUIStaticText* label = gui->addStaticText(text.c_str(), AREA, false, true);
            return label->getTextHeight() > 0;
        };
    };
    const auto editBox = [](gui::IGUIEnvironment* gui, const core::stringw& text) -> Wrap {
        gui::IGUIEditBox* box = gui->addEditBox(L"", AREA);
        box->setWordWrap(true);
        return [box, &text] {
            box->setText(text.c_str());
            return box->getTextDimension().Height > 0;
        };
    };
    // Loading the file breaks the caption when WordWrap is read.
    const auto fromFile = [&](gui::IGUIEnvironment* gui, const core::stringw& text) -> Wrap {
        io::CMemoryWriteFile* file = guiFile(gui, text);
        return [gui, file] {
            io::IReadFile* in = io::createMemoryReadFile(const_cast<u8*>(file->getData()),
                                                         static_cast<s32>(file->getSize()), "wrap.xml", false);
            const bool loaded = gui->loadGUI(in) && !gui->getRootGUIElement()->getChildren().empty();
            in->drop();
            file->drop();
            return loaded;
        };
    };

    // One frame, the lines broken beforehand.
    const auto editBoxFrame = [](gui::IGUIEnvironment* gui, const core::stringw& text) -> Wrap {
        gui::IGUIEditBox* box = gui->addEditBox(L"", core::rect<s32>(0, 0, 200, 300));
        box->setMax(0);
        box->setMultiLine(true);
        box->setText(text.c_str());
        box->draw();
        return [box] {
            box->draw();
            return box->getTextDimension().Height > 0;
        };
    };
    // Each glyph of the built-in font made that wide by the kerning.
    const auto tableCell = [](s32 glyphWidth, u32 columnWidth) {
        return [glyphWidth, columnWidth](gui::IGUIEnvironment* gui, const core::stringw& text) -> Wrap {
            gui::IGUIFont* font = gui->getBuiltInFont();
            font->setKerningWidth(glyphWidth - font->getDimension(L"w").Width);
            gui::IGUITable* table = gui->addTable(core::rect<s32>(0, 0, 300, 400));
            table->addColumn(L"Name");
            table->setColumnWidth(0, columnWidth);
            table->addRow(0);
            return [table, &text] {
                table->setCellText(0, 0, text);
                return table->getCellText(0, 0)[0] != 0;
            };
        };
    };
    const auto word = [](wchar_t letter) { return [letter](u32 length) { return oneWord(length, letter); }; };

    const Row rows[] = {
        {"static text, Latin", word(L'w'), staticText},
        {"static text, Chinese", word(L'\u4E2D'), staticText},
        {"edit box, Latin", word(L'w'), editBox},
        {"edit box, Chinese", word(L'\u4E2D'), editBox},
        {"static text from a GUI file", word(L'w'), fromFile},
        {"edit box frame, short lines", shortLines, editBoxFrame},
        {"table cell, glyphs of no width", word(L'w'), tableCell(0, 200)},
        {"table cell, widest column", word(L'w'), tableCell(1, gui::CGUITable::MAX_COLUMN_WIDTH)},
    };

    const u32 count = sizeof(LENGTHS) / sizeof(LENGTHS[0]);
    std::printf("%-30s %9s %10s %9s\n", "", "chars", "ms", "ns/char");
    for (const Row& row : rows) {
        f64 best[count];
        for (u32 i = 0; i < count; ++i) {
            best[i] = 1e30;
            if (longest && LENGTHS[i] > longest)
                continue;
            const core::stringw text = row.text(LENGTHS[i]);
            bool done = true;
            for (u32 run = 0; run < RUNS; ++run) {
                gui::IGUIEnvironment* gui = environment();
                const Wrap wrap = row.prepare(gui, text);
                const f64 start = seconds();
                done = wrap() && done;
                best[i] = std::min(best[i], seconds() - start);
                gui->drop();
            }
            std::printf("%-30s %9u %10.2f %9.1f%s\n", row.what, LENGTHS[i], best[i] * 1000.0,
                        best[i] * 1e9 / LENGTHS[i], done ? "" : "  (not wrapped)");
        }
        for (u32 i = 1; i <= RATIOS; ++i)
            if (!longest || LENGTHS[i] <= longest)
                std::printf("%-30s time at %u over %u: %.1fx (linear: about 10)\n", row.what, LENGTHS[i],
                            LENGTHS[i - 1], best[i] / best[i - 1]);
    }

    driver->drop();
    files->drop();
    return 0;
}
