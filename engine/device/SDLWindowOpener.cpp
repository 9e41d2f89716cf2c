#include "device/SDLWindowOpener.h"

namespace vuz {

namespace {

const int ATTEMPTS_WITH_DISPLAY = 2;

std::string timesTried(int attempts)
{
    if (attempts == 1)
        return "once";
    if (attempts == 2)
        return "twice";
    return std::to_string(attempts) + " times";
}

bool displaySet(const char* display) { return display && *display; }

} // namespace

bool SDLWindowOpener::retries(const SDLWindowOpener::Setup& setup) { return setup.x11 && displaySet(setup.display); }

bool SDLWindowOpener::open(ICalls& sdl, const Setup& setup, std::string& failure)
{
    const int attempts = retries(setup) ? ATTEMPTS_WITH_DISPLAY : 1;
    for (int attempt = 1;; ++attempt) {
        std::string reason;
        if (sdl.init() < 0) {
            reason = sdl.error();
            // Video starts first: when it did, another subsystem failed, which
            // another try would not mend.
            if (sdl.videoStarted()) {
                failure = "SDL error: " + reason;
                return false;
            }
        } else if (sdl.setVideoMode(setup.width, setup.height)) {
            return true;
        } else {
            reason = sdl.error();
        }
        if (!setup.x11) {
            failure = "SDL error: " + reason;
            return false;
        }
        if (attempt >= attempts) {
            failure = x11Refused(reason, setup, attempt);
            return false;
        }
        sdl.quit();
        sdl.pause(RETRY_PAUSE_MS);
    }
}

std::string SDLWindowOpener::x11Refused(const std::string& reason, const Setup& setup, int attempts)
{
    std::string line = "SDL error: no window could be opened: ";
    if (displaySet(setup.display))
        line += std::string("DISPLAY is set to \"") + setup.display + "\", but the x11 video driver was refused " +
                timesTried(attempts);
    else
        line += "DISPLAY is not set, so the x11 video driver found no X display";
    line += " (SDL: " + reason + ")";
    if (!setup.driverNamed)
        line += ", and SDL_VIDEODRIVER names no other driver";
    return line;
}

} // namespace vuz
