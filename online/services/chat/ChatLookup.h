#pragma once

// The chat host's addresses, looked up without holding the frame: a name
// whose name server never answers would keep the caller for the resolver's
// own time-outs (10 s a server). Numbers need no lookup and are known at
// once; a name is looked up on a thread of its own, as the player service's
// are. The system's resolver cannot be stopped inside a lookup, so a lookup
// nobody waits for any more is left to its thread, which ends with it and
// drops what it found.

#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

struct ChatLookupJob;

class ChatLookup
{
public:
    struct Address
    {
        sockaddr_storage address;
        socklen_t length;
    };
    // Fills in the addresses of a name for the port, in the resolver's
    // order; false when the name has none. Runs on the lookup's thread.
    using Resolver = std::function<bool(const std::string& host, int port, std::vector<Address>& found)>;

    ChatLookup(const std::string& host, int port);
    ~ChatLookup();
    ChatLookup(const ChatLookup&) = delete;
    ChatLookup& operator=(const ChatLookup&) = delete;

    bool Done() const;
    // Once done: the addresses found, none for a name without any (or a
    // lookup that could not start).
    const std::vector<Address>& Addresses() const;

    // Process-wide: the resolver of the lookups started from now on; null
    // gives the system's back.
    static void SetResolver(Resolver resolver);
    // Process-wide: lookup threads started and not yet ended.
    static int ThreadsUnderWay();
    // The system's: every address of the name for a stream connection.
    static bool SystemResolver(const std::string& host, int port, std::vector<Address>& found);

private:
    std::shared_ptr<ChatLookupJob> m_job;
};

} // namespace lumora
