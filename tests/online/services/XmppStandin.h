#pragma once

// A chat server of the test's own, for what a real one would not do. On a
// loopback address of the test's choice (port 5222) it signs any user in
// (plain SASL with any password, a bound resource, a session, an empty
// roster), answers pings and lets a user into any room he joins (his own
// presence in it comes back); anything else asked is refused, and nothing
// else is said unless the test says it: bytes to every signed-in client, a
// stop to reading (with a small receive buffer, the client's writes then
// soon fill the kernel's buffers), or a reset once some last bytes are out.
// Everything is done on its one thread, without a wait that could hold the
// test's thread while it pumps the client; the destructor stops it.

#include <gloox/base64.h>
#include <gloox/parser.h>
#include <gloox/tag.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class XmppStandin
{
public:
    static constexpr int PORT = 5222;

    // `receiveBuffer` bytes for each connection's receive buffer; 0 leaves
    // the kernel's own.
    explicit XmppStandin(const char* address, int receiveBuffer = 0)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Taken on by the accepted sockets, and before the window is agreed.
        if (receiveBuffer > 0)
            setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(PORT);
        m_listening = inet_pton(AF_INET, address, &where.sin_addr) == 1 &&
                      bind(m_listener, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                      listen(m_listener, 4) == 0;
        if (m_listening)
            m_worker = std::thread([this] { serve(); });
    }
    ~XmppStandin()
    {
        m_stopping = true;
        if (m_worker.joinable())
            m_worker.join();
        for (const auto& client : m_clients)
            if (client->fd >= 0)
                close(client->fd);
        close(m_listener);
    }
    XmppStandin(const XmppStandin&) = delete;
    XmppStandin& operator=(const XmppStandin&) = delete;

    bool listening() const { return m_listening; }
    // Clients whose roster was asked for and given: the library then
    // reports its session as standing.
    int sessions() const { return m_sessions; }
    int closedByPeer() const { return m_closedByPeer; }
    long heard() const { return m_heard; }
    // Stanzas the clients sent, by element name ("message", "presence", ...).
    int stanzas(const std::string& name) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        int count = 0;
        for (const std::string& heard : m_stanzas)
            count += heard == name;
        return count;
    }

    // The bytes go to every client with a session, after what went before.
    void send(const std::string& bytes)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& client : m_clients)
            if (client->fd >= 0 && client->session)
                client->out += bytes;
    }
    // Once these last bytes are out, each client with a session is reset.
    void sendAndReset(const std::string& bytes)
    {
        send(bytes);
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& client : m_clients)
            if (client->fd >= 0 && client->session)
                client->resetWhenSent = true;
    }
    // From now on nothing is read from any client.
    void stopReading() { m_reading = false; }
    // Everything sent so far is out, and every reset done.
    bool allSent() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& client : m_clients)
            if (client->fd >= 0 && (!client->out.empty() || client->resetWhenSent))
                return false;
        return true;
    }

    // A line of the room's (an address "room@service") as nick says it.
    static std::string roomLine(const std::string& room, const std::string& nick, const std::string& body)
    {
        return "<message from='" + room + "/" + nick + "' type='groupchat'><body>" + body + "</body></message>";
    }

    // `depth` elements nested one in another around `inside`, closed or
    // left open.
    static std::string nested(int depth, bool closed, const std::string& inside = "")
    {
        std::string text;
        text.reserve(static_cast<size_t>(depth) * 8 + inside.size());
        for (int i = 0; i < depth; ++i)
            text += "<x>";
        text += inside;
        if (closed)
            for (int i = 0; i < depth; ++i)
                text += "</x>";
        return text;
    }

