// Starting SDL and the window with SDL and the display stood in for: with the
// x11 driver and DISPLAY set, the display is connected to first and held
// until the window is open; a display that takes no connection ends the start
// before SDL meets it, and each line says which failure it was.

#include "device/SDLWindowOpener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vuz::SDLWindowOpener;
using vuz::XDisplayConnection;

// SDL and the display as scripted; every call is written down in order.
class ScriptedSDL : public SDLWindowOpener::ICalls
{
public:
    // Where the start breaks off. INIT_REFUSED fails init() with video down, OTHER_SUBSYSTEM_FAILS
    // fails it with video up, WINDOW_REFUSED passes init() but not setVideoMode(), and OPENS
    // passes both.
    enum Start { INIT_REFUSED, OTHER_SUBSYSTEM_FAILS, WINDOW_REFUSED, OPENS };

    ScriptedSDL(Start start, XDisplayConnection::Outcome display = XDisplayConnection::ACCEPTED,
                std::string displayReason = "", bool slow = false)
        : m_start(start), m_display(display), m_displayReason(std::move(displayReason)), m_slow(slow)
    {
    }

    // The outcome and the reason are fixed beforehand; being slow only means that the waiting
    // callback runs before the return. What the opener says from that callback therefore lands in
    // the list between "hold" and "init".
    XDisplayConnection::Outcome holdDisplay(const std::string& display, const std::function<void()>& waiting,
                                            std::string& reason) override
    {
        calls.push_back("hold " + display);
        if (m_slow)
            waiting();
        reason = m_displayReason;
        return m_display;
    }
    // Written down even when nothing was held: the opener also releases after a start without a
    // display, as the cases with DISPLAY unset or empty expect. After a failed hold no release is
    // expected.
    void releaseDisplay() override { calls.push_back("release"); }
    void say(const std::string& line) override { calls.push_back("say " + line); }
    int init() override
    {
        calls.push_back("init");
        // Set before the failure is returned, because the opener asks videoStarted() after a
        // failed init() to tell a display problem from one in another subsystem.
        m_videoUp = m_start != INIT_REFUSED;
        if (m_start == INIT_REFUSED || m_start == OTHER_SUBSYSTEM_FAILS) {
            m_error = m_start == INIT_REFUSED ? "Couldn't open X11 display" : "joystick gone";
            return -1;
        }
        return 0;
    }
    bool videoStarted() override { return m_videoUp; }
    // The size is ignored, so these tests do not check that the width and height of the setup get
    // through.
    bool setVideoMode(vuz::s32, vuz::s32) override
    {
        calls.push_back("window");
        if (m_start == WINDOW_REFUSED) {
            m_error = "window refused";
            return false;
        }
        return true;
    }
    std::string error() override { return m_error; }

    // Compared as a whole list, so a call too many, a missing one or a wrong order all fail the
    // case.
    std::vector<std::string> calls;

private:
    Start m_start;
    XDisplayConnection::Outcome m_display;
    std::string m_displayReason;
    bool m_slow;
    bool m_videoUp = false;
    std::string m_error;
};

// The setup for the x11 driver. A null display stands for DISPLAY unset, an empty one for DISPLAY
// set to nothing; the two give different lines. With named true, the driver counts as chosen
// through SDL_VIDEODRIVER, which removes the tail from the failure line.
SDLWindowOpener::Setup x11Setup(const char* display, bool named = false)
{
    SDLWindowOpener::Setup setup;
    setup.width = 320;
    setup.height = 480;
    setup.x11 = true;
    setup.driverNamed = named;
    setup.display = display;
    setup.program = "game";
    return setup;
}

// The start and the end shared by the lines that blame the display. The tail belongs only where no
// driver was named.
const std::string NO_WINDOW = "SDL error: no window could be opened: ";
const std::string UNNAMED_TAIL = ", and SDL_VIDEODRIVER names no other driver";

using Calls = std::vector<std::string>;

