#pragma once

// Program-wide screen constants, frame counters and the option settings the
// menus, the level and the option file share. Main thread only.

#include <SDL.h>

#include <string>

extern int LOGIC_SCREEN_WIDTH;
extern int LOGIC_SCREEN_HEIGHT;
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;
extern int CAMERA_WIDTH;
extern int CAMERA_HEIGHT;

extern unsigned g_fps_limit;
extern bool g_isInterrupted;
// The pause menu was pushed because the application lost the foreground:
// its resume restarts the level's music.
extern bool g_pausedByInterruption;
extern bool g_resourceError;
// Set at start-up when the device's language is none of the game's; English
// is used then.
extern bool gSysLangNotSupport;
extern float s_motionSensor;
extern bool g_reorientationEnabled;
extern bool g_BannerMessageEnabled;
extern SDL_Joystick* g_joystick;
extern char appPath[1024];
extern int gFrameElapsed;
extern int gFrameTimeElapsed;
extern int gRealTimeInterval;
extern float gFps;
// A debug option: the camera moves freely and the level keeps the living
// heroes at its position.
extern bool g_bMoveWormFreely;

// Development single-stepping: while enabled, the application updates only
// in a frame whose step flag is set, and clears it.
extern bool gSingleStepEnabled;
extern bool gStepForward;

void SetMotionSensor(float value);
float GetMotionSensor();
bool IsResourceError();
// The resource error: nothing clears it. Its message, "file: what is wrong",
// is the first one given; the form without one leaves the message to a later
// call, and the program's exit to a generic line when none comes.
void SetResourceError();
void SetResourceError(const std::string& message);
// The resource error of a load that began at the LoadFault mark: the first
// fault recorded since then names the file, or else `file` is named as one
// that could not be loaded.
void SetResourceErrorOfLoad(unsigned faultMark, const char* file);
// Empty while no message was given.
const std::string& GetResourceErrorMessage();
// The status the program ends with on a resource error, after its one line
// "game: MESSAGE" on standard error.
constexpr int RESOURCE_ERROR_STATUS = 3;
// The flag and its message back as at start (tests; the game never clears it).
void ClearResourceError();
int GetLogicScreenWidth();
int GetLogicScreenHeight();
void StartLoading();
void EndLoading();
void ResetTickPerFrame();
void SetTickPerFrame(int ms);
int GetDefaultTickPerFrame();
void SetReorientationEnabled(bool enabled);
bool IsReorientationEnabled();
void SetBannerMessageEnabled(bool enabled);
bool IsBannerMessageEnabled();
// On while the game steers by tilting (the space race's pad modes).
void EnableAccelerometer(bool enable);
void SetIdleTimer(bool enable);
bool isInIGP();

// The platform's language cut to its two-letter code; empty on failure.
void GetDeviceLanguage(char* buffer);

// The accelerometer's three axes in -1..1: a desktop's keys and controller
// tilt it while it is enabled.
void GetAccelerometerParams(float* x, float* y, float* z);
// A scripted tilt (runs and tests): the accelerometer reads these values,
// each kept within -1..1, until the override is cleared.
void SetAccelerometerOverride(float x, float y, float z);
void ClearAccelerometerOverride();
