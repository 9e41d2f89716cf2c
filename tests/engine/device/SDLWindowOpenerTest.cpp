// Starting SDL and the window with SDL stood in for: an x11 start that an X
// display refuses is tried once more when DISPLAY is set, and the line that
// ends it gives SDL's own reason and says whether DISPLAY is set.

#include "device/SDLWindowOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuz::SDLWindowOpener;

// SDL as scripted: each start fails at init, fails at the window, or opens
// it, in turn; every call is counted.
class ScriptedSDL : public SDLWindowOpener::ICalls
{
public:
    enum Start { INIT_REFUSED, OTHER_SUBSYSTEM_FAILS, WINDOW_REFUSED, OPENS };

    explicit ScriptedSDL(std::vector<Start> starts) : m_starts(std::move(starts)) {}

    int init() override
    {
        m_current = inits < static_cast<int>(m_starts.size()) ? m_starts[inits] : OPENS;
        ++inits;
        m_videoUp = m_current != INIT_REFUSED;
        if (m_current == INIT_REFUSED || m_current == OTHER_SUBSYSTEM_FAILS) {
            m_error = m_current == INIT_REFUSED ? "Couldn't open X11 display" : "joystick gone";
            return -1;
        }
        return 0;
    }
    bool videoStarted() override { return m_videoUp; }
    bool setVideoMode(vuz::s32, vuz::s32) override
    {
        ++windows;
        if (m_current == WINDOW_REFUSED) {
            m_error = "window refused";
            return false;
        }
        return true;
    }
    void quit() override
    {
        ++quits;
        m_videoUp = false;
    }
    std::string error() override { return m_error; }
    void pause(vuz::u32 ms) override { paused += static_cast<int>(ms); }

    int inits = 0;
    int windows = 0;
    int quits = 0;
    int paused = 0;

private:
    std::vector<Start> m_starts;
    Start m_current = OPENS;
    bool m_videoUp = false;
    std::string m_error;
};

SDLWindowOpener::Setup x11Setup(const char* display, bool named = false)
{
    SDLWindowOpener::Setup setup;
    setup.width = 320;
    setup.height = 480;
    setup.x11 = true;
    setup.driverNamed = named;
    setup.display = display;
    return setup;
}

const char* const UNNAMED_TAIL = ", and SDL_VIDEODRIVER names no other driver";

TEST(SDLWindowOpener, ARefusedX11StartIsTriedOnceMoreWhenDisplayIsSet)
{
    using S = ScriptedSDL;
    const std::string pause = std::to_string(SDLWindowOpener::RETRY_PAUSE_MS);
    const struct
    {
        const char* what;
        std::vector<S::Start> starts;
        const char* display;
        bool opened;
        int inits, windows, quits;
        std::string failure;
    } cases[] = {
        {"opens at once", {S::OPENS}, ":0", true, 1, 1, 0, ""},
        {"init refused, then opens", {S::INIT_REFUSED, S::OPENS}, ":0", true, 2, 1, 1, ""},
        {"window refused, then opens", {S::WINDOW_REFUSED, S::OPENS}, ":0", true, 2, 2, 1, ""},
        {"refused twice", {S::INIT_REFUSED, S::INIT_REFUSED}, ":7", false, 2, 0, 1,
         "SDL error: no window could be opened: DISPLAY is set to \":7\", but the x11 video driver was refused "
         "twice (SDL: Couldn't open X11 display)" + std::string(UNNAMED_TAIL)},
        {"window refused twice", {S::WINDOW_REFUSED, S::WINDOW_REFUSED}, ":7", false, 2, 2, 1,
         "SDL error: no window could be opened: DISPLAY is set to \":7\", but the x11 video driver was refused "
         "twice (SDL: window refused)" + std::string(UNNAMED_TAIL)},
        // No display to try again.
        {"DISPLAY unset", {S::INIT_REFUSED, S::OPENS}, nullptr, false, 1, 0, 0,
         "SDL error: no window could be opened: DISPLAY is not set, so the x11 video driver found no X display "
         "(SDL: Couldn't open X11 display)" + std::string(UNNAMED_TAIL)},
        {"DISPLAY empty", {S::INIT_REFUSED, S::OPENS}, "", false, 1, 0, 0,
         "SDL error: no window could be opened: DISPLAY is not set, so the x11 video driver found no X display "
         "(SDL: Couldn't open X11 display)" + std::string(UNNAMED_TAIL)},
        // Video started: another try would not mend the other subsystem.
        {"another subsystem fails", {S::OTHER_SUBSYSTEM_FAILS, S::OPENS}, ":0", false, 1, 0, 0,
         "SDL error: joystick gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSDL sdl(c.starts);
        std::string failure;
        EXPECT_EQ(SDLWindowOpener::open(sdl, x11Setup(c.display), failure), c.opened);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(sdl.inits, c.inits);
        EXPECT_EQ(sdl.windows, c.windows);
        EXPECT_EQ(sdl.quits, c.quits) << "SDL ends before each new start";
        EXPECT_EQ(sdl.paused, c.quits * static_cast<int>(SDLWindowOpener::RETRY_PAUSE_MS)) << pause;
    }
}

TEST(SDLWindowOpener, ANamedDriverIsNotRetriedAndNamesOnlySDLsReason)
{
    const struct
    {
        const char* what;
        SDLWindowOpener::Setup setup;
        int inits;
        std::string failure;
    } cases[] = {
        {"dummy", [] {
             SDLWindowOpener::Setup setup = x11Setup(":0", true);
             setup.x11 = false;
             return setup;
         }(),
         1, "SDL error: Couldn't open X11 display"},
        // x11 named by the user: retried, and nothing said of other drivers.
        {"x11 named", x11Setup(":3", true), 2,
         "SDL error: no window could be opened: DISPLAY is set to \":3\", but the x11 video driver was refused "
         "twice (SDL: Couldn't open X11 display)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSDL sdl({ScriptedSDL::INIT_REFUSED, ScriptedSDL::INIT_REFUSED});
        std::string failure;
        EXPECT_FALSE(SDLWindowOpener::open(sdl, c.setup, failure));
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(sdl.inits, c.inits);
    }
}

} // namespace
