#include "scene/CSceneManager.h"

#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
template <class T>
T* grabbed(T* object)
{
    if (object)
        object->grab();
    return object;
}

template <class T>
void dropIfSet(T* object)
{
    if (object)
        object->drop();
}
} // namespace

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                             IMeshCache*, gui::IGUIEnvironment* guiEnvironment)
    : Driver(grabbed(driver)), FileSystem(grabbed(fs)), CursorControl(grabbed(cursorControl)),
      GUIEnvironment(grabbed(guiEnvironment))
{
}

CSceneManager::~CSceneManager()
{
    dropIfSet(GUIEnvironment);
    dropIfSet(CursorControl);
    dropIfSet(FileSystem);
    dropIfSet(Driver);
}

// The manager keeps no nodes of its own.
void CSceneManager::clear() {}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32) { return nullptr; }

ICameraSceneNode* CSceneManager::getActiveCamera() { return nullptr; }

bool CSceneManager::postEventFromUser(const SEvent&) { return false; }

} // namespace scene
} // namespace vuz