// Each row scripts one start and gives the full call list and failure line expected from it. The
// outcome of the hold picks the sentence and the reason fills its brackets: REFUSED with an empty
// reason reads "no reason given", and for "tcp/nowhere.invalid:2.1" the host is quoted as
// "nowhere.invalid", without protocol or number.
TEST(SDLWindowOpener, TheDisplayIsHeldWhileSDLStartsAndEachFailureIsNamed)
{
    using S = ScriptedSDL;
    using X = XDisplayConnection;
    // Shared by the start that opens and the one whose window is refused: the display is released
    // after the window call whichever way it went.
    const Calls started = {"hold :7", "init", "window", "release"};
    const struct
    {
        const char* what;
        S sdl;
        const char* display;
        bool opened;
        Calls calls;
        std::string failure;
    } cases[] = {
        {"opens", S(S::OPENS), ":7", true, started, ""},
        // A server slow to answer is said to be waited for, once, and opens.
        {"slow, then opens", S(S::OPENS, X::ACCEPTED, "", true), ":7", true,
         {"hold :7", "say game: waiting for the X server at :7 ...", "init", "window", "release"}, ""},
        {"slow, then silent", S(S::OPENS, X::NO_SERVER, "no answer within 60 s", true), ":7", false,
         {"hold :7", "say game: waiting for the X server at :7 ..."},
         NO_WINDOW + "DISPLAY is set to \":7\", but no X server answers at that display (no answer within 60 s)" +
             UNNAMED_TAIL},
        // The display took no connection: SDL is never started.
        {"no server", S(S::OPENS, X::NO_SERVER, "Connection refused"), ":7", false, {"hold :7"},
         NO_WINDOW + "DISPLAY is set to \":7\", but no X server answers at that display (Connection refused)" +
             UNNAMED_TAIL},
        {"refused with X's reason", S(S::OPENS, X::REFUSED, "Invalid MIT-MAGIC-COOKIE-1 key"), ":7", false,
         {"hold :7"},
         NO_WINDOW + "DISPLAY is set to \":7\", but its X server refused the connection (X: Invalid MIT-MAGIC-COOKIE-1 "
                     "key)" + UNNAMED_TAIL},
        {"refused without a reason", S(S::OPENS, X::REFUSED), ":7", false, {"hold :7"},
         NO_WINDOW + "DISPLAY is set to \":7\", but its X server refused the connection (X: no reason given)" +
             UNNAMED_TAIL},
        {"host unknown", S(S::OPENS, X::HOST_UNKNOWN, "Name or service not known"), "tcp/nowhere.invalid:2.1", false,
         {"hold tcp/nowhere.invalid:2.1"},
         NO_WINDOW + "DISPLAY is set to \"tcp/nowhere.invalid:2.1\", but its host \"nowhere.invalid\" does not resolve "
                     "(Name or service not known)" + UNNAMED_TAIL},
        {"not a display name", S(S::OPENS, X::NOT_A_DISPLAY_NAME), "screen", false, {"hold screen"},
         NO_WINDOW + "DISPLAY is set to \"screen\", which names no X display (host:number)" + UNNAMED_TAIL},
        // Accepted, yet SDL got no window: the display is let go all the same.
        {"accepted, SDL refused", S(S::INIT_REFUSED), ":7", false, {"hold :7", "init", "release"},
         NO_WINDOW + "DISPLAY is set to \":7\" and its X server accepted the connection, but the x11 video driver "
                     "got no window from it (SDL: Couldn't open X11 display)" + UNNAMED_TAIL},
        {"accepted, window refused", S(S::WINDOW_REFUSED), ":7", false, started,
         NO_WINDOW + "DISPLAY is set to \":7\" and its X server accepted the connection, but the x11 video driver "
                     "got no window from it (SDL: window refused)" + UNNAMED_TAIL},
        // No display to hold.
        {"DISPLAY unset", S(S::INIT_REFUSED), nullptr, false, {"init", "release"},
         NO_WINDOW + "DISPLAY is not set, so the x11 video driver found no X display (SDL: Couldn't open X11 display)" +
             UNNAMED_TAIL},
        {"DISPLAY empty", S(S::INIT_REFUSED), "", false, {"init", "release"},
         NO_WINDOW + "DISPLAY is empty, so the x11 video driver found no X display (SDL: Couldn't open X11 display)" +
             UNNAMED_TAIL},
        // Video started: the window was not the trouble.
        {"another subsystem fails", S(S::OTHER_SUBSYSTEM_FAILS), ":7", false, {"hold :7", "init", "release"},
         "SDL error: joystick gone"},
    };
    // Taken by copy because the table is const, while open() needs a script it can change: the
    // calls and the error are written into it.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        std::string failure;
        EXPECT_EQ(SDLWindowOpener::open(c.sdl, x11Setup(c.display), failure), c.opened);
        // Compared on success too, where the line must stay empty.
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(c.sdl.calls, c.calls);
    }
}

// Both rows fail in init() with video down, so the setup alone makes the difference. With
// SDL_VIDEODRIVER already naming a driver, the line must not end by saying that it names none.
TEST(SDLWindowOpener, ANamedDriverNamesNoOtherDriver)
{
    const struct
    {
        const char* what;
        SDLWindowOpener::Setup setup;
        Calls calls;
        std::string failure;
    } cases[] = {
        // Not x11: no display is held, and the line is SDL's alone.
        {"dummy",
         [] {
             // A display is given on purpose: with x11 false it must be neither held nor
             // mentioned. The X11 wording in the expected line is just the scripted error of
             // INIT_REFUSED, passed on unchanged.
             SDLWindowOpener::Setup setup = x11Setup(":0", true);
             setup.x11 = false;
             return setup;
         }(),
         {"init", "release"}, "SDL error: Couldn't open X11 display"},
        {"x11 named", x11Setup(":3", true), {"hold :3", "init", "release"},
         NO_WINDOW + "DISPLAY is set to \":3\" and its X server accepted the connection, but the x11 video driver got "
                     "no window from it (SDL: Couldn't open X11 display)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script for each row, so no calls carry over from the row before.
        ScriptedSDL sdl(ScriptedSDL::INIT_REFUSED);
        std::string failure;
        EXPECT_FALSE(SDLWindowOpener::open(sdl, c.setup, failure));
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(sdl.calls, c.calls);
    }
}

} // namespace
