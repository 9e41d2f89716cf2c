// Any bytes as a GUI file loaded into a fresh environment: elements of every
// kind built by type name, each taking any attributes; whatever loads is
// drawn on a null driver and saved again.

#include "gui/CGUIEnvironment.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IReadFile.h"
#include "video/CNullDriver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static vuz::io::IFileSystem* const fileSystem = new vuz::io::CFileSystem();
    static vuz::video::IVideoDriver* const driver = new vuz::video::CNullDriver(nullptr, {320, 480});

    // An exact-size copy, so the sanitizer sees any read past the input.
    std::vector<uint8_t> bytes(data, data + size);
    vuz::io::IReadFile* file =
        vuz::io::createMemoryReadFile(bytes.data(), static_cast<vuz::s32>(size), "fuzz.xml", false);
    vuz::gui::CGUIEnvironment* env = new vuz::gui::CGUIEnvironment(fileSystem, driver, nullptr);
    vuz::gui::IGUIEnvironment* hub = env;
    hub->loadGUI(file);
    file->drop();

    hub->drawAll();
    vuz::io::CMemoryWriteFile* saved = new vuz::io::CMemoryWriteFile("saved.xml");
    hub->saveGUI(saved);
    saved->drop();
    env->drop();
    return 0;
}
