#include "app/ExampleEventReceiver.h"

#include "app/CApplication.h"
#include "app/IGMEditor.h"
#include "app/SetInterrupt.h"
#include "common/base/GameAssert.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/orientation.h"
#include "pdl.h"
#include "video/IVideoDriver.h"

namespace {
const vuz::s32 ACTIVATION_ACTIVE = 1;
// Development keys: toggle single-stepping, take one step.
const vuz::s32 KEY_SINGLE_STEP = 0x31;
const vuz::s32 KEY_STEP_FORWARD = 0x32;
// The screen orientation the game runs in.
const int GAME_ORIENTATION = 3;

// The design space the logic screen is scaled into.
const int LOGIC_SCALE_WIDTH = 480;
const int DESIGN_WIDTH = 720;
const int DESIGN_OFFSET_X = 67;

// The game clock in milliseconds; 0 before the application exists.
double ApplicationTime()
{
    CApplication* application = Root::GetSingleton()->m_application;
    if (!application || !application->GetTimer())
        return 0.0;
    return static_cast<double>(application->GetTimer()->GetCurrentTime());
}

bool OnActivationEvent(const vuz::SEvent& event)
{
    if (event.activation != ACTIVATION_ACTIVE) {
        g_isInterrupted = true;
        SetInterrupt(true);
        return true;
    }
    if (g_isInterrupted) {
        g_isInterrupted = false;
        PDL_NotifyMusicPlaying(true);
        // The platform may have turned the screen while the game was away.
        PDL_SetOrientation(GAME_ORIENTATION);
        SetInterrupt(false);
    }
    return true;
}
} // namespace

ExampleEventReceiver::~ExampleEventReceiver() {}

bool ExampleEventReceiver::OnEvent(const vuz::SEvent& event)
{
    IGMEditor* editor = m_passToEditor ? GetIGMEditor() : nullptr;
    // A press on the editor's windows or a key typed into them is the
    // GUI's: the level under a window must not take it, nor the game a digit
    // typed into a row. The editor still hears its own keys.
    if (editor && editor->OwnsInput(event))
        return event.eventType == vuz::EET_KEY_INPUT_EVENT && editor->OnEvent(event);
    if (OnOwnEvent(event))
        return true;
    return editor && editor->OnEvent(event);
}

bool ExampleEventReceiver::OnOwnEvent(const vuz::SEvent& event)
{
    switch (event.eventType) {
    case vuz::EET_MOUSE_INPUT_EVENT:
        return OnMouseEvent(event);
    case vuz::EET_KEY_INPUT_EVENT:
        return OnKeyEvent(event);
    case vuz::EET_USER_EVENT:
        return OnActivationEvent(event);
    default:
        return false;
    }
}

bool ExampleEventReceiver::OnMouseEvent(const vuz::SEvent& event)
{
    // Kept: a press does not move these, so the first move after a press
    // reports the previous move's position.
    static vuz::s32 lastMovedX = 0;
    static vuz::s32 lastMovedY = 0;

    Root* root = Root::GetSingleton();
    Mouse* mouse = root->GetMouse();
    if (!mouse)
        return false;
    TouchPad* touchPad = root->GetTouchPad();

    const float x = static_cast<float>(event.mouseX);
    const float y = static_cast<float>(event.mouseY);
    const long id = event.pointerIndex;

    switch (event.mouseEvent) {
    case vuz::EMIE_LMOUSE_PRESSED_DOWN:
        mouse->m_cursorX = event.mouseX;
        mouse->m_cursorY = event.mouseY;
        mouse->PressButton(0);
        if (touchPad)
            touchPad->touchBegan(x, y, ApplicationTime(), 1, 0.0f, 0.0f, id);
        break;
    case vuz::EMIE_LMOUSE_LEFT_UP:
        mouse->m_cursorX = event.mouseX;
        mouse->m_cursorY = event.mouseY;
        mouse->ReleaseButton(0);
        if (touchPad)
            touchPad->touchEnded(x, y, ApplicationTime(), 1, 0.0f, 0.0f, id);
        break;
    case vuz::EMIE_MOUSE_MOVED:
        mouse->m_cursorX = event.mouseX;
        mouse->m_cursorY = event.mouseY;
        if (touchPad) {
            touchPad->touchMoved(x, y, ApplicationTime(), 1, static_cast<float>(lastMovedX),
                                 static_cast<float>(lastMovedY), id);
        }
        lastMovedX = event.mouseX;
        lastMovedY = event.mouseY;
        break;
    case vuz::EMIE_MMOUSE_PRESSED_DOWN:
        mouse->PressButton(1);
        break;
    case vuz::EMIE_MMOUSE_LEFT_UP:
        mouse->ReleaseButton(1);
        break;
    case vuz::EMIE_RMOUSE_PRESSED_DOWN:
        mouse->PressButton(2);
        break;
    case vuz::EMIE_RMOUSE_LEFT_UP:
        mouse->ReleaseButton(2);
        break;
    default:
        break;
    }
    // Never absorbed: the GUI and the scene see pointer events too.
    return false;
}

bool ExampleEventReceiver::OnKeyEvent(const vuz::SEvent& event)
{
    Keyboard* keyboard = Root::GetSingleton()->GetKeyBoard();
    if (!keyboard)
        return false;

    const unsigned char raw = static_cast<unsigned char>(event.keyCode & 0xFF);
    if (event.pressedDown) {
        keyboard->PressKey(raw);
        return false;
    }
    keyboard->ReleaseKey(raw);
    if (event.keyCode == KEY_SINGLE_STEP)
        gSingleStepEnabled = !gSingleStepEnabled;
    else if (event.keyCode == KEY_STEP_FORWARD)
        gStepForward = true;
    return false;
}

void ConvertCoord2LogicSpace(int& x, int& y)
{
    if (LOGIC_SCREEN_WIDTH != LOGIC_SCALE_WIDTH)
        return;
    x = x * DESIGN_WIDTH / LOGIC_SCALE_WIDTH + DESIGN_OFFSET_X;
    y = y * DESIGN_WIDTH / LOGIC_SCALE_WIDTH;
}

void ConvertLogicSpace2Screen(int& x, int& y)
{
    if (LOGIC_SCREEN_WIDTH != LOGIC_SCALE_WIDTH)
        return;
    x = (x * LOGIC_SCALE_WIDTH - DESIGN_OFFSET_X * LOGIC_SCALE_WIDTH) / DESIGN_WIDTH;
    y = y * LOGIC_SCALE_WIDTH / DESIGN_WIDTH;
}

void ConvertDeviceScreen2Game(int& x, int& y)
{
    vuz::video::IVideoDriver* pdriver = Root::GetSingleton()->m_driver;
    GAME_ASSERT(pdriver);
    const int w = pdriver->getScreenSize().Width;
    const int h = pdriver->getScreenSize().Height;
    // Only the four quarter turns exist.
    if (!vuz::core::orientPoint(pdriver->getOrientation3D(), w, h, x, y))
        GAME_ASSERT(0);
}
