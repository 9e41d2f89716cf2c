// Times saving, and loading back, a GUI and a scene on the null driver, in
// memory, with the allocator as every program of the engine has it (no
// options set: what a user gets). Two kinds of size are measured:
// - characters of one text, 10,000 to 10,000,000: an edit box through
//   saveGUI, a text node and a mesh node naming a mesh file that cannot be
//   had (its name that long) through saveScene;
// - elements: 1,000 to 10,000 static texts, each with a caption of its own,
//   through saveGUI, and as many empty scene nodes through saveScene.
// A save is timed into a file that keeps nothing (the engine's own work:
// what it serialises, escapes and encodes; a save by name streams to the
// disk through a buffer of 64 KB), a load from the file in memory. Both
// should grow with the data: each row's last line gives the time per
// character (or element) at the largest size over that at the smallest,
// about 1 when they do. Run by hand; an argument runs only the rows whose
// name holds it ("static texts").

#include "engine/io/CountingWriteFile.h"

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIWindow.h"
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
#include <string>
#include <vector>

namespace {

using namespace vuz;

const std::vector<u32> LENGTHS = {10000, 100000, 1000000, 10000000};
// 10,000 static texts make some 47 MB, within the 64 MiB an XML file holds.
const std::vector<u32> ELEMENTS = {1000, 5000, 10000};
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
    // "chars" of one text, or "elements".
    const char* unit;
    const std::vector<u32>& sizes;
    // Puts that much in the GUI or scene; gives back what takes it out.
    std::function<std::function<void()>(u32 size)> build;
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

int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    // Each row shows as it is measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    io::CFileSystem* files = new io::CFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(320, 480));
    // Through their interfaces, where the add operations' defaults are.
    gui::IGUIEnvironment* gui = new gui::CGUIEnvironment(files, driver, nullptr);
    scene::ISceneManager* scene = new scene::CSceneManager(driver, files, nullptr, nullptr, gui);
    const auto loadGUI = [&](io::IReadFile* file) {
        gui::IGUIEnvironment* fresh = new gui::CGUIEnvironment(files, driver, nullptr);
        const bool loaded = fresh->loadGUI(file) && !fresh->getRootGUIElement()->getChildren().empty();
        fresh->drop();
        return loaded;
    };
    const auto loadScene = [&](io::IReadFile* file) {
        scene::ISceneManager* fresh = new scene::CSceneManager(driver, files, nullptr, nullptr, gui);
        const bool loaded = fresh->loadScene(file) && !fresh->getRootSceneNode()->getChildren().empty();
        fresh->drop();
        return loaded;
    };

    const Row rows[] = {
        {"GUI: edit box, saveGUI", "chars", LENGTHS,
         [&](u32 length) -> std::function<void()> {
             gui::IGUIEditBox* box = gui->addEditBox(L"", core::rect<s32>(0, 0, 200, 20));
             box->setMax(0);
             box->setText(longText(length).c_str());
             return [box] { box->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI},
        {"scene: text node, saveScene", "chars", LENGTHS,
         [&](u32 length) -> std::function<void()> {
             scene::ISceneNode* node = scene->addTextSceneNode(gui->getBuiltInFont(), longText(length).c_str());
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene},
        {"scene: mesh file name, saveScene", "chars", LENGTHS,
         [&](u32 length) -> std::function<void()> {
             // As a scene file makes a mesh node whose mesh cannot be had.
             scene::ISceneNode* node = scene->addSceneNode("mesh");
             node->getKeptNames().keep("Mesh", longName(length));
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene},
        {"GUI: static texts, saveGUI", "elements", ELEMENTS,
         [&](u32 count) -> std::function<void()> {
             gui::IGUIElement* window = gui->addWindow(core::rect<s32>(0, 0, 300, 400));
             for (u32 i = 0; i < count; ++i) {
                 const std::wstring caption = L"Label " + std::to_wstring(i);
                 gui->addStaticText(caption.c_str(), core::rect<s32>(10, 30, 200, 50), false, true, window);
             }
             return [window] { window->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI},
        {"scene: empty nodes, saveScene", "elements", ELEMENTS,
         [&](u32 count) -> std::function<void()> {
             scene::ISceneNode* group = scene->addEmptySceneNode();
             for (u32 i = 0; i < count; ++i)
                 scene->addEmptySceneNode(group);
             return [group] { group->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene},
    };

    for (const Row& row : rows) {
        if (std::string(row.what).find(only) == std::string::npos)
            continue;
        std::printf("%-34s %9s %8s %9s %8s %9s %8s\n", "", row.unit, "file KB", "save ms", "ns/unit", "load ms",
                    "ns/unit");
        const u32 count = static_cast<u32>(row.sizes.size());
        std::vector<Timing> timings(count);
        for (u32 i = 0; i < count; ++i) {
            const u32 size = row.sizes[i];
            const std::function<void()> takeOut = row.build(size);
            // The best of three: the machine's other work only adds.
            Timing t;
            io::CMemoryWriteFile* file = new io::CMemoryWriteFile("bench.xml");
            t.done = row.save(file);
            for (u32 run = 0; run < RUNS; ++run) {
                test::CountingWriteFile* counted = new test::CountingWriteFile();
                f64 start = seconds();
                t.done = row.save(counted) && t.done;
                t.save = std::min(t.save, seconds() - start);
                t.bytes = static_cast<u32>(counted->Bytes);
                counted->drop();
                io::IReadFile* in = io::createMemoryReadFile(const_cast<u8*>(file->getData()),
                                                             static_cast<s32>(file->getSize()), "bench.xml", false);
                start = seconds();
                t.done = row.load(in) && t.done;
                t.load = std::min(t.load, seconds() - start);
                in->drop();
            }
            file->drop();
            takeOut();
            timings[i] = t;
        }
        for (u32 i = 0; i < count; ++i) {
            const Timing& t = timings[i];
            const u32 size = row.sizes[i];
            std::printf("%-34s %9u %8u %9.1f %8.1f %9.1f %8.1f%s\n", row.what, size, t.bytes / 1024,
                        t.save * 1000.0, t.save * 1e9 / size, t.load * 1000.0, t.load * 1e9 / size,
                        t.done ? "" : "  (not saved or not loaded)");
        }
        const auto ratio = [&](f64 Timing::*what) {
            return (timings[count - 1].*what / row.sizes[count - 1]) / (timings[0].*what / row.sizes[0]);
        };
        std::printf("%-34s per %s at %u over %u: save %.2fx, load %.2fx (linear: about 1)\n", row.what,
                    row.unit, row.sizes[count - 1], row.sizes[0], ratio(&Timing::save), ratio(&Timing::load));
    }

    scene->drop();
    gui->drop();
    driver->drop();
    files->drop();
    return 0;
}
