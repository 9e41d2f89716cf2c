#include "device/CVuzFactory.h"

#include "gui/CGUIEnvironment.h"
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"
#include "video/CTextureManager.h"

namespace vuz {

CVuzFactory* CVuzFactory::s_instance = nullptr;

namespace {

video::CTextureManager* createTextureManagerThroughFactory(video::CNullDriver* driver)
{
    return CVuzFactory::getInstance()->createTextureManager(driver);
}

// The video library lies below this one and cannot reach the factory itself:
// it asks through a hook, installed wherever the factory is linked in.
[[maybe_unused]] const bool s_textureManagerHookInstalled =
    (video::setTextureManagerCreator(&createTextureManagerThroughFactory), true);

} // namespace

CVuzFactory::CVuzFactory() { s_instance = this; }

CVuzFactory::~CVuzFactory()
{
    // A factory that goes away must not stay the active one.
    if (s_instance == this)
        s_instance = nullptr;
}

CVuzFactory* CVuzFactory::getInstance()
{
    if (s_instance)
        return s_instance;
    static CVuzFactory s_default;
    // The default factory may have been replaced and the replacement destroyed since.
    s_instance = &s_default;
    return s_instance;
}

io::IFileSystem* CVuzFactory::createFileSystem() { return new io::CFileSystem(); }

scene::ISceneManager* CVuzFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                                      gui::ICursorControl* cursorControl,
                                                      gui::IGUIEnvironment* guiEnvironment)
{
    return new scene::CSceneManager(driver, fs, cursorControl, nullptr, guiEnvironment);
}

gui::IGUIEnvironment* CVuzFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
                                                        IOSOperator* op)
{
    return new gui::CGUIEnvironment(fs, driver, op);
}

video::CTextureManager* CVuzFactory::createTextureManager(video::CNullDriver* driver)
{
    return new video::CTextureManager(driver);
}

} // namespace vuz
