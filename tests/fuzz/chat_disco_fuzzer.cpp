// Discovered rooms as the server sends them: any text, parsed by the XMPP
// library's own parser, each tag read as a discovery result and reported
// to an observer that reads every text.

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatDiscoverHandler.h"
#include "services/korvo/KorvoObserver.h"

#include <gloox/parser.h>
#include <gloox/tag.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Only OnChatRoomFound does any work; the other callbacks are empty.
class ReadingObserver : public lumora::KorvoObserver
{
public:
    // Adds up over the whole run, since the one observer is static; nothing checks the total.
    size_t seen = 0;
    // The strlen calls walk both texts up to their NUL, so each must be non-null and terminated:
    // "a@b" with "hi" adds 5.
    void OnChatRoomFound(const char* jid, const char* name) override { seen += std::strlen(jid) + std::strlen(name); }
    void OnMenuItemClicked(int) override {}
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, const char*, int) override {}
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
    void OnChatRoomPresence(const char*, const char*, int) override {}
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomLost(const char*, int, const char*) override {}
    void OnChatRoomConfigResult(const char*, bool) override {}
};

// The parser is made with its default ownership and deletes each tag after handleTag returns, so
// the tag must be neither deleted nor kept here.
class DiscoReader : public gloox::TagHandler
{
public:
    explicit DiscoReader(lumora::KorvoChatDiscoverHandler& handler) : m_handler(handler) {}
    void handleTag(gloox::Tag* tag) override { m_handler.ReadDiscoItems(tag); }

private:
    // Not owned; the handler has to outlive this reader.
    lumora::KorvoChatDiscoverHandler& m_handler;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One facade for the run: it reads its configuration file when made.
    static lumora::KorvoChat chat;
    // Static like the chat, which is handed its address and lives on between inputs.
    static ReadingObserver observer;
    chat.RegisterChatRoomObserver(&observer);
    // Made anew for each input and declared before the reader and parser, which are destroyed
    // first.
    lumora::KorvoChatDiscoverHandler handler(&chat);
    DiscoReader reader(handler);
    gloox::Parser parser(&reader);
    std::string text(reinterpret_cast<const char*>(data), size);
    // Rooms are reported during this call, so the observer is registered before it. The result is
    // ignored: malformed text just ends the parse, after the tags already completed were read.
    parser.feed(text);
    return 0;
}
