#pragma once

// An X server as far as the connection setup goes, on the abstract socket of
// a display number no one serves (no file is made): each connection it takes
// gets the next answer of its list, and keeps it until the stand-in goes.
// HELD answers nothing until the test releases it, then accepts: a server
// slow to answer, as long as the test wants and no longer. DRIBBLED refuses
// with the reason a byte at a time, DRIBBLE_GAP apart: a server at the end
// of a slow link, whose silences are short and its answer long. It waits for
// connections and their bytes until it goes, however slow they come.
// Without answers it holds the number with nothing listening, for a display
// no server serves that no other test can take meanwhile.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class StandInXServer
{
public:
    enum Answer { CLOSE, FAIL, AUTHENTICATE, SUCCESS, SILENT, HELD, DRIBBLED };
    static constexpr int DRIBBLE_GAP_MS = 100;

    StandInXServer(std::vector<Answer> answers, std::string reason = "")
        : m_answers(std::move(answers)), m_reason(std::move(reason))
    {
        for (int number = 4242; number < 4342 && m_listener < 0; ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
                continue;
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.c_str(), path.size());
            const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            // With no answers nothing listens: the number is held, and each
            // connection to it is refused.
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                (m_answers.empty() || listen(fd, 8) == 0)) {
                m_listener = fd;
                m_number = number;
            } else {
                close(fd);
            }
        }
        if (!m_answers.empty() && pipe2(m_stop, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { serve(); });
    }

    ~StandInXServer()
    {
        release();
        if (m_thread.joinable()) {
            const char stop = 0;
            (void)!write(m_stop[1], &stop, 1);
            m_thread.join();
            close(m_stop[0]);
            close(m_stop[1]);
        }
        close(m_listener);
        for (int fd : m_kept)
            close(fd);
    }

    std::string display() const { return ":" + std::to_string(m_number); }
    // The number is held (and, with answers, served).
    bool listening() const { return m_listener >= 0; }

    // A HELD connection answers now (one to come, at once).
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_releasedChanged.notify_all();
    }

    // The authorization each connection's setup named and carried.
    std::vector<std::string> names() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }
    std::vector<std::string> cookies() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cookies;
    }

private:
    // Until fd has something to read; false once the stand-in goes.
    bool readable(int fd) const
    {
        pollfd ready[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (poll(ready, 2, -1) < 0) {
        }
        return !(ready[1].revents & POLLIN);
    }

    bool readAll(int fd, char* into, std::size_t bytes) const
    {
        std::size_t got = 0;
        while (got < bytes) {
            if (!readable(fd))
                return false;
            const ssize_t read = recv(fd, into + got, bytes - got, 0);
            if (read <= 0)
                return false;
            got += static_cast<std::size_t>(read);
        }
        return true;
    }

    static std::size_t card16(const char* at)
    {
        return static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8;
    }

    static std::size_t padded(std::size_t bytes) { return (bytes + 3) / 4 * 4; }

    void serve()
    {
        for (Answer answer : m_answers) {
            if (!readable(m_listener))
                return;
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            char header[12];
            if (!readAll(fd, header, sizeof header) || header[0] != 'l' || card16(header + 2) != 11) {
                close(fd);
                return;
            }
            const std::size_t nameBytes = card16(header + 6);
            const std::size_t cookieBytes = card16(header + 8);
            std::string rest(padded(nameBytes) + padded(cookieBytes), '\0');
            if (!rest.empty() && !readAll(fd, &rest[0], rest.size())) {
                close(fd);
                return;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_names.push_back(rest.substr(0, nameBytes));
                m_cookies.push_back(rest.substr(padded(nameBytes), cookieBytes));
            }
            answerWith(fd, answer);
        }
    }

    void answerWith(int fd, Answer answer)
    {
        std::string reply(8, '\0');
        std::string text = m_reason;
        text.append(padded(text.size()) - text.size(), '\0');
        switch (answer) {
        case CLOSE:
            close(fd);
            return;
        case SILENT:
            m_kept.push_back(fd);
            return;
        case HELD: {
            // Released by the test, or as the stand-in goes.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_releasedChanged.wait(lock, [this] { return m_released; });
            reply[0] = 1;
            text.clear();
            break;
        }
        case SUCCESS:
            reply[0] = 1;
            text.clear();
            break;
        case FAIL:
        case DRIBBLED:
            reply[1] = static_cast<char>(m_reason.size());
            break;
        case AUTHENTICATE:
            reply[0] = 2;
            break;
        }
        reply[6] = static_cast<char>(text.size() / 4);
        reply += text;
        m_kept.push_back(fd);
        if (answer != DRIBBLED) {
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            return;
        }
        // Until the last byte, or the stand-in goes.
        for (size_t i = 0; i < reply.size(); ++i) {
            pollfd stop{m_stop[0], POLLIN, 0};
            if (i > 0 && poll(&stop, 1, DRIBBLE_GAP_MS) != 0)
                return;
            send(fd, &reply[i], 1, MSG_NOSIGNAL);
        }
    }

    std::vector<Answer> m_answers;
    std::string m_reason;
    int m_listener = -1;
    // Written as the stand-in goes: its waits end.
    int m_stop[2] = {-1, -1};
    int m_number = 0;
    std::thread m_thread;
    std::vector<int> m_kept;
    mutable std::mutex m_mutex;
    std::condition_variable m_releasedChanged;
    bool m_released = false;
    std::vector<std::string> m_names;
    std::vector<std::string> m_cookies;
};

// One entry of an X authority file: family, address, display number, the
// cookie's name and the cookie, each but the family after its big-endian
// length. Family 65535 with no address and no number serves every display.
inline std::string xAuthorityEntry(unsigned family, const std::string& address, const std::string& number,
                                   const std::string& cookie)
{
    auto field = [](const std::string& bytes) {
        return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
    };
    return std::string{static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)} + field(address) +
           field(number) + field("MIT-MAGIC-COOKIE-1") + field(cookie);
}

const unsigned X_FAMILY_LOCAL = 256;
const unsigned X_FAMILY_WILD = 65535;

} // namespace test
