#include "app/GameMain.h"

#include "app/CApplication.h"
#include "app/ExampleEventReceiver.h"
#include "app/GameOptions.h"
#include "app/ReleaseAllSingleton.h"
#include "app/LevelRunTrace.h"
#include "app/ScriptPlayer.h"
#include "app/StartInState.h"
#include "client/CLumoraobject.h"
#include "common/base/OneLine.h"
#include "common/base/SafeDelete.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/QuitSignals.h"
#include "common/runtime/Root.h"
#include "common/runtime/ScriptBudget.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/SDLAudioPlayer.h"
#include "common/text/LangMgr.h"
#include "core/os.h"
#include "core/SColor.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "lua/LuaTinker.h"
#include "scene/ISceneManager.h"
#include "states/GSLumora.h"
#include "states/Game.h"
#include "video/CProcessBufferHeap.h"
#include "video/IVideoDriver.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

const unsigned PROCESS_BUFFER_HEAP_SIZE = 0x20000;

// Exit statuses besides 0, the -1 of a missing device and the resource
// error's RESOURCE_ERROR_STATUS.
const int EXIT_RUN_FAILED = 1;
const int EXIT_BAD_REQUEST = 2;

// Without a message the file stays unnamed; the loader that failed did not say.
const char* const UNNAMED_RESOURCE_ERROR = "a file of the game's data could not be loaded";
const char* const START_UP_FAILED = "start-up failed";

bool s_startUpResult = false;
unsigned s_lastFrameTime = 0;
IFrameObserver* s_frameObserver = nullptr;
bool s_fixedFrameStep = false;
bool s_fullSpeed = false;

// The program's folder with its trailing separator, or empty.
void ReadAppPath()
{
    char link[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", link, sizeof link - 1);
    appPath[0] = 0;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof appPath)
        return;
    link[length] = 0;
    for (ssize_t i = length - 1; i >= 0; --i) {
        if (link[i] == '/' || link[i] == '\\') {
            link[i + 1] = 0;
            break;
        }
        if (i == 0)
            link[0] = 0;
    }
    std::snprintf(appPath, sizeof appPath, "%s", link);
}

vuz::SVuzCreationParameters GameCreationParameters(bool maintainer)
{
    vuz::SVuzCreationParameters p;
    p.driverType = vuz::video::EDT_OPENGLES1;
    // Portrait window; the picture is turned onto it.
    p.windowSize = vuz::core::dimension2d<vuz::s32>(LOGIC_SCREEN_HEIGHT, LOGIC_SCREEN_WIDTH);
    p.bits = 32;
    p.zBufferBits = 16;
    p.fullscreen = false;
    p.stencilBuffer = false;
    p.vsync = true;
    p.antiAlias = true;
    p.reservedA = 2;
    p.reservedFlags[0] = p.reservedFlags[1] = p.reservedFlags[2] = false;
    p.eventReceiver = nullptr;
    p.reservedB = 0;
    p.reservedC = -1;
    p.reservedD = -1;
    p.sdkVersion = "3.1.0";
    p.desktopInput = maintainer;
    return p;
}

CApplication* Application() { return Root::GetSingleton()->m_application; }

// The finger on the touch screen.
const unsigned char FINGER_BUTTON = 0;

// The touch of this frame's snapshot, if any. The landscape cursor is turned
// back into the portrait window's coordinates; a press and a release in the
// same frame end the touch.
void ForwardTouch(CLumoraobject* bridge)
{
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return;
    const float x = static_cast<float>(LOGIC_SCREEN_HEIGHT - mouse->m_cursorY);
    const float y = static_cast<float>(mouse->m_cursorX);
    if (mouse->WasButtonReleased(FINGER_BUTTON))
        bridge->touchesEnded(x, y);
    else if (mouse->WasButtonPressed(FINGER_BUTTON))
        bridge->touchesBegan(x, y);
    else if (mouse->IsButtonDown(FINGER_BUTTON))
        bridge->touchesMove(x, y);
}

// The online client takes the whole frame; the game is neither updated nor drawn.
void RunOnlineClientFrame(CLumoraobject* bridge, vuz::video::IVideoDriver* driver, unsigned step)
{
    if (bridge->isTerminal()) {
        bridge->stopRun();
        bridge->removeLumora();
        // The client drew with GL behind the driver's back.
        driver->restoreRenderStates();
        return;
    }
    InputManager::GetSingleton()->Update();
    ForwardTouch(bridge);
    bridge->update();
    if (s_frameObserver)
        s_frameObserver->OnlineFrameDrawn(step);
    driver->swapBuffers(1);
}

// An obtained achievement reaches the online client as a trophy.
void NotifyOnlineTrophy(int id)
{
    if (g_pLumoraObj)
        g_pLumoraObj->NotifyTrophy(id);
}

