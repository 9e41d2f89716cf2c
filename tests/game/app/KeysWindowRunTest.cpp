// The real game in a window of an X server with no window manager, played
// by real key events (xdotool's, through the server's test extension): the
// keyboard goes to whichever window the pointer is over, and a window put
// over the game takes it without the game losing any focus. Run under a
// virtual X server by ctest.

#include "ChildProcess.h"
#include "GraphicsRequired.h"
#include "ScriptedRunSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

const char* const WINDOW_TITLE = "Tavelor Qel";
const int STATE_STAND = 1;
// Every step waits for what it needs; this only ends a run that hangs.
const std::chrono::seconds STEP_LIMIT(20);

// xdotool with the arguments; false, with the reason, when it failed or is
// not installed.
bool xdotool(const std::vector<std::string>& arguments, std::string& why)
{
    std::vector<char*> argv = {const_cast<char*>("xdotool")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
        why = "xdotool is not installed (scripts/install-deps.sh installs it)";
        return false;
    }
    int status = 0;
    if (!endedWithin(pid, scaledRunLimit(STEP_LIMIT), status)) {
        why = "xdotool " + arguments.front() + " did not end within " + std::to_string(STEP_LIMIT.count()) + " s";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    why = "xdotool " + arguments.front() + " failed";
    return false;
}

// The game paced as a player's, in a window, its standard error read as it
// comes.
class LiveGame
{
public:
    LiveGame(const std::string& folder, const std::string& script)
    {
        int errors[2];
        if (pipe(errors) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(errors[1], STDERR_FILENO);
            close(errors[0]);
            close(errors[1]);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(GAME_EXECUTABLE, GAME_EXECUTABLE, "--level", "newScrapvale", "--script", script.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errors[1]);
        m_errors = errors[0];
    }

    ~LiveGame()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_errors >= 0)
            close(m_errors);
    }

    // Reads until done() holds; false when the game ended or the limit passed first.
    bool readUntil(const std::function<bool()>& done)
    {
        const auto deadline = Clock::now() + scaledRunLimit(STEP_LIMIT);
        while (!done()) {
            if (Clock::now() >= deadline || !readSome())
                return false;
        }
        return true;
    }

    // The hero's frames of the complete lines read so far.
    std::vector<HeroFrame> heroes() const { return heroTrace(text.substr(0, text.rfind('\n') + 1)); }

    // Asked to end as a desktop asks it; its status.
    int finish()
    {
        kill(m_pid, SIGTERM);
        const auto deadline = Clock::now() + scaledRunLimit(STEP_LIMIT);
        while (Clock::now() < deadline && readSome()) {
        }
        int status = 0;
        const bool ended = endedWithin(m_pid, std::chrono::milliseconds(msUntil(deadline)), status);
        m_pid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string text;

private:
    // False at the end of the game's output.
    bool readSome()
    {
        pollfd errors = {m_errors, POLLIN, 0};
        if (poll(&errors, 1, 100) <= 0)
            return true;
        char buffer[4096];
        const ssize_t got = read(m_errors, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        text.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_errors = -1;
};

// The top-level window with the title, or 0.
Window findWindow(Display* display, const char* title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Waits for an event of the kind on the window.
bool waitForEvent(Display* display, Window window, int type)
{
    const auto deadline = Clock::now() + scaledRunLimit(STEP_LIMIT);
    XEvent event;
    while (Clock::now() < deadline) {
        if (XCheckTypedWindowEvent(display, window, type, &event))
            return true;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    return false;
}

// Right held over the game, a window mapped over it under the pointer, Right
// let go there, the window gone: the game never heard the key go up, and no
// focus changed; the hero stops all the same. Pressed again, Right runs him.
TEST(KeysWindowRun, AKeyLetGoOverAnotherWindowStopsTheHeroInAWindow)
{
    VUZ_REQUIRE_DISPLAY();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const std::string folder = TempDir::outputDir();
    writeFile(folder + "/keys_window.run", "at 1300 down 0 240 160\nat 1400 up 0 240 160\nat 60000 quit\n");
    LiveGame game(folder, "keys_window.run");
    std::string why;

    Window gameWindow = 0;
    ASSERT_TRUE(game.readUntil([&] { return (gameWindow = findWindow(display, WINDOW_TITLE)) != 0; }))
        << "no window titled " << WINDOW_TITLE << "\n" << game.text;
    XWindowAttributes placed{};
    ASSERT_TRUE(XGetWindowAttributes(display, gameWindow, &placed));
    const std::string centreX = std::to_string(placed.x + placed.width / 2);
    const std::string centreY = std::to_string(placed.y + placed.height / 2);
    ASSERT_TRUE(xdotool({"mousemove", centreX, centreY}, why)) << why;

    // Play has begun: the tutorial is tapped away by the script.
    float startX = 0.0f;
    ASSERT_TRUE(game.readUntil([&] {
        const std::vector<HeroFrame> frames = game.heroes();
        if (frames.empty() || frames.back().time < 1600)
            return false;
        startX = frames.back().x;
        return true;
    })) << "play never began\n" << game.text.substr(0, 4000);

    ASSERT_TRUE(xdotool({"keydown", "Right"}, why)) << why;
    ASSERT_TRUE(game.readUntil([&] { return game.heroes().back().x > startX + 20.0f; }))
        << "Right never ran the hero";

    // A window of another program over the game, under the pointer.
    const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), placed.x, placed.y,
                                             static_cast<unsigned>(placed.width), static_cast<unsigned>(placed.height),
                                             0, 0, 0);
    XSelectInput(display, cover, EnterWindowMask | KeyReleaseMask);
    XMapRaised(display, cover);
    XFlush(display);
    ASSERT_TRUE(waitForEvent(display, cover, EnterNotify)) << "the pointer never entered the window over the game";
    ASSERT_TRUE(xdotool({"keyup", "Right"}, why)) << why;
    ASSERT_TRUE(waitForEvent(display, cover, KeyRelease)) << "Right's release never reached the other window";
    XDestroyWindow(display, cover);
    XSync(display, False);
    const unsigned gone = game.heroes().back().time;

    // Half a second on, he stands, and stays.
    ASSERT_TRUE(game.readUntil([&] { return game.heroes().back().time >= gone + 1000; }))
        << "the game stopped playing";
    std::vector<HeroFrame> frames = game.heroes();
    const HeroFrame* settled = frameAt(frames, gone + 500);
    ASSERT_NE(settled, nullptr);
    for (const HeroFrame& f : frames) {
        if (f.time < settled->time)
            continue;
        EXPECT_EQ(f.x, settled->x) << "still running at frame " << f.frame;
        EXPECT_EQ(f.vx, 0.0f) << "frame " << f.frame;
        EXPECT_EQ(f.state, STATE_STAND) << "frame " << f.frame;
    }

    // Nothing is stuck the other way: Right pressed over the game runs him.
    ASSERT_TRUE(xdotool({"keydown", "Right"}, why)) << why;
    EXPECT_TRUE(game.readUntil([&] { return game.heroes().back().x > settled->x + 20.0f; }))
        << "Right pressed again did not run the hero";
    ASSERT_TRUE(xdotool({"keyup", "Right"}, why)) << why;

    EXPECT_EQ(game.finish(), 0) << game.text.substr(0, 4000);
    EXPECT_EQ(game.text.find("game: "), std::string::npos) << game.text.substr(0, 4000);
    XCloseDisplay(display);
}

} // namespace
