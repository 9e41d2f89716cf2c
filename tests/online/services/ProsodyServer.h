#pragma once

// A real XMPP server for the chat tests: Debian's prosody on port 5222 of one
// loopback address only (127.0.0.1 unless given), with a throw-away
// configuration and data in a fresh folder under the build tree, the users
// alice, bob, carol and dave (password "pw"), and a conference service.
// Started as "prosody -F --config <file>", stopped by its pid. Tests on
// 127.0.0.1 run one at a time (CTest lock "prosody_5222"); a test with an
// address of its own runs beside them.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

class ProsodyServer
{
public:
    static constexpr int PORT = 5222;
    static constexpr const char* DOMAIN = "localhost";
    static constexpr const char* CONFERENCE = "conference.localhost";
    static constexpr const char* PASSWORD = "pw";
    static constexpr const char* LOOPBACK = "127.0.0.1";

    // The folder is made afresh; the users are registered at once.
    explicit ProsodyServer(const std::string& folder, const std::string& host = LOOPBACK)
        : m_folder(folder), m_host(host)
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        std::filesystem::create_directories(m_folder + "/data", ec);
        m_config = m_folder + "/prosody.cfg.lua";
        writeConfig();
        m_registered = true;
        for (const char* user : {"alice", "bob", "carol", "dave"})
            if (run({"prosodyctl", "--config", m_config, "register", user, DOMAIN, PASSWORD}) != 0)
                m_registered = false;
    }

    ~ProsodyServer()
    {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    bool registered() const { return m_registered; }
    // One more user, such as the new name of a renamed account.
    bool registerUser(const char* user) const
    {
        return run({"prosodyctl", "--config", m_config, "register", user, DOMAIN, PASSWORD}) == 0;
    }
    bool running() const { return m_pid > 0; }

    const std::string& host() const { return m_host; }

    // Starts the server and waits until it takes connections. Fails when
    // something else holds the port, or the server does not listen, within
    // 30 s of real time each, deadlines generous for a busy machine: the
    // tests would talk to a stranger. The sleeps are how often it looks.
    bool start()
    {
        if (m_pid > 0)
            return true;
        // The server of the test before may still be going down (a crashed
        // test's server ends by its parent-death signal, later).
        const auto free = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (listening(m_host)) {
            if (std::chrono::steady_clock::now() > free)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string log = m_folder + "/prosody.out";
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            // The server ends with the test, even one that crashed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execlp("prosody", "prosody", "-F", "--config", m_config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        m_pid = pid;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            if (listening(m_host))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        stop();
        return false;
    }

    // The server stops where it is, its connections open and its port
    // taking connections, answering nothing until thawed (a hung server, or
    // one behind a network that now drops everything).
    bool freeze() { return m_pid > 0 && kill(m_pid, SIGSTOP) == 0; }
    bool thaw() { return m_pid > 0 && kill(m_pid, SIGCONT) == 0; }

    // Asks the server to end, and kills it when it has not within 10 s of
    // real time (looking every 20 ms). A frozen server is thawed to hear it.
    void stop()
    {
        if (m_pid <= 0)
            return;
        thaw();
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
    }

    // Whether something takes connections on port 5222 of the address.
    static bool listening(const std::string& host = LOOPBACK)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(PORT);
        if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
            close(fd);
            return false;
        }
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        return ok;
    }

    // The service configuration the chat reads for the server on the address.
    static std::string chatConfig(const std::string& host = LOOPBACK)
    {
        return "ChatServer: " + host + "\nChatDomian: " + DOMAIN + "\nChatRoomDomian: " + CONFERENCE + "\n";
    }

private:
    void writeConfig() const
    {
        std::ofstream out(m_config, std::ios::trunc);
        out << "run_as_root = true\n"
               "daemonize = false\n"
               "pidfile = \"" << m_folder << "/prosody.pid\"\n"
               "data_path = \"" << m_folder << "/data\"\n"
               "log = { info = \"" << m_folder << "/prosody.log\" }\n"
               "interfaces = { \"" << m_host << "\" }\n"
               "c2s_ports = { " << PORT << " }\n"
               "c2s_require_encryption = false\n"
               "allow_unencrypted_plain_auth = true\n"
               "authentication = \"internal_hashed\"\n"
               "s2s_ports = { }\n"
               "http_ports = { }\n"
               "https_ports = { }\n"
               "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"ping\", \"posix\" }\n"
               "modules_disabled = { \"s2s\", \"http\", \"tls\" }\n"
               "VirtualHost \"" << DOMAIN << "\"\n"
               "Component \"" << CONFERENCE << "\" \"muc\"\n"
               // Rooms are listed by discovery.
               "  muc_room_default_public = true\n";
    }

    static pid_t spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
            return -1;
        return pid;
    }

    // Runs a command to its end (a deadline of 30 s of real time, looking
    // every 10 ms), its output into the folder's log.
    int run(const std::vector<std::string>& args) const
    {
        const std::string log = m_folder + "/prosodyctl.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const pid_t pid = spawn(args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pid <= 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_folder;
    std::string m_host;
    std::string m_config;
    pid_t m_pid = -1;
    bool m_registered = false;
};

} // namespace test