// The online screen starts the client by raising the bridge's run flag; the
// frame loop lowers it once the client has ended.
bool StartOnlineClient()
{
    if (!g_pLumoraObj)
        return false;
    g_pLumoraObj->startRun();
    return true;
}

// The client speaks the game's language.
int GameLanguage() { return LangMgr::GetLangId(); }

bool HasOnlineClientEnded() { return !g_pLumoraObj || !g_pLumoraObj->m_isRun; }

// One line on standard error and in the engine's log: a player or a launcher
// sees why the game ended. What a script said or a file was called by one
// stays within the line.
void ReportFailure(const std::string& what)
{
    const std::string line = "game: " + OneLine(what);
    std::fprintf(stderr, "%s\n", line.c_str());
    vuz::os::Printer::log(line.c_str(), vuz::ELL_ERROR);
}

// The status of a run that ended on a resource error or a failed start-up,
// after its line; 0 for neither, and for a run that a signal ended, whatever
// the signal cut short.
int ReportResourceError()
{
    if (IsQuitSignalled())
        return 0;
    if (IsResourceError()) {
        const std::string& message = GetResourceErrorMessage();
        ReportFailure(message.empty() ? UNNAMED_RESOURCE_ERROR : message);
        return RESOURCE_ERROR_STATUS;
    }
    if (!s_startUpResult) {
        ReportFailure(START_UP_FAILED);
        return RESOURCE_ERROR_STATUS;
    }
    return 0;
}

} // namespace

bool ProgramStartUp(bool maintainer)
{
    ScriptBudget::StartUp();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ReadAppPath();

    vuz::VuzDevice* device = vuz::createDeviceEx(GameCreationParameters(maintainer));
    vuz::setProcessBufferHeapSize(PROCESS_BUFFER_HEAP_SIZE);
    if (!device)
        return false;

    Root* root = Root::GetSingleton();
    root->m_device = device;
    device->setWindowCaption(L"Tavelor Qel Ex");

    vuz::video::IVideoDriver* driver = device->getVideoDriver();
    driver->setOption(vuz::video::OPTION_BATCH_2D, false);
    driver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, false);
    root->m_driver = driver;
    driver->setOrthoOrientation(vuz::video::EOO_90);
    driver->setOrientation3D(vuz::video::EOO_90);

    root->m_application = new CApplication();
    root->RegisterSceneManager(device->getSceneManager());
    s_startUpResult = root->m_application->StartUp();
    if (maintainer)
        root->m_application->GetEventReceiver()->PassDeclinedToEditor(true);
    g_fps_limit = GetDefaultTickPerFrame();
    driver->setClearColor(vuz::video::SColor(255, 0, 0, 0));

    g_pLumoraObj = new CLumoraobject();
    Game::m_trophyNotifier = NotifyOnlineTrophy;
    GSLumora::m_startClient = StartOnlineClient;
    GSLumora::m_hasClientEnded = HasOnlineClientEnded;
    CLumoraobject::m_gameLanguage = GameLanguage;
    g_joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
    s_lastFrameTime = 0;
    return true;
}

EFramePass RunFramePass()
{
    Root* root = Root::GetSingleton();
    if (!s_startUpResult || IsQuitSignalled() || !root->m_device->run())
        return EFP_QUIT;

    const unsigned now = Application()->GetTimer()->GetRealTime();
    const unsigned interval = now - s_lastFrameTime;
    gRealTimeInterval = static_cast<int>(interval);
    if (interval < g_fps_limit && !(s_fullSpeed && s_fixedFrameStep)) {
        root->m_device->sleep(g_fps_limit - interval, false);
        return EFP_SLEPT;
    }

    ++gFrameElapsed;
    ScriptBudget::FrameBegins();
    EFramePass result = EFP_FRAME;
    vuz::video::IVideoDriver* driver = root->m_driver;

    // A sign-out the online client left behind goes on while the game runs.
    if (g_pLumoraObj && !g_pLumoraObj->hasClient())
        g_pLumoraObj->runInBackground();
    if (g_pLumoraObj && g_pLumoraObj->m_isRun) {
        // The client's frames do not pass the game's update, which ends the
        // run on a file of the game that could not be loaded.
        if (IsResourceError())
            return EFP_QUIT;
        if (!g_pLumoraObj->hasClient()) {
            g_pLumoraObj->createLumora(nullptr, nullptr, nullptr, 0, nullptr);
            // Without a client the run would retry on every pass at full
            // speed; it ends instead, and the game takes the next pass.
            if (!g_pLumoraObj->hasClient())
                g_pLumoraObj->stopRun();
            return EFP_ONLINE_CREATED;
        }
        RunOnlineClientFrame(g_pLumoraObj, driver, s_fixedFrameStep ? g_fps_limit : interval);
        result = EFP_ONLINE_FRAME;
    } else if (!g_isInterrupted) {
        const unsigned step = s_fixedFrameStep ? g_fps_limit : interval;
        Application()->Update(static_cast<int>(step));
        if (s_fullSpeed && SDLPlayer)
            SDLPlayer->advance(step);
        driver->beginScene();
        driver->clearBuffers(3);
        Application()->Render();
        if (s_frameObserver)
            s_frameObserver->DrawOverFrame();
        driver->endScene();
        if (s_frameObserver)
            s_frameObserver->FrameDrawn();
        driver->swapBuffers(3);
    }

    gFrameTimeElapsed += gRealTimeInterval;
    if (gFrameTimeElapsed > 1000) {
        gFps = static_cast<float>(gFrameElapsed * 1000.0 / gFrameTimeElapsed);
        gFrameElapsed = 0;
        gFrameTimeElapsed = 0;
    }
    s_lastFrameTime = now;
    return result;
}

