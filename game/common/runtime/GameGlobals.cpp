/*
 * Holds the program-wide settings and flags together with the small functions that read and change
 * them. Some setters do more than store: the motion sensor value is clamped, a resource error
 * keeps the first message it is given, and the banner setting is passed on to PDL. Accelerometer
 * reads come from DesktopTouch unless a scripted tilt is in force, which then replaces that source
 * entirely.
 */
#include "common/runtime/GameGlobals.h"

#include "common/base/LoadFault.h"

#include "DesktopTouch.h"
#include "pdl.h"

namespace {
const unsigned DEFAULT_TICK_PER_FRAME = 33;
std::string s_resourceErrorMessage;
const unsigned LOADING_TICK_PER_FRAME = 70;
const float MOTION_SENSOR_LIMIT = 0.5f;
} // namespace

int LOGIC_SCREEN_WIDTH = 480;
int LOGIC_SCREEN_HEIGHT = 320;
int SCREEN_WIDTH = 1280;
int SCREEN_HEIGHT = 720;
// Worked out once at start-up from the values above, so it must stay below them and does not
// follow later changes: 480 * 720 / 320 gives 1080, the logical screen's 3:2 shape at the full
// screen height.
int CAMERA_WIDTH = LOGIC_SCREEN_WIDTH * SCREEN_HEIGHT / LOGIC_SCREEN_HEIGHT;
int CAMERA_HEIGHT = SCREEN_HEIGHT;

// Holds milliseconds per frame in spite of its name, so a larger value means fewer frames:
// StartLoading raises it from 33 to 70.
unsigned g_fps_limit = DEFAULT_TICK_PER_FRAME;
bool g_isInterrupted = false;
bool g_pausedByInterruption = false;
bool g_resourceError = false;
bool gSysLangNotSupport = false;
bool g_bMoveWormFreely = false;
float s_motionSensor = 0.0f;
bool g_reorientationEnabled = true;
bool g_BannerMessageEnabled = true;
SDL_Joystick* g_joystick = nullptr;
char appPath[1024] = "";
int gFrameElapsed = 0;
int gFrameTimeElapsed = 0;
int gRealTimeInterval = 0;
float gFps = 0.0f;
bool gSingleStepEnabled = false;
bool gStepForward = true;

void SetMotionSensor(float value)
{
    if (value < -MOTION_SENSOR_LIMIT)
        value = -MOTION_SENSOR_LIMIT;
    else if (value > MOTION_SENSOR_LIMIT)
        value = MOTION_SENSOR_LIMIT;
    s_motionSensor = value;
}

float GetMotionSensor() { return s_motionSensor; }
bool IsResourceError() { return g_resourceError; }
void SetResourceError() { g_resourceError = true; }

void SetResourceError(const std::string& message)
{
    g_resourceError = true;
    // The first message wins, since later errors are often consequences of the first. The flag is
    // set either way, and an earlier SetResourceError() without a message still leaves room for
    // this one.
    if (s_resourceErrorMessage.empty())
        s_resourceErrorMessage = message;
}

void SetResourceErrorOfLoad(unsigned faultMark, const char* file)
{
    SetResourceError(LoadFault::Of(faultMark, file));
}

const std::string& GetResourceErrorMessage() { return s_resourceErrorMessage; }

void ClearResourceError()
{
    g_resourceError = false;
    s_resourceErrorMessage.clear();
}
int GetLogicScreenWidth() { return LOGIC_SCREEN_WIDTH; }
int GetLogicScreenHeight() { return LOGIC_SCREEN_HEIGHT; }
void StartLoading() { g_fps_limit = LOADING_TICK_PER_FRAME; }
void EndLoading() { g_fps_limit = DEFAULT_TICK_PER_FRAME; }
void ResetTickPerFrame() { g_fps_limit = DEFAULT_TICK_PER_FRAME; }
void SetTickPerFrame(int ms) { g_fps_limit = static_cast<unsigned>(ms); }
int GetDefaultTickPerFrame() { return DEFAULT_TICK_PER_FRAME; }
void SetReorientationEnabled(bool enabled) { g_reorientationEnabled = enabled; }
bool IsReorientationEnabled() { return g_reorientationEnabled; }

void SetBannerMessageEnabled(bool enabled)
{
    g_BannerMessageEnabled = enabled;
    PDL_BannerMessagesEnable(enabled);
}

bool IsBannerMessageEnabled() { return g_BannerMessageEnabled; }
// A desktop's accelerometer is its keys and controller while the game reads it.
void EnableAccelerometer(bool enable) { platform::DesktopTouch::Get().SetTilting(enable); }
void SetIdleTimer(bool) {}
bool isInIGP() { return false; }

void GetDeviceLanguage(char* buffer)
{
    // The buffer must hold 16 bytes, the size passed on here, although at most two letters are
    // left in it.
    if (PDL_GetLanguage(buffer, 16) == PDL_NOERROR)
        buffer[2] = 0; // "de_DE" keeps "de"; shorter texts are already terminated
    else
        buffer[0] = 0;
}

namespace {
bool s_tiltOverridden = false;
float s_tilt[3] = {0.0f, 0.0f, 0.0f};

float ClampAxis(float value) { return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value); }
} // namespace

// The override works whether or not EnableAccelerometer has been called, because
// GetAccelerometerParams looks at it before it asks DesktopTouch.
void SetAccelerometerOverride(float x, float y, float z)
{
    s_tilt[0] = ClampAxis(x);
    s_tilt[1] = ClampAxis(y);
    s_tilt[2] = ClampAxis(z);
    s_tiltOverridden = true;
}

// The old values stay in s_tilt but are not read again until the next override has replaced them.
void ClearAccelerometerOverride() { s_tiltOverridden = false; }

void GetAccelerometerParams(float* x, float* y, float* z)
{
    if (s_tiltOverridden) {
        *x = s_tilt[0];
        *y = s_tilt[1];
        *z = s_tilt[2];
        return;
    }
    // The controller SDL opens is a game controller here, not the phone's
    // sensor: its stick and the keys tilt the stand-in instead.
    platform::DesktopTouch::Get().GetTilt(*x, *y, *z);
}
