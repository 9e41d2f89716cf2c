// Times saving, and loading back, a GUI and a scene on the null driver, in
// memory, with the allocator as every program of the engine has it (no
// options set: what a user gets). Two kinds of size are measured:
// - characters of one text, 10,000 to 10,000,000: an edit box through
//   saveGUI, a text node and a mesh node naming a mesh file that cannot be
//   had (its name that long) through saveScene;
// - elements: 1,000 to 10,000 static texts, each with a caption of its own,
//   through saveGUI, and as many empty scene nodes through saveScene;
// - items of one element, 1,000 to 100,000: a list box's items, a context
//   menu's and a table's rows of two cells, through saveGUI, each loaded
//   from the file written again in UTF-8 (100,000 items saved wide pass the
//   64 MiB a reader takes, so these saves are timed with the limit lifted;
//   their UTF-8 form is within it);
// - attributes of one element, 10,000 to 1,000,000, beside a string array of
//   the largest count whose values are all missing, loaded from a file made
//   by hand (nothing saves one) with loadGUI.
// A save is timed into a file that keeps nothing (the engine's own work:
// what it serialises, escapes and encodes; a save by name streams to the
// disk through a buffer of 64 KB), a load from the file in memory. Both
// should grow with the data: each row's last lines give the time per
// character (element, item, attribute) at each size over that at the
// smallest, about 1 when they do. Run by hand; an argument runs only the
// rows whose name holds it ("static texts"), a second one stops the sizes
// at that number (a quadratic build takes minutes past 10,000 items).

#include "engine/io/CountingWriteFile.h"

#include "gui/CGUIEnvironment.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUITable.h"
#include "gui/IGUIWindow.h"
#include "gui/NumberedName.h"
#include "io/CAttributes.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/FileSizeLimit.h"
#include "io/IReadFile.h"
#include "io/TextFormats.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneManager.h"
#include "video/CNullDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace vuz;

const std::vector<u32> LENGTHS = {10000, 100000, 1000000, 10000000};
// 10,000 static texts make some 47 MB, within the 64 MiB an XML file holds.
const std::vector<u32> ELEMENTS = {1000, 5000, 10000};
const std::vector<u32> ITEMS = {1000, 10000, 100000};
const std::vector<u32> ATTRIBUTES = {10000, 100000, 1000000};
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

// The sizes up to largest; all of them when it is 0.
std::vector<u32> upTo(const std::vector<u32>& sizes, unsigned long largest)
{
    std::vector<u32> kept;
    for (const u32 size : sizes)
        if (!largest || size <= largest)
            kept.push_back(size);
    return kept;
}

// The characters of a UTF-32 little-endian file, its mark dropped, in UTF-8.
std::string utf8Of(const io::CMemoryWriteFile* file)
{
    const u8* data = file->getData();
    const u32 units = file->getSize() / 4;
    core::array<u8> bytes;
    bytes.reallocate(units + units / 8);
    for (u32 i = 0; i < units; ++i) {
        const u8* p = data + 4 * i;
        const u32 c = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24);
        if (i == 0 && c == 0xFEFF)
            continue;
        io::appendUtf8(bytes, c);
    }
    return std::string(reinterpret_cast<const char*>(bytes.const_pointer()), bytes.size());
}

