#pragma once

// A connection of the device's own to the X display that DISPLAY names, made
// before SDL starts and held while it does. SDL's x11 driver opens the
// display, closes it and at once opens it again; an X server that resets when
// its last client leaves drops that second connection as it resets. Held,
// the display never sees its last client leave.
// When no connection is made it says why, where Xlib only says that the
// display could not be opened (and writes the server's reason on standard
// error itself).

#include <chrono>
#include <string>

namespace vuz {

class XDisplayConnection
{
public:
    enum Outcome
    {
        ACCEPTED,
        // Not [protocol/]host:number[.screen].
        NOT_A_DISPLAY_NAME,
        HOST_UNKNOWN,
        // Nothing listens there, or what does never answers as an X server.
        NO_SERVER,
        // An X server answered and refused; its reason when it gave one.
        REFUSED,
    };

    struct Address
    {
        // The server's socket on this machine, else TCP to host.
        bool local = false;
        std::string host;
        int number = 0;
    };

    // How long connecting and the server's answer may take together.
    static constexpr std::chrono::milliseconds ANSWER_DEADLINE{5000};
    // Connections the server closes unanswered (it was resetting as its last
    // client left) before it counts as no X server.
    static constexpr int CONNECTS = 3;

    XDisplayConnection() = default;
    ~XDisplayConnection() { close(); }
    XDisplayConnection(const XDisplayConnection&) = delete;
    XDisplayConnection& operator=(const XDisplayConnection&) = delete;

    // Connects and holds the connection once the server accepts it.
    Outcome open(const std::string& display, std::chrono::milliseconds deadline = ANSWER_DEADLINE);
    void close();
    bool isOpen() const { return m_socket >= 0; }
    // Why it was not accepted: the system's, the resolver's or the X server's words.
    const std::string& reason() const { return m_reason; }

    static bool parse(const std::string& display, Address& address);

private:
    enum Attempt
    {
        ATTEMPT_ACCEPTED,
        ATTEMPT_REFUSED,
        ATTEMPT_UNANSWERED,
        ATTEMPT_FAILED,
    };

    // False with the outcome when no connection was made.
    bool connectTo(const Address& address, std::chrono::steady_clock::time_point deadline, Outcome& failure);
    Attempt setUp(const Address& address, std::chrono::steady_clock::time_point deadline);
    std::string noAnswer() const;

    int m_socket = -1;
    std::string m_reason;
    std::chrono::milliseconds m_deadline = ANSWER_DEADLINE;
};

} // namespace vuz
