// The program with no X display, read from outside as a launcher would: its
// status, what it writes on standard error and what on standard output apart.
// Unless SDL_VIDEODRIVER names one, SDL's text-terminal drivers never take
// the terminal: the game ends with 255 and one line; a driver named is used.

#include "AppTestData.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome
{
    int status = -1;
    std::string out;
    std::string errors;
    bool timedOut = false;
};

// A variable of the child's environment: set to value, or unset when null.
struct Variable
{
    const char* name;
    const char* value;
};

// Runs the program in folder with no X display, the variables given, no
// input, and both outputs read apart; killed after the time limit.
Outcome runWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<Variable>& variables,
                          std::chrono::seconds limit)
{
    Outcome run;
    int out[2];
    int errors[2];
    if (pipe(out) != 0 || pipe(errors) != 0) {
        ADD_FAILURE() << "no pipes";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        for (int fd : {none, out[0], out[1], errors[0], errors[1]})
            close(fd);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        unsetenv("DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const Variable& v : variables) {
            if (v.value)
                setenv(v.name, v.value, 1);
            else
                unsetenv(v.name);
        }
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(errors[1]);
    pollfd ends[2] = {{out[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.errors};
    int openEnds = 2;
    const auto deadline = std::chrono::steady_clock::now() + test::scaledRunLimit(limit);
    char buffer[4096];
    while (openEnds > 0 && !run.timedOut) {
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            break;
        }
        if (poll(ends, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(ends[i].fd);
                ends[i].fd = -1;
                --openEnds;
            }
        }
    }
    for (const pollfd& end : ends)
        if (end.fd >= 0)
            close(end.fd);
    if (run.timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const char* const NO_WINDOW_LINE = "SDL error: no window could be opened: the x11 video driver found no X display, "
                                   "and SDL_VIDEODRIVER names no other driver\n";

// Without an X display SDL 1.2 would fall back on its text-terminal driver:
// it drew the game as characters on a known terminal until killed, and on an
// unknown one its terminal library ended the process at once.
TEST(NoWindow, WithoutADriverNamedTheGameEndsWith255AndOneLine)
{
    const struct
    {
        const char* what;
        std::vector<Variable> variables;
    } cases[] = {
        {"on a terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", "xterm"}}},
        {"on no known terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", nullptr}}},
        {"with SDL_VIDEODRIVER empty", {{"SDL_VIDEODRIVER", ""}, {"TERM", "xterm"}}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // It ends before it reads any data: a run still going is the fault.
        const Outcome run = runWithoutDisplay(GAME_EXECUTABLE, {}, dir.root(), c.variables, std::chrono::seconds(20));
        EXPECT_FALSE(run.timedOut) << "still running: " << run.errors;
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.errors, NO_WINDOW_LINE);
        EXPECT_EQ(run.out, "") << "the terminal was taken";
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
    const Outcome run = runWithoutDisplay(program, {"--full-speed", "--script", "quit.run"}, dir.root(),
                                          {{"SDL_VIDEODRIVER", "caca"}, {"TERM", "xterm"}}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << "still running: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("SDL error"), std::string::npos) << run.errors;
    EXPECT_NE(run.out, "") << "nothing drawn on the terminal";
}

} // namespace
