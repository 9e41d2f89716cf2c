#pragma once

// Starts the stand-in player service (korvo_standin.py) on 127.0.0.1:80 for
// one test and stops it again; the switches make it refuse, stay silent,
// close early, split a reply or answer under another envelope. Its request
// log is read back line by line.
// A folder of the test holds "oconf.bar" and is the working folder meanwhile,
// so that the components read it as they would beside the program.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

// "oconf.bar" in a folder of its own, which is the working folder while the object lives.
class KorvoServiceFolder
{
public:
    explicit KorvoServiceFolder(const std::string& config = "GGI: 42\nKorvoURL: http://127.0.0.1/korvo/api.php\n"
                                                            "KVPHPVerNo: 1.0\n")
    {
        Dir.write("oconf.bar", config);
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Dir.root());
    }
    ~KorvoServiceFolder() { std::filesystem::current_path(Previous); }
    KorvoServiceFolder(const KorvoServiceFolder&) = delete;
    KorvoServiceFolder& operator=(const KorvoServiceFolder&) = delete;

    std::string path(const std::string& relative) const { return Dir.path(relative); }

private:
    TempDir Dir;
    std::filesystem::path Previous;
};

class KorvoStandin
{
public:
    explicit KorvoStandin(const std::string& folder) : Folder(folder) {}
    ~KorvoStandin() { stop(); }
    KorvoStandin(const KorvoStandin&) = delete;
    KorvoStandin& operator=(const KorvoStandin&) = delete;

    // Starts it with the switches ("--refuse", "15:40", ...); true once it listens.
    bool start(const std::vector<std::string>& switches = {})
    {
        stop();
        const std::string ready = Folder + "/standin.ready";
        std::filesystem::remove(ready);
        std::vector<std::string> args = {KORVO_PYTHON, KORVO_STANDIN, "--log", logPath(), "--replied", repliedPath(),
                                         "--ready", ready};
        args.insert(args.end(), switches.begin(), switches.end());
        Pid = fork();
        if (Pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (Pid < 0)
            return false;
        // Until it says it listens: a stand-in that does not within a
        // deadline of real time generous for a busy machine fails the test.
        // The sleep is how often it looks.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(ready))
                return true;
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop();
        return false;
    }

    void stop()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGTERM);
        // It ends on the signal; one that has not within two seconds (of
        // looks every 10 ms) is killed.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(Pid, nullptr, WNOHANG) == Pid) {
                Pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    std::string logPath() const { return Folder + "/standin.log"; }
    std::string repliedPath() const { return Folder + "/standin.replied"; }

    // The ids of the requests answered so far, in the order the replies went out.
    std::vector<int> repliedIds() const
    {
        std::vector<int> ids;
        std::ifstream in(repliedPath());
        for (int id = 0; in >> id;)
            ids.push_back(id);
        return ids;
    }

    // One line a request: "GET <decoded text> v=<version>".
    std::vector<std::string> requests() const
    {
        std::vector<std::string> lines;
        std::ifstream in(logPath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The request ids of the log from its `from`-th line on, without the
    // keep-alives (16) a signed-in login component sends on its own clock.
    std::vector<int> requestIds(size_t from = 0) const
    {
        std::vector<int> ids;
        const std::vector<std::string> lines = requests();
        for (size_t i = from; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const size_t at = line.find("f|");
            int id = 0;
            if (at != std::string::npos && std::sscanf(line.c_str() + at, "f|%d|", &id) == 1 && id != 16)
                ids.push_back(id);
        }
        return ids;
    }

private:
    std::string Folder;
    pid_t Pid = -1;
};

// Updates the component every millisecond until `done` holds; false past `ms`
// of real time, the stand-in's pace, a deadline generous for a busy machine.
template <typename Component, typename Done>
bool pumpUntil(Component& component, Done done, int ms = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        component.Update();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace test
