// Times word wrapping one text of 4,000 to 2,000,000 characters without a
// space (Latin letters, and Chinese, which has none), in a static text and
// an edit box set from code, and in a static text loaded from a GUI file; on
// the null driver with the built-in font, 200 pixels wide. Each row's last
// line gives the time at 40,000 characters over that at 4,000: about 10 when
// wrapping grows with the text. Run by hand; a number as argument stops the
// rows at that length (a quadratic build takes minutes past 40,000).

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIStaticText.h"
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
const u32 RATIO_LOW = 0;
const u32 RATIO_HIGH = 1;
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

// What is timed: wrapping the text once; false when it was not wrapped.
typedef std::function<bool()> Wrap;

struct Row
{
    const char* what;
    wchar_t letter;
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

    const Row rows[] = {
        {"static text, Latin", L'w', staticText},
        {"static text, Chinese", L'\u4E2D', staticText},
        {"edit box, Latin", L'w', editBox},
        {"edit box, Chinese", L'\u4E2D', editBox},
        {"static text from a GUI file", L'w', fromFile},
    };

    const u32 count = sizeof(LENGTHS) / sizeof(LENGTHS[0]);
    std::printf("%-30s %9s %10s %9s\n", "", "chars", "ms", "ns/char");
    for (const Row& row : rows) {
        f64 best[count];
        for (u32 i = 0; i < count; ++i) {
            best[i] = 1e30;
            if (longest && LENGTHS[i] > longest)
                continue;
            const core::stringw text = oneWord(LENGTHS[i], row.letter);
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
        std::printf("%-30s time at %u over %u: %.1fx (linear: about 10)\n", row.what, LENGTHS[RATIO_HIGH],
                    LENGTHS[RATIO_LOW], best[RATIO_HIGH] / best[RATIO_LOW]);
    }

    driver->drop();
    files->drop();
    return 0;
}
