#pragma once

// An X server of the test's own (Xvfb), with the server's defaults unless
// given more: it resets whenever its last client leaves. The server takes a
// free display number itself (-displayfd) and says which once it listens, so
// test commands running at once never meet on one; it is stopped with the
// test.

#include "ChildProcess.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test {

class VirtualXServer
{
public:
    explicit VirtualXServer(const std::vector<std::string>& options = {})
    {
        int number[2];
        if (pipe(number) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            const int none = open("/dev/null", O_RDWR);
            dup2(none, STDIN_FILENO);
            dup2(none, STDOUT_FILENO);
            dup2(none, STDERR_FILENO);
            close(number[0]);
            const std::string fd = std::to_string(number[1]);
            std::vector<std::string> words = {XVFB_PROGRAM, "-displayfd", fd, "-nolisten", "tcp", "-screen", "0",
                                              "640x480x24"};
            words.insert(words.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(&word[0]);
            argv.push_back(nullptr);
            execv(XVFB_PROGRAM, argv.data());
            _exit(127);
        }
        close(number[1]);
        readNumber(number[0]);
        close(number[0]);
    }

    ~VirtualXServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        goOn();
        int status = 0;
        endedWithin(m_pid, std::chrono::seconds(10), status);
    }

    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // ":N" once the server listens; empty when it did not start.
    const std::string& display() const { return m_display; }

    // The server stops where it is, taking connections and answering
    // nothing (a server under load) until it goes on.
    bool pause() { return m_pid > 0 && kill(m_pid, SIGSTOP) == 0; }
    bool goOn() { return m_pid > 0 && kill(m_pid, SIGCONT) == 0; }

private:
    void readNumber(int from)
    {
        const auto deadline = std::chrono::steady_clock::now() + scaledRunLimit(std::chrono::seconds(30));
        std::string text;
        char buffer[16];
        while (text.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{from, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return;
            const ssize_t got = read(from, buffer, sizeof buffer);
            if (got <= 0)
                return;
            text.append(buffer, static_cast<size_t>(got));
        }
        m_display = ":" + text.substr(0, text.find('\n'));
    }

    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace test
