// The program with no X display, or one that gives no window, read from
// outside as a launcher would: its status, what it writes on standard error
// and what on standard output apart. Unless SDL_VIDEODRIVER names one, SDL's
// text-terminal drivers never take the terminal: the game ends with 255 and
// one line, which names what DISPLAY gave; a driver named is used.

#include "AppTestData.h"
#include "ChildProcess.h"
#include "OutputsApartRun.h"
#include "StandInXServer.h"
#include "TempDir.h"
#include "VirtualXServer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <netdb.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program in folder with no X display, the variables given, no input,
// both outputs read apart.
test::ApartRun runWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& folder, std::vector<test::Variable> variables,
                                 std::chrono::seconds limit)
{
    variables.insert(variables.begin(), {"DISPLAY", nullptr});
    return test::runGameApart(program, arguments, folder, limit, variables);
}

// SDL's own reason for refusing its x11 driver with DISPLAY as given (null:
// unset), asked in a process of its own so that this one's SDL stays as it is.
std::string x11Refusal(const char* display)
{
    return test::askedInAChild(
        [display] {
            if (display)
                setenv("DISPLAY", display, 1);
            else
                unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // A video driver this process started earlier (another test's) would
            // make the start below a no-op in the copy.
            if (SDL_WasInit(SDL_INIT_VIDEO))
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return std::string(SDL_Init(SDL_INIT_VIDEO) < 0 ? SDL_GetError() : "(started)");
        },
        std::chrono::seconds(60));
}

// The resolver's own words for a host it cannot find.
std::string resolverReason(const std::string& host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), "6000", &hints, &found);
    if (error == 0) {
        freeaddrinfo(found);
        return "(resolved)";
    }
    return error == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(error);
}

std::string noWindowLine()
{
    return "SDL error: no window could be opened: DISPLAY is not set, so the x11 video driver found no X display "
           "(SDL: " + x11Refusal(nullptr) + "), and SDL_VIDEODRIVER names no other driver\n";
}

// Without an X display SDL 1.2 would fall back on its text-terminal driver:
// it drew the game as characters on a known terminal until killed, and on an
// unknown one its terminal library ended the process at once.
TEST(NoWindow, WithoutADriverNamedTheGameEndsWith255AndOneLine)
{
    const struct
    {
        const char* what;
        std::vector<test::Variable> variables;
    } cases[] = {
        {"on a terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", "xterm"}}},
        {"on no known terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", nullptr}}},
        {"with SDL_VIDEODRIVER empty", {{"SDL_VIDEODRIVER", ""}, {"TERM", "xterm"}}},
    };
    test::TempDir dir;
    const std::string noWindow = noWindowLine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // It ends before it reads any data: a run still going is the fault.
        const test::ApartRun run = runWithoutDisplay(GAME_EXECUTABLE, {}, dir.root(), c.variables, std::chrono::seconds(20));
        EXPECT_FALSE(run.timedOut) << "still running: " << run.errors;
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.errors, noWindow);
        EXPECT_EQ(run.out, "") << "the terminal was taken";
    }
}

// A display that gives no window ends the game at once with 255 and one line
// naming which it was: no server there, a server that refused (with X's
// reason), or one that accepted and gave SDL no window.
TEST(NoWindow, EachDisplayThatGivesNoWindowIsNamedInOneLine)
{
    // Each connection is answered as accepted, with nothing a client can use.
    test::StandInXServer hollow(std::vector<test::StandInXServer::Answer>(16, test::StandInXServer::SUCCESS));
    ASSERT_TRUE(hollow.listening());
    const test::StandInXServer closed({});
    ASSERT_TRUE(closed.listening());
    const std::string unserved = closed.display();
    test::TempDir dir;
    // A server that takes only its own cookie.
    const std::string serverCookie =
        dir.write("server.auth", test::xAuthorityEntry(test::X_FAMILY_WILD, "", "", "the server's key"));
    const std::string otherCookie =
        dir.write("other.auth", test::xAuthorityEntry(test::X_FAMILY_WILD, "", "", "another key 1234"));
    const std::string noCookie = dir.path("none.auth");
    test::VirtualXServer guarded({"-auth", serverCookie});
    ASSERT_FALSE(guarded.display().empty()) << "the X server (" XVFB_PROGRAM ") did not start";
    const std::string nowhere = "nowhere.invalid";
    const struct
    {
        const char* what;
        std::string display;
        std::string authority;
        std::string why;
    } cases[] = {
        {"a display no server serves", unserved, noCookie,
         "DISPLAY is set to \"" + unserved + "\", but no X server answers at that display (/tmp/.X11-unix/X" +
             unserved.substr(1) + ": No such file or directory)"},
        {"a host that does not resolve", nowhere + ":0", noCookie,
         "DISPLAY is set to \"" + nowhere + ":0\", but its host \"" + nowhere + "\" does not resolve (" +
             resolverReason(nowhere) + ")"},
        {"an empty DISPLAY", "", noCookie,
         "DISPLAY is empty, so the x11 video driver found no X display (SDL: " + x11Refusal("") + ")"},
        {"no display's name", "screen", noCookie, "DISPLAY is set to \"screen\", which names no X display (host:number)"},
        {"a server without the game's cookie", guarded.display(), noCookie,
         "DISPLAY is set to \"" + guarded.display() +
             "\", but its X server refused the connection (X: Authorization required, but no authorization protocol "
             "specified)"},
        {"a server with another cookie", guarded.display(), otherCookie,
         "DISPLAY is set to \"" + guarded.display() +
             "\", but its X server refused the connection (X: Invalid MIT-MAGIC-COOKIE-1 key)"},
        {"a server that gives no window", hollow.display(), noCookie,
         "DISPLAY is set to \"" + hollow.display() +
             "\" and its X server accepted the connection, but the x11 video driver got no window from it (SDL: " +
             x11Refusal(hollow.display().c_str()) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ApartRun run =
            test::runGameApart(GAME_EXECUTABLE, {}, dir.root(), std::chrono::seconds(20),
                               {{"DISPLAY", c.display.c_str()}, {"SDL_VIDEODRIVER", nullptr},
                                {"XAUTHORITY", c.authority.c_str()}});
        ASSERT_FALSE(run.timedOut) << "still running: " << run.errors;
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errors, "SDL error: no window could be opened: " + c.why +
                                  ", and SDL_VIDEODRIVER names no other driver\n");
    }
}

// A text driver named by the user is the user's choice: the game runs on it
// (here a script that quits at once) and ends as any run does.
TEST(NoWindow, ATextDriverNamedInSDLVideoDriverIsUsed)
{
    test::TempDir dir;
    test::writeAppData(dir);
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    dir.write("quit.run", "at 300 quit\n");
    const test::ApartRun run = runWithoutDisplay(program, {"--script", "quit.run"}, dir.root(),
                                          {{"SDL_VIDEODRIVER", "caca"}, {"TERM", "xterm"}}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << "still running: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("SDL error"), std::string::npos) << run.errors;
    EXPECT_NE(run.out, "") << "nothing drawn on the terminal";
}

} // namespace
