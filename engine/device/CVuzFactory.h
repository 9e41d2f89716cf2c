#pragma once

#include "core/IOSOperator.h"

namespace vuz {

namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui

namespace io {
class IFileSystem;
} // namespace io

namespace scene {
class ISceneManager;
} // namespace scene

namespace video {
class CNullDriver;
class CTextureManager;
class IVideoDriver;
} // namespace video

// Makes the engine's main objects. A program or a test replaces it by
// constructing an object of a derived class: the newest factory is the active one.
class CVuzFactory
{
public:
    CVuzFactory();
    virtual ~CVuzFactory();

    // Each returns one reference (or, for the texture manager, the object) owned by the caller.
    virtual io::IFileSystem* createFileSystem();
    virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                                     gui::ICursorControl* cursorControl,
                                                     gui::IGUIEnvironment* guiEnvironment);
    virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
                                                       IOSOperator* op);
    virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);

    // The active factory; a default one when none was made.
    static CVuzFactory* getInstance();

    static CVuzFactory* s_instance;
};

} // namespace vuz
