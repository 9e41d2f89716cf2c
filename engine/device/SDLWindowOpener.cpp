/*
 * Opens the window in a fixed order: hold the X display, start SDL, set the video mode, let go of
 * the display. open makes its outside calls through ICalls, while the other methods only turn
 * Setup and an outcome into text, so nothing is kept between calls. A display that takes no
 * connection ends the start before SDL is touched.
 */
#include "device/SDLWindowOpener.h"

namespace vuz {

namespace {

// Unset and empty count alike here; x11Failed tells them apart.
bool displaySet(const char* display) { return display && *display; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

bool SDLWindowOpener::open(ICalls& sdl, const Setup& setup, std::string& failure)
{
    // With another driver or no display name there is nothing to hold, and SDL is started
    // directly.
    if (setup.x11 && displaySet(setup.display)) {
        std::string reason;
        const XDisplayConnection::Outcome outcome =
            sdl.holdDisplay(setup.display, [&sdl, &setup] { sdl.say(waitingLine(setup)); }, reason);
        if (outcome != XDisplayConnection::ACCEPTED) {
            failure = displayRefused(outcome, reason, setup);
            return false;
        }
    }
    std::string reason;
    bool opened = false;
    bool otherSubsystem = false;
    if (sdl.init() < 0) {
        reason = sdl.error();
        // Video starts first: when it did, another subsystem failed.
        otherSubsystem = sdl.videoStarted();
    } else if (sdl.setVideoMode(setup.width, setup.height)) {
        opened = true;
    } else {
        reason = sdl.error();
    }
    // SDL's own connections keep the display from now on.
    sdl.releaseDisplay();
    if (opened)
        return true;
    // otherSubsystem stays false when setVideoMode fails, so with x11 that case gets the longer
    // line too.
    failure = setup.x11 && !otherSubsystem ? x11Failed(reason, setup) : "SDL error: " + reason;
    return false;
}

std::string SDLWindowOpener::waitingLine(const Setup& setup)
{
    return setup.program + ": waiting for the X server at " + (setup.display ? setup.display : "") + " ...";
}

std::string SDLWindowOpener::displayRefused(XDisplayConnection::Outcome outcome, const std::string& reason,
                                            const Setup& setup)
{
    // open gets here only with a non-empty DISPLAY; a null pointer could not be made into a
    // string.
    const std::string display = setup.display;
    std::string why = "DISPLAY is set to " + quoted(display);
    switch (outcome) {
    case XDisplayConnection::NOT_A_DISPLAY_NAME:
        why += ", which names no X display (host:number)";
        break;
    case XDisplayConnection::HOST_UNKNOWN: {
        // The outcome carries no host, so the name is parsed again to quote the host part alone:
        // for tcp/box:1.0 that is box.
        XDisplayConnection::Address address;
        XDisplayConnection::parse(display, address);
        why += ", but its host " + quoted(address.host) + " does not resolve (" + reason + ")";
        break;
    }
    case XDisplayConnection::NO_SERVER:
        why += ", but no X server answers at that display (" + reason + ")";
        break;
    case XDisplayConnection::REFUSED:
        why += ", but its X server refused the connection (X: " + (reason.empty() ? "no reason given" : reason) + ")";
        break;
    case XDisplayConnection::ACCEPTED:
        break;
    }
    return line(why, setup);
}

std::string SDLWindowOpener::x11Failed(const std::string& reason, const Setup& setup)
{
    std::string why;
    if (!setup.display)
        why = "DISPLAY is not set, so the x11 video driver found no X display";
    else if (!*setup.display)
        why = "DISPLAY is empty, so the x11 video driver found no X display";
    else
        why = "DISPLAY is set to " + quoted(setup.display) +
              " and its X server accepted the connection, but the x11 video driver got no window from it";
    return line(why + " (SDL: " + reason + ")", setup);
}

std::string SDLWindowOpener::line(const std::string& why, const Setup& setup)
{
    std::string text = "SDL error: no window could be opened: " + why;
    if (!setup.driverNamed)
        text += ", and SDL_VIDEODRIVER names no other driver";
    return text;
}

} // namespace vuz
