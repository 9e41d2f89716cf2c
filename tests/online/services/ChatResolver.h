#pragma once

// The chat's name lookup answered by the test for as long as the object
// lives: a name given addresses gets them, a name set never to answer waits
// (as behind a name server that never answers) until released or the object
// goes, and any other name has none (as a name server's "no such name").
// A held lookup that nobody releases for a minute (a caller that waits for it
// on its own thread would never get to) ends unanswered, as a failure naming
// the name.
// The lookups' threads share the state with it, so that one still waiting
// when the test ends finds it there; the object waits, by condition with a
// deadline generous for a busy machine, until every thread it released has
// ended, and gives the system's resolver back.

#include "online/services/UnansweredHost.h"

#include "services/chat/ChatLookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

class ChatResolver
{
public:
    ChatResolver() : m_state(std::make_shared<State>()), m_threadsBefore(lumora::ChatLookup::ThreadsUnderWay())
    {
        lumora::ChatLookup::SetResolver(
            [state = m_state](const std::string& host, int, std::vector<lumora::ChatLookup::Address>& found) {
                std::unique_lock<std::mutex> hold(state->lock);
                ++state->asked[host];
                if (state->silent.count(host)) {
                    ++state->waiting;
                    const int round = state->releases;
                    if (!state->changed.wait_for(hold, HELD_AT_MOST, [&] { return state->releases != round; }))
                        ADD_FAILURE() << "the lookup of " << host << " was held for "
                                      << std::chrono::duration_cast<std::chrono::seconds>(HELD_AT_MOST).count()
                                      << " s and never released: its caller waits for it";
                    --state->waiting;
                    return false;
                }
                const auto known = state->addresses.find(host);
                if (known == state->addresses.end())
                    return false;
                found = known->second;
                return !found.empty();
            });
    }
    ~ChatResolver()
    {
        lumora::ChatLookup::SetResolver(nullptr);
        release();
        endedThreads();
    }
    ChatResolver(const ChatResolver&) = delete;
    ChatResolver& operator=(const ChatResolver&) = delete;

    // Each "address" is an IPv4 or IPv6 address and a port.
    void answer(const std::string& name, const std::vector<std::pair<std::string, int>>& addresses)
    {
        std::vector<lumora::ChatLookup::Address> found;
        for (const auto& [text, port] : addresses) {
            lumora::ChatLookup::Address address{};
            UnansweredHost::Address(text.c_str(), port, address.address, address.length);
            found.push_back(address);
        }
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->addresses[name] = found;
    }
    void neverAnswer(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->silent.insert(name);
    }
    // The lookups of the name asked for so far.
    int asked(const std::string& name) const
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        const auto count = m_state->asked.find(name);
        return count == m_state->asked.end() ? 0 : count->second;
    }
    // The lookups waiting now.
    int waiting() const
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        return m_state->waiting;
    }
    // Every lookup waiting now ends, finding nothing, as a resolver that
    // gives up at last.
    void release()
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        ++m_state->releases;
        m_state->changed.notify_all();
    }
    // True once the lookup threads started since the object was made have
    // ended, within a deadline of real time (the sleep is how often it looks).
    bool endedThreads() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lumora::ChatLookup::ThreadsUnderWay() > m_threadsBefore) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    int threadsStarted() const { return lumora::ChatLookup::ThreadsUnderWay() - m_threadsBefore; }

private:
    // Far above what a test holds a lookup for, on a busy machine too.
    static constexpr std::chrono::minutes HELD_AT_MOST{1};

    struct State
    {
        mutable std::mutex lock;
        std::condition_variable changed;
        std::map<std::string, std::vector<lumora::ChatLookup::Address>> addresses;
        std::set<std::string> silent;
        std::map<std::string, int> asked;
        int waiting = 0;
        int releases = 0;
    };
    std::shared_ptr<State> m_state;
    const int m_threadsBefore;
};

} // namespace test