void ProgramShutDown()
{
    Root* root = Root::GetSingleton();
    vuz::VuzDevice* device = root->m_device;
    CApplication* application = root->m_application;

    SaveGameOptions();
    application->ShutDown();
    ReleaseAllSingleton();
    SAFE_DELETE(application);
    if (vuz::scene::ISceneManager* sceneManager = device->getSceneManager())
        sceneManager->clear();
    device->drop();

    // SDL closes the joystick when it shuts down.
    g_joystick = nullptr;
    Game::m_trophyNotifier = nullptr;
    GSLumora::m_startClient = nullptr;
    GSLumora::m_hasClientEnded = nullptr;
    CLumoraobject::m_gameLanguage = nullptr;
    SAFE_DELETE(g_pLumoraObj);
}

void SetFrameObserver(IFrameObserver* observer) { s_frameObserver = observer; }

void SetFixedFrameStep(bool fixed) { s_fixedFrameStep = fixed; }

void SetFullSpeed(bool fullSpeed)
{
    s_fullSpeed = fullSpeed;
    // Sounds last as long in the game's time as in a paced run.
    if (SDLPlayer)
        SDLPlayer->setGameClocked(fullSpeed);
}

int GameMain(int argc, const char* const* argv)
{
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return EXIT_BAD_REQUEST;
    }
    if (options.help) {
        std::fputs(GameOptionsHelp(), stdout);
        return 0;
    }
    // Read before start-up, which changes the current folder.
    std::unique_ptr<ScriptPlayer> player;
    if (!options.scriptFile.empty()) {
        std::vector<RunScriptAction> actions;
        if (!LoadRunScript(options.scriptFile, actions, error)) {
            std::fprintf(stderr, "game: %s\n", error.c_str());
            return EXIT_BAD_REQUEST;
        }
        player.reset(new ScriptPlayer(options.scriptFile, std::move(actions)));
    }

    // From the start: a signal may come while the device opens or the
    // scripts run.
    InstallQuitSignalHandlers();
    lua_tinker::set_stop_request(IsQuitSignalled);
    if (!ProgramStartUp(options.editor))
        return -1;
    int status = 0;
    const bool startsElsewhere = !options.levelName.empty() || options.startState >= 0;
    if (!s_startUpResult) {
        // Nothing may run on a half-started program, whatever state was asked for.
        status = ReportResourceError();
    } else if (startsElsewhere && !StartInState(options.startState, options.levelName, error)) {
        std::fprintf(stderr, "game: cannot start in level '%s': %s\n", options.levelName.c_str(), error.c_str());
        status = EXIT_RUN_FAILED;
    } else {
        if (player)
            player->Start();
        SetFrameObserver(player.get());
        SetFixedFrameStep(player != nullptr);
        SetFullSpeed(options.fullSpeed);
        // A scripted run from the start screens traces them too.
        const bool fromStart = options.levelName.empty();
        LevelRunTrace trace(player != nullptr, fromStart);
        EFramePass pass;
        while ((pass = RunFramePass()) != EFP_QUIT) {
            if (pass == EFP_FRAME && (!fromStart || player))
                trace.FrameDrawn();
        }
        SetFrameObserver(nullptr);
        SetFixedFrameStep(false);
        SetFullSpeed(false);
        status = ReportResourceError();
    }
    // One line for one failure: a file the game could not load is the run's.
    if (player && player->HasFailed() && status != RESOURCE_ERROR_STATUS) {
        std::fprintf(stderr, "game: %s\n", player->GetError().c_str());
        status = EXIT_RUN_FAILED;
    }
    // The player's pad lets go of the game's input devices while they live.
    player.reset();
    ProgramShutDown();
    return status;
}
