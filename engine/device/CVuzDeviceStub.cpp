/*
 * Builds the services a device needs and offers each event to a chain of receivers until one
 * absorbs it. The constructor sets up the timer, the logger and the file system; createGUIAndScene
 * runs later, once VideoDriver and CursorControl are filled in, because it hands those pointers to
 * the factory. The destructor drops the references held here.
 */
#include "device/CVuzDeviceStub.h"

#include "core/CTimer.h"
#include "core/IEventReceiver.h"
#include "core/os.h"
#include "core/vuzString.h"
#include "device/CLogger.h"
#include "device/CVuzFactory.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace vuz {

namespace {
template <class T>
void dropIfSet(T* object)
{
    if (object)
        object->drop();
}
} // namespace

CVuzDeviceStub::CVuzDeviceStub(const SVuzCreationParameters& parameters)
    : VideoDriver(nullptr), GUIEnvironment(nullptr), SceneManager(nullptr), Timer(nullptr), CursorControl(nullptr),
      UserReceiver(parameters.eventReceiver), Logger(nullptr), Operator(nullptr), FileSystem(nullptr),
      InputReceivingSceneManager(nullptr), CreationParams(parameters)
{
    // From here on the copy holds the engine's own version, so the check below has to read
    // parameters.sdkVersion: the copy would match every time.
    CreationParams.sdkVersion = VUZ_SDK_VERSION;

    Timer = new CTimer();
    os::Timer::initTimer();

    if (os::Printer::Logger) {
        Logger = os::Printer::Logger;
        // An installed logger is shared, so the device takes its own reference, given back in the
        // destructor.
        Logger->grab();
        if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
            logger->setReceiver(UserReceiver);
    }
    os::Printer::Logger = Logger;

    FileSystem = CVuzFactory::getInstance()->createFileSystem();

    os::Printer::log("Engine version", getVersion(), ELL_INFORMATION);
    checkVersion(parameters.sdkVersion);
}

CVuzDeviceStub::~CVuzDeviceStub()
{
    dropIfSet(FileSystem);
    dropIfSet(GUIEnvironment);
    dropIfSet(VideoDriver);
    dropIfSet(SceneManager);
    dropIfSet(InputReceivingSceneManager);
    dropIfSet(CursorControl);
    CursorControl = nullptr;
    dropIfSet(Timer);
    // The global pointer is cleared only when drop() returns true; a logger others still hold
    // stays installed.
    if (Logger && Logger->drop())
        os::Printer::Logger = nullptr;
}

void CVuzDeviceStub::createGUIAndScene()
{
    CVuzFactory* factory = CVuzFactory::getInstance();
    // Made first because the scene manager takes it as an argument.
    GUIEnvironment = factory->createGUIEnvironment(FileSystem, VideoDriver, Operator);
    SceneManager = factory->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
    // Lets the GUI learn the user receiver.
    setEventReceiver(UserReceiver);
}

bool CVuzDeviceStub::checkVersion(const c8* version)
{
    // A null version counts as a mismatch and never reaches strcmp.
    if (version && std::strcmp(getVersion(), version) == 0)
        return true;
    core::stringc warning("Warning: The library version of the engine (");
    warning += getVersion();
    warning += ") does not match the version the application was compiled with (";
    warning += version ? version : "";
    warning += "). This may cause problems.";
    os::Printer::log(warning.c_str(), ELL_WARNING);
    return false;
}

bool CVuzDeviceStub::postEventFromUser(const SEvent& event)
{
    bool absorbed = false;
    if (UserReceiver)
        absorbed = UserReceiver->OnEvent(event);
    if (!absorbed && GUIEnvironment)
        absorbed = GUIEnvironment->postEventFromUser(event);
    // One scene manager at most gets the event: the one set for input replaces the device's own.
    scene::ISceneManager* inputReceiver = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
    if (!absorbed && inputReceiver)
        absorbed = inputReceiver->postEventFromUser(event);
    return absorbed;
}

void CVuzDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
    if (CLogger* logger = dynamic_cast<CLogger*>(Logger))
        logger->setReceiver(receiver);
    if (GUIEnvironment)
        GUIEnvironment->setUserEventReceiver(receiver);
}

void CVuzDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
    // Grabbing before dropping keeps the object alive when the same scene manager is set again.
    // Null hands input back to SceneManager.
    if (sceneManager)
        sceneManager->grab();
    dropIfSet(InputReceivingSceneManager);
    InputReceivingSceneManager = sceneManager;
}

} // namespace vuz