// A GUI file of one static text whose attributes hold a string array of the
// largest count, all its values missing, among that many other attributes.
std::string stringArrayFile(u32 attributes)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<vuz_gui>\n<element type=\"staticText\">\n<attributes>\n"
                      "<stringwarray name=\"Strings\" count=\""
                      + std::to_string(io::CAttributes::MAX_STRING_ARRAY_COUNT) + "\"";
    for (u32 i = 0; i < attributes; ++i)
        xml += " other" + std::to_string(i) + "=\"x\"";
    xml += " />\n</attributes>\n</element>\n</vuz_gui>\n";
    return xml;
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
    // Loads the saved file written again in UTF-8, as a file made by hand:
    // the engine's UTF-32 file of 100,000 items is past what the XML reader
    // takes (64 MiB).
    bool utf8;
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
    const unsigned long largest = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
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
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI, false},
        {"scene: text node, saveScene", "chars", LENGTHS,
         [&](u32 length) -> std::function<void()> {
             scene::ISceneNode* node = scene->addTextSceneNode(gui->getBuiltInFont(), longText(length).c_str());
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene, false},
        {"scene: mesh file name, saveScene", "chars", LENGTHS,
         [&](u32 length) -> std::function<void()> {
             // As a scene file makes a mesh node whose mesh cannot be had.
             scene::ISceneNode* node = scene->addSceneNode("mesh");
             node->getKeptNames().keep("Mesh", longName(length));
             return [node] { node->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene, false},
        {"GUI: static texts, saveGUI", "elements", ELEMENTS,
         [&](u32 count) -> std::function<void()> {
             gui::IGUIElement* window = gui->addWindow(core::rect<s32>(0, 0, 300, 400));
             for (u32 i = 0; i < count; ++i) {
                 const std::wstring caption = L"Label " + std::to_wstring(i);
                 gui->addStaticText(caption.c_str(), core::rect<s32>(10, 30, 200, 50), false, true, window);
             }
             return [window] { window->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI, false},
        {"scene: empty nodes, saveScene", "elements", ELEMENTS,
         [&](u32 count) -> std::function<void()> {
             scene::ISceneNode* group = scene->addEmptySceneNode();
             for (u32 i = 0; i < count; ++i)
                 scene->addEmptySceneNode(group);
             return [group] { group->remove(); };
         },
         [&](io::IWriteFile* file) { return scene->saveScene(file); }, loadScene, false},
        {"GUI: list box items, saveGUI", "items", ITEMS,
         [&](u32 count) -> std::function<void()> {
             gui::IGUIListBox* box = gui->addListBox(core::rect<s32>(0, 0, 200, 300));
             for (u32 i = 0; i < count; ++i)
                 box->addItem((L"Item " + std::to_wstring(i)).c_str());
             return [box] { box->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI, true},
        {"GUI: context menu items, saveGUI", "items", ITEMS,
         [&](u32 count) -> std::function<void()> {
             // Made from its attributes: adding items one at a time lays the
             // menu out again for each.
             gui::IGUIContextMenu* menu = gui->addContextMenu(core::rect<s32>(0, 0, 100, 100));
             io::IAttributes* items = files->createEmptyAttributes(nullptr);
             menu->serializeAttributes(items, nullptr);
             items->setAttribute("ItemCount", static_cast<s32>(count));
             for (u32 i = 0; i < count; ++i) {
                 items->addBool(gui::numberedName("IsSeparator", i).c_str(), false, false);
                 items->addString(gui::numberedName("Text", i).c_str(), (L"Item " + std::to_wstring(i)).c_str(),
                                  false);
                 items->addInt(gui::numberedName("CommandID", i).c_str(), static_cast<s32>(i), false);
                 items->addBool(gui::numberedName("Enabled", i).c_str(), true, false);
                 items->addBool(gui::numberedName("Checked", i).c_str(), false, false);
             }
             menu->deserializeAttributes(items, nullptr);
             items->drop();
             return [menu] { menu->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI, true},
        {"GUI: table rows, saveGUI", "rows", ITEMS,
         [&](u32 count) -> std::function<void()> {
             gui::IGUITable* table = gui->addTable(core::rect<s32>(0, 0, 300, 400));
             table->addColumn(L"Name");
             table->addColumn(L"Size");
             for (u32 i = 0; i < count; ++i) {
                 table->addRow(i);
                 table->setCellText(i, 0, (L"Row " + std::to_wstring(i)).c_str());
                 table->setCellText(i, 1, std::to_wstring(i * 7).c_str());
             }
             return [table] { table->remove(); };
         },
         [&](io::IWriteFile* file) { return gui->saveGUI(file); }, loadGUI, true},
    };

    for (const Row& row : rows) {
        if (std::string(row.what).find(only) == std::string::npos)
            continue;
        const std::vector<u32> sizes = upTo(row.sizes, largest);
        std::printf("%-34s %9s %8s %9s %8s %9s %8s\n", "", row.unit, "file KB", "save ms", "ns/unit", "load ms",
                    "ns/unit");
        const u32 count = static_cast<u32>(sizes.size());
        std::vector<Timing> timings(count);
        for (u32 i = 0; i < count; ++i) {
            const u32 size = sizes[i];
            const std::function<void()> takeOut = row.build(size);
            const auto save = [&row](io::IWriteFile* into) {
                if (row.utf8)
                    io::setXMLFileLimit(std::numeric_limits<s64>::max());
                const bool saved = row.save(into);
                io::setXMLFileLimit(-1);
                return saved;
            };
            // The best of three: the machine's other work only adds.
            Timing t;
            io::CMemoryWriteFile* file = new io::CMemoryWriteFile("bench.xml");
            t.done = save(file);
            const std::string saved = row.utf8 ? utf8Of(file)
                                               : std::string(reinterpret_cast<const char*>(file->getData()),
                                                             file->getSize());
            file->drop();
            for (u32 run = 0; run < RUNS; ++run) {
                test::CountingWriteFile* counted = new test::CountingWriteFile();
                f64 start = seconds();
                t.done = save(counted) && t.done;
                t.save = std::min(t.save, seconds() - start);
                t.bytes = static_cast<u32>(counted->Bytes);
                counted->drop();
                io::IReadFile* in = io::createMemoryReadFile(const_cast<char*>(saved.data()),
                                                             static_cast<s32>(saved.size()), "bench.xml", false);
                start = seconds();
                t.done = row.load(in) && t.done;
                t.load = std::min(t.load, seconds() - start);
                in->drop();
            }
            takeOut();
            timings[i] = t;
        }
        for (u32 i = 0; i < count; ++i) {
            const Timing& t = timings[i];
            const u32 size = sizes[i];
            std::printf("%-34s %9u %8u %9.1f %8.1f %9.1f %8.1f%s\n", row.what, size, t.bytes / 1024,
                        t.save * 1000.0, t.save * 1e9 / size, t.load * 1000.0, t.load * 1e9 / size,
                        t.done ? "" : "  (not saved or not loaded)");
        }
        for (u32 i = 1; i < count; ++i) {
            const auto ratio = [&](f64 Timing::*what) {
                return (timings[i].*what / sizes[i]) / (timings[i - 1].*what / sizes[i - 1]);
            };
            std::printf("%-34s per %s at %u over %u: save %.2fx, load %.2fx (linear: about 1)\n", row.what,
                        row.unit, sizes[i], sizes[i - 1], ratio(&Timing::save), ratio(&Timing::load));
        }
    }

    // Nothing saves a string array: its file is made here, once a size.
    const char* const arrayRow = "GUI file: string array, loadGUI";
    if (std::string(arrayRow).find(only) != std::string::npos) {
        const std::vector<u32> sizes = upTo(ATTRIBUTES, largest);
        std::vector<f64> loads;
        std::printf("%-34s %9s %8s %9s %8s\n", "", "attribs", "file KB", "load ms", "ns/unit");
        for (const u32 size : sizes) {
            const std::string xml = stringArrayFile(size);
            f64 best = 1e30;
            bool done = true;
            for (u32 run = 0; run < RUNS; ++run) {
                io::IReadFile* in = io::createMemoryReadFile(const_cast<char*>(xml.data()),
                                                             static_cast<s32>(xml.size()), "bench.xml", false);
                const f64 start = seconds();
                done = loadGUI(in) && done;
                best = std::min(best, seconds() - start);
                in->drop();
            }
            loads.push_back(best);
            std::printf("%-34s %9u %8u %9.1f %8.1f%s\n", arrayRow, size, static_cast<u32>(xml.size() / 1024),
                        best * 1000.0, best * 1e9 / size, done ? "" : "  (not loaded)");
        }
        for (u32 i = 1; i < sizes.size(); ++i)
            std::printf("%-34s per attribute at %u over %u: load %.2fx (linear: about 1)\n", arrayRow, sizes[i],
                        sizes[i - 1], (loads[i] / sizes[i]) / (loads[i - 1] / sizes[i - 1]));
    }

    scene->drop();
    gui->drop();
    driver->drop();
    files->drop();
    return 0;
}
