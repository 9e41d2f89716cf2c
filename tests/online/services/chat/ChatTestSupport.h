#pragma once

// What the chat tests share: a facade with its two recording observers, a
// log of what a client sends, pumping facades in turn until a condition
// holds (within a deadline of real time) or the server has answered them all,
// and a fixture with a fresh folder holding oconf.bar, a driven clock and a
// real server.

#include "online/services/ProsodyServer.h"
#include "online/services/KorvoClock.h"
#include "online/services/RecordingObserver.h"
#include "TempDir.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/LumoraClient.h"
#include "services/chat/MUCRoom.h"

#include <gloox/dataform.h>
#include <gloox/event.h>
#include <gloox/eventhandler.h>

#include <gloox/loghandler.h>
#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Every piece of XML a client sends, in order (the library logs each send).
class OutgoingLog : public gloox::LogHandler
{
public:
    std::vector<std::string> sent;

    OutgoingLog() = default;
    ~OutgoingLog() override { detach(); }
    OutgoingLog(const OutgoingLog&) = delete;
    OutgoingLog& operator=(const OutgoingLog&) = delete;

    void attach(gloox::ClientBase* client)
    {
        m_client = client;
        client->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaXmlOutgoing, this);
    }
    void detach()
    {
        if (m_client)
            m_client->logInstance().removeLogHandler(this);
        m_client = nullptr;
    }
    // The client was deleted (with its log): nothing to detach from.
    void forgetClient() { m_client = nullptr; }
    void handleLog(gloox::LogLevel, gloox::LogArea area, const std::string& message) override
    {
        if (area == gloox::LogAreaXmlOutgoing)
            sent.push_back(message);
    }
    // The sent stanzas whose text holds the piece.
    std::vector<std::string> containing(const std::string& piece) const
    {
        std::vector<std::string> found;
        for (const std::string& s : sent)
            if (s.find(piece) != std::string::npos)
                found.push_back(s);
        return found;
    }

private:
    gloox::ClientBase* m_client = nullptr;
};

// Parses one stanza with the library's own parser; the tag is the caller's.
class ParsedStanza : public gloox::TagHandler
{
public:
    explicit ParsedStanza(const std::string& xml)
    {
        gloox::Parser parser(this, false);
        std::string text = xml;
        parser.feed(text);
    }
    ~ParsedStanza() override { delete m_tag; }
    ParsedStanza(const ParsedStanza&) = delete;
    ParsedStanza& operator=(const ParsedStanza&) = delete;

    void handleTag(gloox::Tag* tag) override
    {
        if (!m_tag)
            m_tag = tag;
        else
            delete tag;
    }
    const gloox::Tag* tag() const { return m_tag; }

private:
    gloox::Tag* m_tag = nullptr;
};

// Counts the server's answers to the pings a facade's client sent.
class PingAnswers : public gloox::EventHandler
{
public:
    void handleEvent(const gloox::Event& event) override
    {
        if (event.eventType() == gloox::Event::PingPong || event.eventType() == gloox::Event::PingError)
            ++count;
    }
    int count = 0;
};

// A chat facade with its chat and room observers.
struct ChatUser
{
    // Outlives the client, which may hold it for a ping unanswered.
    PingAnswers pings;
    lumora::KorvoChat chat;
    RecordingObserver events;
    RecordingObserver rooms;

    ChatUser()
    {
        chat.RegisterChatObserver(&events);
        chat.RegisterChatRoomObserver(&rooms);
    }
    bool saw(const std::string& line) const
    {
        return std::find(events.calls.begin(), events.calls.end(), line) != events.calls.end() ||
               std::find(rooms.calls.begin(), rooms.calls.end(), line) != rooms.calls.end();
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto* list : {&events.calls, &rooms.calls})
            for (const std::string& call : *list)
                n += call.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

// Updates every facade in turn until `done` holds; false past a deadline of
// real time (the server's pace), generous for a busy machine. The sleep is
// how often it looks.
inline bool pumpUntil(const std::vector<ChatUser*>& users, const std::function<bool()>& done, int ms = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        for (ChatUser* user : users)
            user->chat.Update();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Updates the facades until the server has answered a ping of each, one
// after another, twice round: whatever the server sent any of them before,
// for their own stanzas or for the others', has then arrived. Tests that
// show nothing (more) comes settle the facades so instead of waiting a time.
inline bool settle(const std::vector<ChatUser*>& users)
{
    for (int round = 0; round < 2; ++round) {
        for (ChatUser* user : users) {
            const int answered = user->pings.count;
            user->chat.GetClient()->xmppPing(gloox::JID(ProsodyServer::DOMAIN), &user->pings);
            // A std::function, so the stand-in's pumpUntil template is never the better match.
            if (!pumpUntil(users, std::function<bool()>([user, answered] { return user->pings.count > answered; })))
                return false;
        }
    }
    return true;
}

// The owner of a room it has joined asks the server to let members only in;
// the server's answer arrives as a second configuration result.
inline void makeMembersOnly(lumora::KorvoChatRoom& room)
{
    auto* form = new gloox::DataForm(gloox::TypeSubmit);
    form->addField(gloox::DataFormField::TypeHidden, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
    form->addField(gloox::DataFormField::TypeBoolean, "muc#roomconfig_membersonly", "1");
    room.GetRoom()->setRoomConfig(form);
}

// A fresh folder with oconf.bar for the server as the working folder, a
// driven clock, and the server running.
class ProsodyChatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
        m_previousFolder = here;
        m_folder.write("oconf.bar", ProsodyServer::chatConfig());
        ASSERT_EQ(chdir(m_folder.root().c_str()), 0);
        server = std::make_unique<ProsodyServer>(m_folder.path("prosody"));
        ASSERT_TRUE(server->registered()) << "prosodyctl could not register the users";
        if (startServer()) {
            ASSERT_TRUE(server->start()) << "prosody did not come up on 127.0.0.1:5222";
        }
    }
    void TearDown() override
    {
        server.reset();
        if (!m_previousFolder.empty()) {
            EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
        }
    }
    virtual bool startServer() const { return true; }

    // Signs a user in and waits until the session stands.
    void signIn(ChatUser& user, const char* name)
    {
        ASSERT_EQ(user.chat.Login(name, ProsodyServer::PASSWORD), 1);
        ASSERT_TRUE(pumpUntil({&user}, [&] { return user.saw("ChatConnected"); })) << name << " did not sign in";
    }

    KorvoClock clock{1000};
    std::unique_ptr<ProsodyServer> server;

private:
    TempDir m_folder;
    std::string m_previousFolder;
};

// The room Alice's first room request makes on the server's conference service.
inline const char* const ROOM = "1-alice@conference.localhost";

} // namespace test
