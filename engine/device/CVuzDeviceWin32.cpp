#include "device/CVuzDeviceWin32.h"

#include "core/ITimer.h"
#include "core/orientation.h"
#include "core/os.h"
#include "core/vuzList.h"
#include "device/CEGLContext.h"
#include "device/SDLKeyCodes.h"
#include "device/SDLWindowOpener.h"
#include "device/XDisplayConnection.h"
#include "video/CNullDriver.h"
#include "video/COpenGLESDriver.h"

#include <DesktopTouch.h>
#include <pdl.h>

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vuz {

namespace {

// SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK
const Uint32 SDL_SUBSYSTEMS = 0x230;
const char* const WINDOW_CAPTION = "Tavelor Qel";
const int PHONE_ORIENTATION = 3;
// The controller SDL opens first is the one that plays.
const Uint8 GAME_CONTROLLER = 0;

// Desktop SDL also reports mouse focus as activation; only these mean the
// application went to or came back from the background.
const Uint8 APPLICATION_FOCUS = SDL_APPACTIVE | SDL_APPINPUTFOCUS;

core::list<SEnvMapper>& envMap()
{
    static core::list<SEnvMapper> s_envMap;
    return s_envMap;
}

const char* const DRIVER_VARIABLE = "SDL_VIDEODRIVER";
const char* const X11_DRIVER = "x11";

// SDL itself; SDL_Init is given the x11 driver when the user names none,
// and the variable is left as the user had it.
class SDLCalls : public SDLWindowOpener::ICalls
{
public:
    SDLCalls(bool nameX11, bool variableSet) : m_nameX11(nameX11), m_variableSet(variableSet) {}

    int init() override
    {
        if (m_nameX11)
            setenv(DRIVER_VARIABLE, X11_DRIVER, 1);
        const int started = SDL_Init(SDL_SUBSYSTEMS);
        if (m_nameX11 && m_variableSet)
            setenv(DRIVER_VARIABLE, "", 1);
        else if (m_nameX11)
            unsetenv(DRIVER_VARIABLE);
        return started;
    }
    bool videoStarted() override { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
    bool setVideoMode(s32 width, s32 height) override
    {
        return SDL_SetVideoMode(width, height, 0, SDL_SWSURFACE) != nullptr;
    }
    std::string error() override
    {
        const char* error = SDL_GetError();
        return error ? error : "";
    }
    XDisplayConnection::Outcome holdDisplay(const std::string& display, const std::function<void()>& waiting,
                                            std::string& reason) override
    {
        const XDisplayConnection::Outcome outcome = m_display.open(display, waiting);
        reason = m_display.reason();
        return outcome;
    }
    void releaseDisplay() override { m_display.close(); }
    void say(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }

private:
    bool m_nameX11;
    bool m_variableSet;
    XDisplayConnection m_display;
};

} // namespace

SEnvMapper* getEnvMapperFromHWnd(u32 hWnd)
{
    for (core::list<SEnvMapper>::Iterator it = envMap().begin(); it != envMap().end(); ++it)
        if (it->hWnd == hWnd)
            return &*it;
    return nullptr;
}

CVuzDeviceWin32* getDeviceFromHWnd(u32 hWnd)
{
    SEnvMapper* mapper = getEnvMapperFromHWnd(hWnd);
    return mapper ? mapper->device : nullptr;
}

CVuzDeviceWin32::CVuzDeviceWin32(const SVuzCreationParameters& parameters)
    : CVuzDeviceStub(parameters), Device(nullptr), Active(true), HWnd(0), Resized(false),
      Win32CursorControl(nullptr), GLContext(nullptr), WindowReady(false), Closed(false)
{
    const core::dimension2d<s32>& size = CreationParams.windowSize;

    // Left to itself, SDL falls back on a text terminal's or the console's
    // video driver when no X display answers (and ends the process on an
    // unknown terminal); the GL ES context draws into no window of theirs.
    // So an X window it is, unless SDL_VIDEODRIVER names a driver.
    const char* named = std::getenv(DRIVER_VARIABLE);
    const bool unnamed = !named || !*named;
    SDLWindowOpener::Setup setup;
    setup.width = size.Width;
    setup.height = size.Height;
    setup.driverNamed = !unnamed;
    setup.x11 = unnamed || std::strcmp(named, X11_DRIVER) == 0;
    setup.display = std::getenv("DISPLAY");
    setup.program = program_invocation_short_name;
    SDLCalls sdl(unnamed, named != nullptr);
    std::string failure;
    // The phone's SDL_GL_SetAttribute calls have no meaning on desktop SDL,
    // and the GL ES context is not SDL's: the window is a plain one.
    if (!SDLWindowOpener::open(sdl, setup, failure)) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return;
    }
    std::atexit(SDL_Quit);
    WindowReady = true;
    // The character typed comes with each key press only when asked for.
    if (CreationParams.desktopInput)
        SDL_EnableUNICODE(1);
    if (CreationParams.driverType == video::EDT_OPENGLES1)
        GLContext = CEGLContext::create(size);

    SDL_WM_SetCaption(WINDOW_CAPTION, nullptr);

    // The screen stays on while the game runs.
    PDL_NotifyMusicPlaying(true);
    PDL_SetOrientation(PHONE_ORIENTATION);
    PDL_ScreenTimeoutEnable(false);

    HWnd = WINDOW_HANDLE;
    Device = this;
    // A new window starts with no key held and nothing tilted.
    platform::DesktopTouch::Get().Reset();

    Win32CursorControl = new CCursorControl(size, HWnd);
    CursorControl = Win32CursorControl;

    createDriver();
    if (VideoDriver)
        createGUIAndScene();

    envMap().push_back(SEnvMapper{HWnd, this});
}

CVuzDeviceWin32::~CVuzDeviceWin32()
{
    PDL_ScreenTimeoutEnable(true);

    for (core::list<SEnvMapper>::Iterator it = envMap().begin(); it != envMap().end(); ++it) {
        if (it->hWnd == HWnd && it->device == this) {
            envMap().erase(it);
            break;
        }
    }

    // The GL driver holds the context too and lets it go after its own GL objects.
    if (GLContext)
        GLContext->drop();
}

void CVuzDeviceWin32::createDriver()
{
    const core::dimension2d<s32>& size = CreationParams.windowSize;
    switch (CreationParams.driverType) {
    case video::EDT_NULL:
        VideoDriver = video::createNullDriver(FileSystem, size);
        break;
    case video::EDT_OPENGLES1:
        if (GLContext)
            VideoDriver = video::createOpenGLES1Driver(size, HWnd, CreationParams.bits, CreationParams.stencilBuffer,
                                                       FileSystem, CreationParams.vsync, CreationParams.antiAlias,
                                                       GLContext);
        if (!VideoDriver)
            os::Printer::log("Could not create OpenGL driver.", ELL_ERROR);
        break;
    case video::EDT_DIRECT3D8:
        os::Printer::log("DIRECT3D8 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
        break;
    case video::EDT_DIRECT3D9:
        os::Printer::log("DIRECT3D9 Driver was not compiled into this dll. Try another one.", ELL_ERROR);
        break;
    default:
        os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
        break;
    }
}

bool CVuzDeviceWin32::run()
{
    // After closeDevice SDL is gone: nothing more will come, so the program
    // must be told to end.
    if (Closed)
        return false;

    bool quit = false;
    SEvent event{};
    SDL_Event sdlEvent;
    platform::DesktopTouch& touch = platform::DesktopTouch::Get();
    touch.BeginPump();
    postKeyFingers(event);
    bool keyboardBack = false;
    while (SDL_PollEvent(&sdlEvent)) {
        switch (sdlEvent.type) {
        case SDL_ACTIVEEVENT:
            // With the focus following the pointer (no window manager) a key
            // let go over another window is never seen going up, and no focus
            // is lost: the pointer's return is the moment to look.
            if (sdlEvent.active.gain && (sdlEvent.active.state & (APPLICATION_FOCUS | SDL_APPMOUSEFOCUS)))
                keyboardBack = true;
            if (!(sdlEvent.active.state & APPLICATION_FOCUS))
                break;
            // The keys held as the window loses the focus are never seen
            // going up: their fingers lift before the game hears of it.
            if (!sdlEvent.active.gain) {
                touch.ReleaseAll();
                postKeyFingers(event);
            }
            event.eventType = EET_USER_EVENT;
            event.activation = sdlEvent.active.gain ? 1 : 0;
            Active = event.activation == 1;
            Device->postEventFromUser(event);
            break;
        case SDL_MOUSEMOTION:
            postMouseEvent(event, sdlEvent.motion.which, sdlEvent.motion.x, sdlEvent.motion.y, EMIE_MOUSE_MOVED);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const s32 kind = mouseButtonKind(sdlEvent.button.button, sdlEvent.type == SDL_MOUSEBUTTONDOWN);
            if (kind >= 0)
                postMouseEvent(event, sdlEvent.button.which, sdlEvent.button.x, sdlEvent.button.y, kind);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The phone has no keys: they press the pad as fingers, and only
            // a maintainer's run gets the others as keys.
            const bool down = sdlEvent.type == SDL_KEYDOWN;
            const bool played = touch.OnKey(sdlEvent.key.keysym.sym, down);
            postKeyFingers(event);
            if (!played && CreationParams.desktopInput)
                postKeyEvent(event, sdlEvent.key.keysym, down);
            break;
        }
        case SDL_JOYAXISMOTION:
            if (sdlEvent.jaxis.which == GAME_CONTROLLER) {
                touch.OnJoystickAxis(sdlEvent.jaxis.axis, sdlEvent.jaxis.value);
                postKeyFingers(event);
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (sdlEvent.jbutton.which == GAME_CONTROLLER) {
                touch.OnJoystickButton(sdlEvent.jbutton.button, sdlEvent.type == SDL_JOYBUTTONDOWN);
                postKeyFingers(event);
            }
            break;
        case SDL_QUIT:
            quit = true;
            break;
        default:
            break;
        }
    }
    // SDL's key state is read from the server as the pointer or the focus
    // comes back, and follows every key event taken since: with the queue
    // empty it is the keyboard as it is.
    if (keyboardBack) {
        int keyCount = 0;
        const Uint8* keys = SDL_GetKeyState(&keyCount);
        touch.MatchKeyboard(keys, keyCount);
        postKeyFingers(event);
    }

    os::Timer::tick();
    return !quit;
}

s32 CVuzDeviceWin32::mouseButtonKind(u8 button, bool down) const
{
    // The phone's touches are all left presses, whatever SDL calls them.
    if (!CreationParams.desktopInput)
        return down ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
    switch (button) {
    case SDL_BUTTON_LEFT:
        return down ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
    case SDL_BUTTON_RIGHT:
        return down ? EMIE_RMOUSE_PRESSED_DOWN : EMIE_RMOUSE_LEFT_UP;
    case SDL_BUTTON_MIDDLE:
        return down ? EMIE_MMOUSE_PRESSED_DOWN : EMIE_MMOUSE_LEFT_UP;
    default:
        // The wheel's steps are no presses.
        return -1;
    }
}

void CVuzDeviceWin32::postKeyEvent(SEvent& event, const SDL_keysym& key, bool down)
{
    event.eventType = EET_KEY_INPUT_EVENT;
    event.keyCode = keyCodeFromSDL(key.sym);
    // SDL gives the character with the press only; a release types nothing.
    event.character = down ? static_cast<wchar_t>(key.unicode) : 0;
    event.pressedDown = down;
    event.shift = (key.mod & KMOD_SHIFT) != 0;
    event.control = (key.mod & KMOD_CTRL) != 0;
    Device->postEventFromUser(event);
}

void CVuzDeviceWin32::postKeyFingers(SEvent& event)
{
    std::vector<platform::KeyFinger> fingers;
    platform::DesktopTouch::Get().TakeFingers(fingers);
    for (const platform::KeyFinger& finger : fingers) {
        event.eventType = EET_MOUSE_INPUT_EVENT;
        event.mouseEvent = finger.kind == platform::KeyFinger::DOWN ? EMIE_LMOUSE_PRESSED_DOWN
                           : finger.kind == platform::KeyFinger::UP ? EMIE_LMOUSE_LEFT_UP
                                                                    : EMIE_MOUSE_MOVED;
        event.pointerIndex = finger.id;
        // Already in the game's landscape space: nothing to turn.
        event.mouseX = static_cast<s32>(std::lround(finger.x));
        event.mouseY = static_cast<s32>(std::lround(finger.y));
        Device->postEventFromUser(event);
    }
}

void CVuzDeviceWin32::postMouseEvent(SEvent& event, s32 which, s32 x, s32 y, s32 kind)
{
    event.eventType = EET_MOUSE_INPUT_EVENT;
    event.mouseEvent = kind;
    event.pointerIndex = which;
    // The window shows the picture turned by the driver's 2D orientation.
    core::orientPoint(VideoDriver ? VideoDriver->getOrthoOrientation() : video::EOO_0,
                      CreationParams.windowSize.Width, CreationParams.windowSize.Height, x, y);
    event.mouseX = x;
    event.mouseY = y;
    Device->postEventFromUser(event);
}

void CVuzDeviceWin32::yield() { SDL_Delay(1); }

void CVuzDeviceWin32::sleep(u32 timeMs, bool pauseTimer)
{
    const bool pause = pauseTimer && !Timer->isStopped();
    if (pause)
        Timer->stop();
    SDL_Delay(timeMs);
    if (pause)
        Timer->start();
}

void CVuzDeviceWin32::closeDevice()
{
    // The context lives on SDL's window system connection: give it back first.
    if (GLContext)
        GLContext->release();
    SDL_Quit();
    Closed = true;
}

// Cursor control ------------------------------------------------------------

CVuzDeviceWin32::CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize, u32 windowHandle)
    : WindowSize(windowSize), InvWindowSize(0.0f, 0.0f), IsVisible(true), WindowHandle(windowHandle),
      UseReferenceRect(false)
{
    if (WindowSize.Width != 0)
        InvWindowSize.Width = 1.0f / WindowSize.Width;
    if (WindowSize.Height != 0)
        InvWindowSize.Height = 1.0f / WindowSize.Height;
}

void CVuzDeviceWin32::CCursorControl::readMouseState()
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    CursorPos.X = x;
    CursorPos.Y = y;
}

