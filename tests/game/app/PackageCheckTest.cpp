// Ctrl+C while scripts/install-deps.sh asks dpkg-query whether a package is
// installed, run alone or by the readme's run command: the script ends then
// and there, as the signal itself, and nothing is installed, built or
// started after it. A question cut short once read as "not installed", and
// the package manager, the build and the game followed.

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string SCRIPTS = std::filesystem::path(RUN_GAME_SCRIPT).parent_path().string();

// A command of the scripts' that writes its name and arguments to the log.
void standIn(test::TempDir& dir, const std::string& path, const std::string& body = "")
{
    dir.write(path, "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$STANDIN_LOG\"\n" + body);
    std::filesystem::permissions(dir.path(path), std::filesystem::perms::owner_all);
}

struct Ended
{
    bool asked = false;  // dpkg-query was reached
    bool ended = false;  // the script ended within its deadline
    int status = 0;
};

// Runs the script in a process group of its own, as a terminal's job, with
// the stand-ins first on PATH; once dpkg-query says it was asked (through a
// FIFO), the group gets SIGINT, as Ctrl+C sends it.
Ended interruptTheCheck(test::TempDir& dir, const std::string& script)
{
    Ended run;
    const std::string asked = dir.path("asked");
    if (mkfifo(asked.c_str(), 0600) != 0)
        return run;
    const int mark = open(asked.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int none = open("/dev/null", O_RDONLY);
        const int out = open(dir.path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(none, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // A job started in the background of a shell would inherit them ignored.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        setenv("PATH", (dir.path("bin") + ":/usr/bin:/bin").c_str(), 1);
        setenv("STANDIN_LOG", dir.path("log.txt").c_str(), 1);
        setenv("STANDIN_ASKED", asked.c_str(), 1);
        setenv("BUILD_DIR", dir.path("build").c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        unsetenv("SDL_AUDIODRIVER");
        execl("/bin/bash", "bash", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    // Starting bash and the first question is quick; a minute is for a
    // busy machine.
    const auto deadline = test::ChildClock::now() + std::chrono::minutes(1);
    pollfd ready{mark, POLLIN, 0};
    run.asked = poll(&ready, 1, test::msUntil(deadline)) > 0 && (ready.revents & POLLIN);
    close(mark);
    if (run.asked)
        kill(-pid, SIGINT);
    run.ended = test::endedWithin(pid, std::chrono::seconds(30), run.status);
    // Whatever the script left running goes with the test.
    kill(-pid, SIGKILL);
    return run;
}

TEST(PackageCheck, CtrlCDuringTheCheckEndsTheScriptsWithNothingInstalledOrStarted)
{
    // The first question is told to the test and waits to be interrupted;
    // any later one finds the package not installed, as one read after a
    // question cut short would lead to installing it.
    const std::string TOLD = "[ -e \"$STANDIN_ASKED.once\" ] && exit 1\n"
                             ": > \"$STANDIN_ASKED.once\"\n"
                             "echo asked > \"$STANDIN_ASKED\"\n";
    const struct
    {
        const char* what;
        std::string dpkgQuery;
    } answers[] = {
        {"cut short by the signal", TOLD + "exec sleep 120\n"},
        {"ending with 1, as for a package it does not know",
         TOLD + "trap 'kill $!; exit 1' INT\nsleep 120 &\nwait\n"},
        {"ending with 0 and no answer", TOLD + "trap 'kill $!; exit 0' INT\nsleep 120 &\nwait\n"},
    };
    for (const char* script : {"install-deps.sh", "run-game.sh"}) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(script) + ", dpkg-query " + answer.what);
            test::TempDir dir;
            standIn(dir, "bin/dpkg-query", answer.dpkgQuery);
            for (const char* command : {"bin/apt-get", "bin/sudo", "bin/cmake", "bin/ninja", "bin/Xvfb",
                                        "build/tools/audioprobe/audioprobe", "build/game/app/game"})
                standIn(dir, command);
            const Ended run = interruptTheCheck(dir, SCRIPTS + "/" + script);
            const std::string out = test::TempDir::contents(dir.path("out.txt"));
            ASSERT_TRUE(run.asked) << "dpkg-query was never asked: " << out;
            ASSERT_TRUE(run.ended) << "the script did not end within 30 s of Ctrl+C: " << out;
            EXPECT_TRUE((WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT) ||
                        (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 130))
                << "status " << run.status << ": " << out;
            // One question, and nothing after it.
            EXPECT_EQ(test::TempDir::contents(dir.path("log.txt")), "dpkg-query -W -f=${Status} cmake\n");
            EXPECT_EQ(out, "");
        }
    }
}

} // namespace
