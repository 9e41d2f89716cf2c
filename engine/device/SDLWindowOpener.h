#pragma once

// Starts SDL and opens the device's window, and says why in one line when it
// cannot. An X server under load sometimes closes SDL's connection as it is
// made, though the display works: with the x11 driver and DISPLAY set, the
// whole start is tried once more before giving up.

#include "core/vuzTypes.h"

#include <string>

namespace vuz {

class SDLWindowOpener
{
public:
    // The SDL calls the start makes; tests stand in for SDL with their own.
    class ICalls
    {
    public:
        virtual ~ICalls() = default;
        // SDL_Init of every subsystem the device uses; below 0 on failure.
        virtual int init() = 0;
        virtual bool videoStarted() = 0;
        virtual bool setVideoMode(s32 width, s32 height) = 0;
        virtual void quit() = 0;
        // SDL's reason for the last failure.
        virtual std::string error() = 0;
        virtual void pause(u32 ms) = 0;
    };

    struct Setup
    {
        s32 width = 0;
        s32 height = 0;
        // The x11 driver is used: SDL_VIDEODRIVER names it or names none.
        bool x11 = false;
        // SDL_VIDEODRIVER names a driver.
        bool driverNamed = false;
        // DISPLAY's value; null when unset.
        const char* display = nullptr;
    };

    // How long a refused start waits before it tries again.
    static constexpr u32 RETRY_PAUSE_MS = 250;

    // True once SDL runs with the window open. Otherwise SDL may still run
    // (the caller ends it), and failure holds the line for standard error.
    static bool open(ICalls& sdl, const Setup& setup, std::string& failure);

    // The line when the x11 driver could not start: SDL's reason, whether
    // DISPLAY is set, and how many times it was tried.
    static std::string x11Refused(const std::string& reason, const Setup& setup, int attempts);

private:
    static bool retries(const Setup& setup);
};

} // namespace vuz