void CVuzDeviceWin32::CCursorControl::setVisible(bool visible)
{
    IsVisible = visible;
    readMouseState();
    setPosition(CursorPos.X, CursorPos.Y);
}

void CVuzDeviceWin32::CCursorControl::setPosition(f32 x, f32 y)
{
    if (UseReferenceRect)
        setPosition(static_cast<s32>(ReferenceRect.getWidth() * x), static_cast<s32>(ReferenceRect.getHeight() * y));
    else
        setPosition(static_cast<s32>(WindowSize.Width * x), static_cast<s32>(WindowSize.Height * y));
}

// The system pointer stays where it is.
void CVuzDeviceWin32::CCursorControl::setPosition(s32 x, s32 y)
{
    CursorPos.X = x;
    CursorPos.Y = y;
}

const core::position2d<s32>& CVuzDeviceWin32::CCursorControl::getPosition()
{
    readMouseState();
    return CursorPos;
}

core::position2d<f32> CVuzDeviceWin32::CCursorControl::getRelativePosition()
{
    readMouseState();
    if (UseReferenceRect)
        return core::position2d<f32>(CursorPos.X / static_cast<f32>(ReferenceRect.getWidth()),
                                     CursorPos.Y / static_cast<f32>(ReferenceRect.getHeight()));
    return core::position2d<f32>(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
}

void CVuzDeviceWin32::CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
    if (!rect) {
        UseReferenceRect = false;
        return;
    }
    ReferenceRect = *rect;
    UseReferenceRect = true;
    // Zero or odd extents grow by one.
    const s32 height = ReferenceRect.getHeight();
    if (height == 0 || height % 2 != 0)
        ++ReferenceRect.LowerRightCorner.Y;
    const s32 width = ReferenceRect.getWidth();
    if (width == 0 || width % 2 != 0)
        ++ReferenceRect.LowerRightCorner.X;
}

// Creation --------------------------------------------------------------------

VuzDevice* createDeviceEx(const SVuzCreationParameters& parameters)
{
    CVuzDeviceWin32* device = new CVuzDeviceWin32(parameters);
    const bool noDriver = !device->getVideoDriver() && parameters.driverType != video::EDT_NULL;
    if (!device->isWindowReady() || noDriver) {
        device->closeDevice();
        device->run();
        device->drop();
        return nullptr;
    }
    return device;
}

VuzDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                        bool fullscreen, bool stencilBuffer, bool vsync, IEventReceiver* receiver)
{
    SVuzCreationParameters parameters;
    parameters.driverType = driverType;
    parameters.windowSize = windowSize;
    parameters.bits = static_cast<u8>(bits);
    parameters.fullscreen = fullscreen;
    parameters.stencilBuffer = stencilBuffer;
    parameters.vsync = vsync;
    parameters.eventReceiver = receiver;
    return createDeviceEx(parameters);
}

} // namespace vuz
