#pragma once

// Feeds fuzzer bytes to a player-service component as reply bodies. The first
// byte picks a request id of the component and puts the body behind a valid
// success or failure envelope, so the parsers see most inputs; an odd first
// byte hands the bytes over raw, for the envelope itself.

#include "services/korvo/KorvoObserver.h"
#include "services/korvo/KorvoWebComponent.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fuzz {

// Touches every text it is handed, so that a text past its end shows.
class ReadingObserver : public lumora::KorvoObserver
{
public:
    size_t bytes = 0;

    void OnMenuItemClicked(int) override {}
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, const char* text, int length) override
    {
        for (int i = 0; i < length; ++i)
            bytes += static_cast<unsigned char>(text[i]);
    }
    void OnRequestFailure(int, int) override {}
    void OnChatConnected() override {}
    void OnChatDisconnect(int) override {}
    void OnChatRoster(const char*, const char*, const char*, int) override {}
    void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
    void OnChatSession(const char*) override {}
    void OnChatMessage(const char*, const char*) override {}
    void OnChatAddBuddy(const char*) override {}
    void OnChatRemoveBuddy(const char*) override {}
    void OnChatBuddyRequest(const char*, const char*) override {}
    void OnChatRoomInvitation(const char*, const char*, const char*, const char*, const char*) override {}
    void OnChatRoomMessage(const char*, const char*, const char*) override {}
    void OnChatRoomFound(const char*, const char*) override {}
    void OnChatRoomPresence(const char*, const char*, int) override {}
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomLost(const char*, int, const char*) override {}
    void OnChatRoomConfigResult(const char*, bool) override {}
};

inline void feedReply(lumora::KorvoWebComponent& component, const uint8_t* data, size_t size,
                      const std::vector<int>& ids)
{
    ReadingObserver observer;
    component.RegisterObserver(&observer);
    std::string body;
    if (size > 0 && (data[0] & 1) == 0 && !ids.empty()) {
        const int id = ids[(data[0] >> 1) % ids.size()];
        const char* status = (data[0] & 0x80) ? "e" : "s";
        body = "f|" + std::to_string(id) + "|r|" + status + "|";
        body.append(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        body.assign(reinterpret_cast<const char*>(data), size);
    }
    component.TakeReply(body.data(), static_cast<int>(body.size()));
    component.RegisterObserver(nullptr);
}

} // namespace fuzz