private:
    struct Client : gloox::TagHandler
    {
        XmppStandin* server = nullptr;
        int fd = -1;
        gloox::Parser parser{this, false};
        bool authed = false;
        bool session = false;
        bool resetWhenSent = false;
        std::string user;
        std::string out;

        void handleTag(gloox::Tag* tag) override
        {
            server->answer(*this, tag);
            delete tag;
        }
    };

    static std::string result(const gloox::Tag* iq, const std::string& inside = "")
    {
        return "<iq type='result' id='" + iq->findAttribute("id") + "'>" + inside + "</iq>";
    }

    // Called on the worker's thread with the lock held.
    void answer(Client& client, const gloox::Tag* tag)
    {
        if (tag->name() == "stream") {
            client.out += "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                          "xmlns:stream='http://etherx.jabber.org/streams' id='standin' from='localhost' "
                          "version='1.0'><stream:features>";
            client.out += client.authed ? "<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                                          "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/>"
                                        : "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                                          "<mechanism>PLAIN</mechanism></mechanisms>";
            client.out += "</stream:features>";
            return;
        }
        m_stanzas.push_back(tag->name());
        if (tag->name() == "presence") {
            // A join ("room@service/nick" with the room protocol's element)
            // is let in: the user's own presence in the room comes back.
            const std::string to = tag->findAttribute("to");
            if (to.find('/') != std::string::npos && tag->findAttribute("type").empty() &&
                tag->findChild("x", "xmlns", "http://jabber.org/protocol/muc"))
                client.out += "<presence from='" + to + "'><x xmlns='http://jabber.org/protocol/muc#user'>"
                              "<item affiliation='owner' role='moderator'/><status code='110'/></x></presence>";
            return;
        }
        if (tag->name() == "auth") {
            // "\0user\0password"
            const std::string plain = gloox::Base64::decode64(tag->cdata());
            const size_t user = plain.find('\0');
            const size_t password = plain.find('\0', user + 1);
            if (user != std::string::npos && password != std::string::npos)
                client.user = plain.substr(user + 1, password - user - 1);
            client.authed = true;
            client.out += "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>";
            return;
        }
        if (tag->name() != "iq" || (tag->findAttribute("type") != "get" && tag->findAttribute("type") != "set"))
            return;
        const gloox::Tag* query = tag->children().empty() ? nullptr : tag->children().front();
        const std::string xmlns = query ? query->findAttribute("xmlns") : "";
        if (xmlns == "urn:ietf:params:xml:ns:xmpp-bind") {
            client.out += result(tag, "<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>" + client.user +
                                          "@localhost/KorvoChat</jid></bind>");
        } else if (xmlns == "urn:ietf:params:xml:ns:xmpp-session" || xmlns == "urn:xmpp:ping") {
            client.out += result(tag);
        } else if (xmlns == "jabber:iq:roster") {
            client.out += result(tag, "<query xmlns='jabber:iq:roster'/>");
            client.session = true;
            ++m_sessions;
        } else {
            client.out += "<iq type='error' id='" + tag->findAttribute("id") +
                          "'><error type='cancel'><service-unavailable "
                          "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
        }
    }

    void serve()
    {
        while (!m_stopping) {
            std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
            std::vector<Client*> of{nullptr};
            {
                std::lock_guard<std::mutex> hold(m_lock);
                for (const auto& client : m_clients) {
                    if (client->fd < 0)
                        continue;
                    const int events = (m_reading ? POLLIN : 0) | (client->out.empty() ? 0 : POLLOUT);
                    watched.push_back({client->fd, static_cast<short>(events), 0});
                    of.push_back(client.get());
                }
            }
            if (poll(watched.data(), watched.size(), 5) <= 0)
                continue;
            if (watched[0].revents & POLLIN)
                take();
            std::lock_guard<std::mutex> hold(m_lock);
            for (size_t i = 1; i < watched.size(); ++i) {
                Client& client = *of[i];
                if (client.fd >= 0 && (watched[i].revents & POLLOUT))
                    write(client);
                if (client.fd >= 0 && m_reading && (watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    read(client);
            }
        }
    }

    void take()
    {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto client = std::make_unique<Client>();
        client->server = this;
        client->fd = fd;
        std::lock_guard<std::mutex> hold(m_lock);
        m_clients.push_back(std::move(client));
    }

    void write(Client& client)
    {
        const ssize_t n = ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.out.erase(0, static_cast<size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // The client has gone; what it said last is heard.
            read(client, true);
            return;
        }
        if (client.out.empty() && client.resetWhenSent) {
            // A reset, not an orderly close: no lingering at all.
            const linger now = {1, 0};
            setsockopt(client.fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            close(client.fd);
            client.fd = -1;
            client.resetWhenSent = false;
        }
    }

    // Reads what has arrived; `toEnd` reads on to the client's last word
    // (its writing end failed) and then closes.
    void read(Client& client, bool toEnd = false)
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = recv(client.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_heard += n;
                std::string text(buffer, static_cast<size_t>(n));
                client.parser.feed(text);
                if (!toEnd)
                    return;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !toEnd) {
                return;
            } else {
                break;
            }
        }
        close(client.fd);
        client.fd = -1;
        ++m_closedByPeer;
    }

    int m_listener = -1;
    bool m_listening = false;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<std::string> m_stanzas;
    std::atomic<int> m_sessions{0};
    std::atomic<int> m_closedByPeer{0};
    std::atomic<long> m_heard{0};
    std::atomic<bool> m_reading{true};
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

} // namespace test
