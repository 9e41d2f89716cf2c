// Reading what the server sends, from tags of the library's own parser:
// room invitations, discovered rooms and stream error conditions.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatDiscoverHandler.h"
#include "services/chat/RoomInvitation.h"

namespace {

// The reader takes an x element for an invitation only under this namespace; the
// jabber:x:conference row holds an invite as well and still expects false.
const std::string MUC_USER = "http://jabber.org/protocol/muc#user";

TEST(RoomInvitationReader, ReadsTheInviteAndTheNameBesideIt)
{
    const struct {
        const char* what;
        std::string xml;
        // False in a row means that Read alone is checked: the loop goes on to the next row, and
        // the empty columns after it are never compared.
        bool invitation;
        const char* from;
        const char* reason;
        const char* password;
        // True just where the invite holds a continue element, as in the second row.
        bool cont;
        // Read from an invitorName that is a direct child of the message, beside x. One nested in
        // x or in invite leaves this empty, and so does an empty element.
        const char* name;
        // Where a message has several bodies, the one without xml:lang is expected: "join us" and
        // not "komm".
        const char* body;
    } cases[] = {
        {"as the room forwards it",
         "<message from='1-a@conf.l' to='bob@l/K'><x xmlns='" + MUC_USER +
             "'><invite from='1-a@conf.l/Alice'><reason>r</reason></invite><password>pw</password></x>"
             "<invitorName>Alice</invitorName><body>join us</body><body xml:lang='de'>komm</body></message>",
         true, "1-a@conf.l/Alice", "r", "pw", false, "Alice", "join us"},
        {"without name, reason or body",
         "<message from='1-a@conf.l'><x xmlns='" + MUC_USER + "'><invite from='a@l'><continue/></invite></x></message>",
         true, "a@l", "", "", true, "", ""},
        {"an empty name", "<message from='r@c'><x xmlns='" + MUC_USER + "'><invite/></x><invitorName/></message>",
         true, "", "", "", false, "", ""},
        {"a name inside x is not read",
         "<message from='r@c'><x xmlns='" + MUC_USER + "'><invite from='a@l'/><invitorName>Alice</invitorName></x></message>",
         true, "a@l", "", "", false, "", ""},
        {"a name inside invite is not read",
         "<message from='r@c'><x xmlns='" + MUC_USER + "'><invite from='a@l'><invitorName>Alice</invitorName></invite></x></message>",
         true, "a@l", "", "", false, "", ""},
        {"x without invite", "<message from='r@c'><x xmlns='" + MUC_USER + "'><decline from='a@l'/></x>"
                             "<invitorName>Alice</invitorName></message>",
         false, "", "", "", false, "", ""},
        {"x of another namespace", "<message from='r@c'><x xmlns='jabber:x:conference'><invite/></x></message>", false, "", "", "", false, "", ""},
        {"no x at all", "<message from='r@c'><body>hi</body></message>", false, "", "", "", false, "", ""},
        {"not a message", "<presence from='r@c'><x xmlns='" + MUC_USER + "'><invite/></x></presence>", false, "", "", "", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ParsedStanza stanza(c.xml);
        // Read also returns false for a null tag, so without this stop a row expecting false would
        // pass on XML that never parsed.
        ASSERT_NE(stanza.tag(), nullptr);
        lumora::RoomInvitation invitation;
        ASSERT_EQ(lumora::RoomInvitation::Read(stanza.tag(), invitation), c.invitation);
        if (!c.invitation)
            continue;
        // The room is the sender of the message, not of the invite: a message from r@c with a bare
        // invite still names the room r@c.
        EXPECT_EQ(invitation.room.full(), stanza.tag()->findAttribute("from"));
        EXPECT_EQ(invitation.from.full(), c.from);
        EXPECT_EQ(invitation.reason, c.reason);
        EXPECT_EQ(invitation.password, c.password);
        EXPECT_EQ(invitation.cont, c.cont);
        EXPECT_EQ(invitation.invitorName, c.name);
        EXPECT_EQ(invitation.body, c.body);
    }
    // A null tag is answered with false, so a caller need not check for one first.
    lumora::RoomInvitation none;
    EXPECT_FALSE(lumora::RoomInvitation::Read(nullptr, none));
}

TEST(DiscoItemsReader, ReportsEachChildOfTheQueryInOrder)
{
    // Each child becomes one report, "ChatRoomFound jid|name", with an absent attribute left
    // empty: the item without a jid is reported as "|nameless". The last row shows that the first
    // child is read by its position, whatever its name or namespace. An answer with no query, or
    // an empty one, reports nothing.
    const struct {
        std::string xml;
        std::vector<std::string> found;
    } cases[] = {
        {"<iq type='result'><query xmlns='http://jabber.org/protocol/disco#items'>"
         "<item jid='1-a@conf.l' name='Alice room'/><item jid='1-b@conf.l'/><item name='nameless'/></query></iq>",
         {"ChatRoomFound 1-a@conf.l|Alice room", "ChatRoomFound 1-b@conf.l|", "ChatRoomFound |nameless"}},
        {"<iq type='result'><query xmlns='http://jabber.org/protocol/disco#items'/></iq>", {}},
        {"<iq type='result'/>", {}},
        // Only the first child is the query.
        {"<iq><first><item jid='x@y'/></first><second><item jid='z@y'/></second></iq>", {"ChatRoomFound x@y|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        lumora::KorvoChat chat;
        test::RecordingObserver rooms;
        // The handler is given only the chat, so what it finds reaches the recorder through the
        // chat's room observer, which must be registered before the read.
        chat.RegisterChatRoomObserver(&rooms);
        lumora::KorvoChatDiscoverHandler handler(&chat);
        test::ParsedStanza stanza(c.xml);
        handler.ReadDiscoItems(stanza.tag());
        EXPECT_EQ(rooms.calls, c.found);
    }
}

TEST(DiscoItemsReader, ReadsTheItemsTheLibraryParsed)
{
    lumora::KorvoChat chat;
    test::RecordingObserver rooms;
    chat.RegisterChatRoomObserver(&rooms);
    lumora::KorvoChatDiscoverHandler handler(&chat);
    test::ParsedStanza query("<query xmlns='http://jabber.org/protocol/disco#items'>"
                             "<item jid='1-a@conf.l' name='A'/><item jid='1-b@conf.l' name='B'/></query>");
    // The library builds the same object it would hand over for a real answer. The new extension
    // belongs to the caller, hence the unique_ptr.
    std::unique_ptr<gloox::StanzaExtension> items(gloox::Disco::Items().newInstance(query.tag()));
    ASSERT_TRUE(items);
    // The cast down is sound because an Items prototype makes only Items. Both rooms must come out
    // in the order of the query.
    handler.handleDiscoItems(gloox::JID("conf.l"), static_cast<const gloox::Disco::Items&>(*items), 0);
    EXPECT_EQ(rooms.calls, (std::vector<std::string>{"ChatRoomFound 1-a@conf.l|A", "ChatRoomFound 1-b@conf.l|B"}));
}

TEST(StreamErrorReader, NamesTheConditionSymbolically)
{
    // The condition is the child element's name. A text element beside it does not disturb the
    // reading, and a name the library does not know, such as made-up, gives the undefined
    // condition.
    const struct {
        std::string xml;
        gloox::StreamError error;
    } cases[] = {
        {"<stream:error xmlns:stream='http://etherx.jabber.org/streams'><conflict "
         "xmlns='urn:ietf:params:xml:ns:xmpp-streams'/><text>Replaced</text></stream:error>",
         gloox::StreamErrorConflict},
        {"<stream:error xmlns:stream='http://etherx.jabber.org/streams'><system-shutdown "
         "xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>",
         gloox::StreamErrorSystemShutdown},
        {"<stream:error xmlns:stream='http://etherx.jabber.org/streams'><made-up/></stream:error>",
         gloox::StreamErrorUndefined},
    };
    for (const auto& c : cases) {
        test::ParsedStanza stanza(c.xml);
        EXPECT_EQ(lumora::LumoraClient::ReadStreamError(stanza.tag()), c.error) << c.xml;
    }
    // Null gives the same value as an unknown condition, so a caller cannot tell the two apart by
    // the result.
    EXPECT_EQ(lumora::LumoraClient::ReadStreamError(nullptr), gloox::StreamErrorUndefined);
}

} // namespace
