#pragma once

// Program-wide screen constants, frame counters and the option settings the
// menus, the level and the option file share. Main thread only.

#include <SDL.h>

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
void SetResourceError();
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
void EnableAccelerometer(bool enable);
void SetIdleTimer(bool enable);
bool isInIGP();

// The platform's language cut to its two-letter code; empty on failure.
void GetDeviceLanguage(char* buffer);

// The accelerometer's three axes in -1..1; zeros without one.
void GetAccelerometerParams(float* x, float* y, float* z);
// A scripted tilt (runs and tests): the accelerometer reads these values,
// each kept within -1..1, until the override is cleared.
void SetAccelerometerOverride(float x, float y, float z);
void ClearAccelerometerOverride();
