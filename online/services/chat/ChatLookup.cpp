/*
 * Turns a host and port into socket addresses without making the caller wait. The constructor
 * settles an empty or numeric host on the spot; a name goes to a detached thread that runs the
 * current resolver. Thread and lookup meet in one shared job, whose flag goes up once the
 * addresses are in place, so callers poll Done before they use Addresses. The resolver setting and
 * the thread count are process-wide.
 */
#include "services/chat/ChatLookup.h"

#include <netdb.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace lumora {

// What a lookup's thread hands back. The thread and the lookup share it, so
// that neither outlives what the other still needs.
struct ChatLookupJob
{
    std::vector<ChatLookup::Address> addresses;
    std::atomic<bool> done{false};
};

namespace {

// Guards s_resolver, which SetResolver may replace while another thread starts a lookup.
std::mutex s_resolverLock;
ChatLookup::Resolver s_resolver;
std::atomic<int> s_threadsUnderWay{0};

ChatLookup::Resolver currentResolver()
{
    std::lock_guard<std::mutex> hold(s_resolverLock);
    // Returned as a copy, so a lookup keeps its resolver when SetResolver swaps it later.
    return s_resolver ? s_resolver : ChatLookup::Resolver(ChatLookup::SystemResolver);
}

bool readAddresses(const std::string& host, int port, int flags, std::vector<ChatLookup::Address>& found)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return false;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        ChatLookup::Address address = {};
        // An entry larger than sockaddr_storage is left out: the copy below would run past the
        // buffer.
        if (entry->ai_addrlen > sizeof address.address)
            continue;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        found.push_back(address);
    }
    freeaddrinfo(list);
    return !found.empty();
}

} // namespace

ChatLookup::ChatLookup(const std::string& host, int port) : m_job(std::make_shared<ChatLookupJob>())
{
    // A number, or no name at all, is known without asking anyone.
    if (host.empty() || readAddresses(host, port, AI_NUMERICHOST | AI_NUMERICSERV, m_job->addresses)) {
        m_job->done = true;
        return;
    }
    Resolver resolve = currentResolver();
    // Counted before the thread starts: a quick thread could otherwise take the count below zero.
    ++s_threadsUnderWay;
    try {
        std::thread([job = m_job, resolve = std::move(resolve), host, port]() mutable {
            {
                // Everything the thread holds goes before it counts itself off.
                const std::shared_ptr<ChatLookupJob> own = std::move(job);
                const Resolver ownResolve = std::move(resolve);
                std::vector<Address> found;
                if (ownResolve(host, port, found))
                    own->addresses = std::move(found);
                // Set after the addresses: whoever reads done as true then sees the finished
                // vector.
                own->done = true;
            }
            --s_threadsUnderWay;
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the name is not found.
        --s_threadsUnderWay;
        m_job->done = true;
    }
}

ChatLookup::~ChatLookup() = default;

bool ChatLookup::Done() const
{
    return m_job->done;
}

const std::vector<ChatLookup::Address>& ChatLookup::Addresses() const
{
    static const std::vector<Address> none;
    // Before done the thread may still be moving its result into the job, so an empty vector
    // stands in.
    return Done() ? m_job->addresses : none;
}

void ChatLookup::SetResolver(Resolver resolver)
{
    std::lock_guard<std::mutex> hold(s_resolverLock);
    s_resolver = std::move(resolver);
}

int ChatLookup::ThreadsUnderWay()
{
    return s_threadsUnderWay;
}

bool ChatLookup::SystemResolver(const std::string& host, int port, std::vector<Address>& found)
{
    return readAddresses(host, port, 0, found);
}

} // namespace lumora
