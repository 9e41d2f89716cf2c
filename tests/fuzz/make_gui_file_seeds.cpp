// Writes the seed input of gui_file_fuzzer: a GUI file the environment saves
// with one element of every kind the default factory makes, in a window:
//   make_gui_file_seeds fuzz-build/corpus/gui_file_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "gui/CGUIEnvironment.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUIWindow.h"
#include "io/CFileSystem.h"
#include "video/CNullDriver.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    vuz::io::IFileSystem* fileSystem = new vuz::io::CFileSystem();
    vuz::video::IVideoDriver* driver = new vuz::video::CNullDriver(nullptr, {320, 480});
    vuz::gui::CGUIEnvironment* env = new vuz::gui::CGUIEnvironment(fileSystem, driver, nullptr);
    vuz::gui::IGUIEnvironment* hub = env;

    vuz::gui::IGUIElement* window = hub->addWindow(vuz::core::rect<vuz::s32>(0, 0, 300, 400), false, L"All");
    for (vuz::s32 i = 0; i < vuz::gui::EGUI_ELEMENT_COUNT; ++i)
        hub->addGUIElement(vuz::gui::GUIElementTypeNames[i], window);
    vuz::gui::IGUITabControl* tabs = hub->addTabControl(vuz::core::rect<vuz::s32>(0, 0, 200, 100), window);
    tabs->addTab(L"one");
    tabs->addTab(L"two");
    tabs->setActiveTab(1);

    const std::string path = std::string(argv[1]) + "/all_kinds.xml";
    const bool saved = hub->saveGUI(path.c_str());
    env->drop();
    driver->drop();
    fileSystem->drop();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
