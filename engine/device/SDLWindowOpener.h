#pragma once

// Starts SDL and opens the device's window, and says why in one line when it
// cannot. With the x11 driver and DISPLAY set, the display is first connected
// to and held while SDL starts (see XDisplayConnection): a display that takes
// no connection is named for what it is, and SDL never meets it; one slow to
// answer is waited for, and said to be, in one line.

#include "core/vuzTypes.h"
#include "device/XDisplayConnection.h"

#include <functional>
#include <string>

namespace vuz {

class SDLWindowOpener
{
public:
    // The calls the start makes; tests stand in for SDL and the display.
    class ICalls
    {
    public:
        virtual ~ICalls() = default;
        // Connects to the display and holds the connection when accepted;
        // reason says why it was not. waiting is called once if the server
        // is slow to answer.
        virtual XDisplayConnection::Outcome holdDisplay(const std::string& display,
                                                        const std::function<void()>& waiting, std::string& reason) = 0;
        // A line on standard error.
        virtual void say(const std::string& line) = 0;
        virtual void releaseDisplay() = 0;
        // SDL_Init of every subsystem the device uses; below 0 on failure.
        virtual int init() = 0;
        virtual bool videoStarted() = 0;
        virtual bool setVideoMode(s32 width, s32 height) = 0;
        // SDL's reason for the last failure.
        virtual std::string error() = 0;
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
        // The program's name, before its own lines.
        std::string program;
    };

    // True once SDL runs with the window open. Otherwise SDL may still run
    // (the caller ends it), and failure holds the line for standard error.
    static bool open(ICalls& sdl, const Setup& setup, std::string& failure);
    // The line said while a slow display is waited for.
    static std::string waitingLine(const Setup& setup);

private:
    // The line when the display took no connection.
    static std::string displayRefused(XDisplayConnection::Outcome outcome, const std::string& reason,
                                      const Setup& setup);
    // The line when the x11 driver could not start with SDL's reason.
    static std::string x11Failed(const std::string& reason, const Setup& setup);
    static std::string line(const std::string& why, const Setup& setup);
};

} // namespace vuz
