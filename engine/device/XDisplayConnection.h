#pragma once

// A connection of the device's own to the X display that DISPLAY names, made
// before SDL starts and held while it does. SDL's x11 driver opens the
// display, closes it and at once opens it again; an X server that resets when
// its last client leaves drops that second connection as it resets. Held,
// the display never sees its last client leave.
// When no connection is made it says why, where Xlib only says that the
// display could not be opened (and writes the server's reason on standard
// error itself).
// A server that took the connection is waited for as Xlib waits: one under
// load, resetting, or at the end of a slow link answers late. Only nothing
// listening (at once) or a long silence ends the wait; a few seconds into it
// the caller is told, once, so that it can say what it waits for.

#include <chrono>
#include <functional>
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
        // Nothing listens there, or what does says nothing for the silence
        // limit, or answers as no X server does.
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

    // A server that has sent nothing for this long, from the start or its
    // last byte, is taken for gone.
    static constexpr std::chrono::milliseconds SILENCE_LIMIT = std::chrono::seconds(60);
    // A wait this long is said (the `waiting` call of open), once.
    static constexpr std::chrono::milliseconds WAITING_SAID_AFTER = std::chrono::seconds(3);

    // What a wait may take; tests shorten it.
    struct Patience
    {
        std::chrono::milliseconds silence = SILENCE_LIMIT;
        std::chrono::milliseconds sayAfter = WAITING_SAID_AFTER;
    };

    // Connections the server closes unanswered (it was resetting as its last
    // client left) before it counts as no X server.
    static constexpr int CONNECTS = 3;

    XDisplayConnection() = default;
    ~XDisplayConnection() { close(); }
    XDisplayConnection(const XDisplayConnection&) = delete;
    XDisplayConnection& operator=(const XDisplayConnection&) = delete;

    // Connects and holds the connection once the server accepts it; waiting
    // is called once if the server has not answered by patience.sayAfter.
    Outcome open(const std::string& display, const std::function<void()>& waiting, Patience patience);
    Outcome open(const std::string& display, const std::function<void()>& waiting = nullptr);
    void close();
    bool isOpen() const { return m_socket >= 0; }
    // Why it was not accepted: the system's, the resolver's or the X server's words.
    const std::string& reason() const { return m_reason; }

    static bool parse(const std::string& display, Address& address);

    // The wait for the server's bytes, kept by the connection's steps.
    class Wait;

private:
    enum Attempt
    {
        ATTEMPT_ACCEPTED,
        ATTEMPT_REFUSED,
        ATTEMPT_UNANSWERED,
        ATTEMPT_FAILED,
    };

    // False with the outcome when no connection was made.
    bool connectTo(const Address& address, Wait& wait, Outcome& failure);
    Attempt setUp(const Address& address, Wait& wait);
    std::string noAnswer() const;

    int m_socket = -1;
    std::string m_reason;
    std::chrono::milliseconds m_silence = SILENCE_LIMIT;
};

} // namespace vuz
