// Times saving, and loading back, a GUI and a scene that hold one long text
// of 10,000 to 1,000,000 characters: an edit box through saveGUI, a text node
// and a mesh node naming a mesh file that cannot be had (its name that long)
// through saveScene, on the null driver, in memory. Both should grow with the
// data: each row's last line gives the time per character at the longest
// text over that at the shortest, about 1 when they do. Run by hand.

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIEditBox.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneManager.h"
#include "video/CNullDriver.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>

namespace {

using namespace vuz;

const u32 LENGTHS[] = {10000, 50000, 100000, 200000, 500000, 1000000};
// Each measure is the best of this many.
const u32 RUNS = 3;

f64 seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<f64>(t.tv_sec) + static_cast<f64>(t.tv_nsec) * 1e-9;
}

// Letters with every escaped character among them, as a user's text has.
core::stringw longText(u32 length)
{
    const wchar_t pattern[] = L"Lorem ipsum <dolor> & \"sit\" amet, caf\u00E9 ";
    const u32 period = sizeof(pattern) / sizeof(pattern[0]) - 1;
    core::stringw text;
    text.reallocate(length + 1);
    for (u32 i = 0; i < length; ++i)
        text.append(pattern[i % period]);
    return text;
}

// A file name of that many bytes: folders with a letter past 127 among them.
core::stringc longName(u32 length)
{
    core::stringc name;
    name.reallocate(length + 1);
    const c8 folder[] = "Maps/\xC3\xA9t\xC3\xA9/";
    for (u32 i = 0; i + 4 < length; ++i)
        name.append(folder[i % (sizeof(folder) - 1)]);
    name.append(".obj");
    return name;
}

struct Row
{
    const char* what;
    // Puts a text of the length in the GUI or scene; gives back what takes it out.
    std::function<std::function<void()>(u32 length)> build;
    std::function<bool(io::IWriteFile* file)> save;
    // Loads a saved file into a fresh GUI or scene; false when it failed.
    std::function<bool(io::IReadFile* file)> load;
};

struct Timing
{
    f64 save = 1e30;
    f64 load = 1e30;
    u32 bytes = 0;
    bool done = true;
};

} // namespace

int main()
{
    // Each row shows as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Blocks of megabytes stay in the heap once freed: otherwise each save of
    // the longest texts maps and zeroes fresh pages, a cost of the machine
    // that hides the writer's own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    io::CFileSystem* files = new io::CFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(320, 480));
    // Through their interfaces, where the add operations' defaults are.
    gui::IGUIEnvironment* gui = new gui::CGUIEnvironment(files, driver, nullptr);
    scene::ISceneManager* scene = new scene::CSceneManager(driver, files, nullptr, nullptr, gui);
    const auto loadScene = [&](io::IReadFile* file) {
        scene::ISceneManager* fresh = new scene::CSceneManager(driver, files, nullptr, nullptr, gui);
        const bool loaded = fresh->loadScene(file) && !fresh->getRootSceneNode()->getChildren().empty();
        fresh->drop();
        return loaded;
    };

    const Row rows[] = {
        {"GUI: edit box, saveGUI",
         [&](u32 length) -> std::function<void()> {
             gui::IGUIEditBox* box = gui->addEditBox(L"", core::rect<s32>(0, 0, 200, 20));
             box->setMax(0);
             box->setText(longText(length).c_str());
             return [box] { box->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); },
         [&](io::IReadFile* file) {
             gui::IGUIEnvironment* fresh = new gui::CGUIEnvironment(files, driver, nullptr);
             const bool loaded = fresh->loadGUI(file) && !fresh->getRootGUIElement()->getChildren().empty();
             fresh->drop();
             return loaded;
         }},
        {"scene: text node, saveScene",
         [&](u32 length) -> std::function<void()> {
             scene::ISceneNode* node = scene->addTextSceneNode(gui->getBuiltInFont(), longText(length).c_str());
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene},
        {"scene: mesh file name, saveScene",
         [&](u32 length) -> std::function<void()> {
             // As a scene file makes a mesh node whose mesh cannot be had.
             scene::ISceneNode* node = scene->addSceneNode("mesh");
             node->getKeptNames().keep("Mesh", longName(length));
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene},
    };

    const u32 count = sizeof(LENGTHS) / sizeof(LENGTHS[0]);
    std::printf("%-34s %9s %8s %9s %8s %9s %8s\n", "", "chars", "file KB", "save ms", "ns/char", "load ms",
                "ns/char");
    for (const Row& row : rows) {
        Timing timings[count];
        // The longest first, untimed: the heap then holds blocks of every
        // size to come.
        for (u32 i = count + 1; i-- > 0;) {
            const u32 length = LENGTHS[i == count ? count - 1 : i];
            const std::function<void()> takeOut = row.build(length);
            // The best of three: the machine's other work only adds.
            Timing t;
            for (u32 run = 0; run < RUNS; ++run) {
                io::CMemoryWriteFile* file = new io::CMemoryWriteFile("bench.xml");
                f64 start = seconds();
                t.done = row.save(file) && t.done;
                t.save = std::min(t.save, seconds() - start);
                t.bytes = file->getSize();
                io::IReadFile* in = io::createMemoryReadFile(const_cast<u8*>(file->getData()),
                                                             static_cast<s32>(file->getSize()), "bench.xml", false);
                start = seconds();
                t.done = row.load(in) && t.done;
                t.load = std::min(t.load, seconds() - start);
                in->drop();
                file->drop();
            }
            takeOut();
            if (i < count)
                timings[i] = t;
        }
        for (u32 i = 0; i < count; ++i) {
            const Timing& t = timings[i];
            std::printf("%-34s %9u %8u %9.1f %8.1f %9.1f %8.1f%s\n", row.what, LENGTHS[i], t.bytes / 1024,
                        t.save * 1000.0, t.save * 1e9 / LENGTHS[i], t.load * 1000.0, t.load * 1e9 / LENGTHS[i],
                        t.done ? "" : "  (not saved or not loaded)");
        }
        const auto ratio = [&](f64 Timing::*what) {
            return (timings[count - 1].*what / LENGTHS[count - 1]) / (timings[0].*what / LENGTHS[0]);
        };
        std::printf("%-34s per character at %u over %u: save %.2fx, load %.2fx (linear: about 1)\n", row.what,
                    LENGTHS[count - 1], LENGTHS[0], ratio(&Timing::save), ratio(&Timing::load));
    }

    scene->drop();
    gui->drop();
    driver->drop();
    files->drop();
    return 0;
}
