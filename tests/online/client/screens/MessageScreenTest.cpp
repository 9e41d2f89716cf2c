// The mailbox screen with the service's replies handed in directly: lists,
// taps and drags, reading with the link, writing and sending, friend
// requests, the sent box and deleting. Requests go to an address where
// nothing listens and are read back as the text they would send.

#include "online/client/app/TestClient.h"
#include "online/client/input/TouchEvents.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"

#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/text/Base64.h"
#include "client/text/MessageDate.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "pdl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Screen = LumoraStateMessage;

// Returns the Base64 text of the bytes. The encoder allocates its result with new[], so it is
// copied into a string and then freed here with delete[].
std::string b64(const std::string& text)
{
    char* out = nullptr;
    int length = 0;
    lumora::base64_encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), out,
                          length);
    // Building a std::string from a null pointer is undefined, so no result counts as the empty
    // text.
    std::string encoded = out ? out : "";
    delete[] out;
    return encoded;
}

using test::touch;

// id^type^title^sender^sender number^time^read
std::string header(int id, int type, const std::string& title, const char* sender = "alice", int read = 0)
{
    // The title goes in as given, so a caller that wants it encoded passes it through b64() first.
    // With read left at 0 the message counts as new.
    return std::to_string(id) + "^" + std::to_string(type) + "^" + title + "^" + sender +
           "^1002^2009-03-07 08:05:09^" + std::to_string(read);
}

// One row of the friends list, the answer to request 61. Its number and name match the sender that
// header() writes by default, which makes alice a known friend in the reading tests.
const char* const ALICE_FRIEND = "1002^alice^FR^4.5,1,9^120^1^Vuz^9^FR^s5^1:2";

// Each test gets its own client with the string tables loaded and the user logged in as bob. Tests
// drive the screen through open(), hand in answers with reply(), and check the requests through
// sent().
class MessageScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        client->Update();
        client->LoadStrings();
        // The tests compare box texts with GetString() results. With unread tables both sides
        // would be "?" and those checks would pass for nothing, so setup stops here instead.
        ASSERT_STRNE(lumora::GetString(177, 0), "?") << "the generated string tables are read";
        ASSERT_NE(client->GetFont(Screen::TEXT_FONT), nullptr);
        // The number set here comes back as "u|77|" in every request text the tests expect.
        for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                 LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
                 LumoraState::m_gl_userFriend})
            c->SetUID("77");
        // No observer is registered while the profile reply below is taken in, as no message
        // screen is open yet.
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        // Makes the account's own name "bob", which AddFriendShowsOnlyForAStranger relies on for a
        // message from oneself.
        reply(*LumoraState::m_gl_user, "f|81|r|s|x|1001|x|bob");
        // The list of platform calls outlives a client, so it is emptied for the test that counts
        // exactly one browser launch.
        platform::pdlClearCalls();
    }
    void TearDown() override
    {
        // The client goes first, while the resource path it was built with is still set. From here
        // on the screen pointer must not be used.
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // Pushes a new screen and remembers it as the current one. With a friend's name it starts in
    // the writing view, without one in the inbox. After a pop the pointer is stale until the next
    // open().
    Screen* open(const char* friendName = nullptr)
    {
        screen = new Screen(client.get(), friendName);
        client->PushLumoraState(screen);
        return screen;
    }
    // Hands a body to the component as if the service had just answered. The number after "f|"
    // names the request being answered, and "s" marks success.
    static void reply(lumora::KorvoWebComponent& component, const std::string& body)
    {
        component.TakeReply(body.c_str(), static_cast<int>(body.size()));
    }
    static lumora::KorvoMessage& messages() { return *LumoraState::m_gl_message; }
    static lumora::KorvoUserFriend& friends() { return *LumoraState::m_gl_userFriend; }
    // Builds a list reply whose count always agrees with its rows: list(75, {}) gives
    // "f|75|r|s|x|0|x", and two rows a and b give "f|75|r|s|x|2|x|a|b".
    static std::string list(int request, const std::vector<std::string>& rows)
    {
        std::string body = "f|" + std::to_string(request) + "|r|s|x|" + std::to_string(rows.size()) + "|x";
        for (const std::string& row : rows)
            body += "|" + row;
        return body;
    }
    void inbox(const std::vector<std::string>& rows) { reply(messages(), list(75, rows)); }
    // The text stays readable after its reply was taken in, so tests can save it and compare later
    // to show that no different request followed.
    static std::string sent(lumora::KorvoWebComponent& component) { return test::sentText(component); }
    static std::string text(int id) { return lumora::GetString(id, 0); }

    // Press and release at one point with no held step between, given straight to the screen
    // rather than through the client's event handling.
    void tap(int x, int y)
    {
        screen->HandleEvent(touch(lumora::_event::TYPE_PRESS, x, y));
        screen->HandleEvent(touch(lumora::_event::TYPE_RELEASE, x, y));
    }
    // The whole distance is covered in a single held step, and the release adds no movement of its
    // own. Going from 230 to 60 therefore moves the content by 170 at once.
    void drag(int x, int fromY, int toY)
    {
        screen->HandleEvent(touch(lumora::_event::TYPE_PRESS, x, fromY));
        screen->HandleEvent(touch(lumora::_event::TYPE_HELD, x, toY));
        screen->HandleEvent(touch(lumora::_event::TYPE_RELEASE, x, toY));
    }
    // A point 20 pixels below the row's upper edge. It does not take scrolling into account, so it
    // fits only while the list's offset is 0.
    static int rowY(int row) { return Screen::LIST_TOP + row * Screen::ROW_HEIGHT + 20; }
    bool visible(int id) const { return screen->GetReadMenu()->GetItemById(id)->IsVisible(); }

    // Opens inbox row 0 of a player's message whose body is `body` and whose
    // sender's friends are `friendRows`.
    void read(const std::string& body, const std::vector<std::string>& friendRows = {ALICE_FRIEND},
              const char* sender = "alice")
    {
        // An ASSERT that fails in this helper returns from the helper only. The calling test
        // carries on with the failure recorded, so later failures may just follow from the first.
        open();
        inbox({header(11, 2, b64("hi"), sender)});
        // Row 0 is selected already: one tap opens it.
        tap(200, rowY(0));
        ASSERT_EQ("f|76|i|42|u|77|m|11|", sent(messages()));
        reply(messages(), "f|76|r|s|" + b64(body));
        // The friends list is asked for only once the body has arrived, and the reading view
        // appears after that second reply, since the add-friend button depends on it.
        ASSERT_EQ("f|61|i|42|u|77|a|0|c|0|", sent(friends()));
        reply(friends(), list(61, friendRows));
        ASSERT_EQ(Screen::VIEW_READ, screen->GetView());
    }

    test::KorvoServiceFolder folder{test::offlineConfig()};
    std::unique_ptr<test::TestClient> client;
    // Not owned: the client's state stack holds the screen.
    Screen* screen = nullptr;
};

// With no row selected, delete opens no question, and a tap where row 0 would be neither selects
// nor opens anything.
TEST_F(MessageScreen, AnEmptyInboxSelectsNothingAndDeleteAsksNothing)
{
    open();
    EXPECT_EQ(-1, screen->GetSelectedRow());
    inbox({});
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    EXPECT_EQ(-1, screen->GetSelectedRow());
    screen->OnMenuItemClicked(Screen::ID_DELETE);
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    tap(200, rowY(0));
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    EXPECT_EQ(0, Screen::GetNewMsgCount());
}

// Each message past the fourth adds 46 pixels of scrolling: five give 46 and seven give 3 * 46 =
// 138.
TEST_F(MessageScreen, TheListScrollsOnlyPastFourMessages)
{
    const struct {
        int count;
        int largest;
    } cases[] = {{1, 0}, {4, 0}, {5, 46}, {7, 138}};
    // One screen serves every case, so each new list must also start again at offset 0 with row 0
    // selected.
    open();
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (int i = 0; i < c.count; ++i)
            rows.push_back(header(10 + i, 2, b64("s")));
        // Replaces the last row by a read one, so a list of one message has 0 new ones and a list
        // of seven has 6.
        rows.back() = header(99, 2, b64("s"), "alice", 1);
        inbox(rows);
        // 170 pixels up is more than the largest offset of 138, so this checks the stop at the
        // end; the drag back checks the stop at 0.
        drag(200, 230, 60);
        EXPECT_EQ(c.largest, screen->GetOffset()) << c.count;
        EXPECT_EQ(0, screen->GetSelectedRow()) << "a drag selects nothing";
        drag(200, 60, 230);
        EXPECT_EQ(0, screen->GetOffset()) << c.count;
        EXPECT_EQ(c.count - 1, Screen::GetNewMsgCount()) << "the last one is read";
    }
}

TEST_F(MessageScreen, AFirstTapSelectsASecondOpensAndADragDoesNeither)
{
    open();
    inbox({header(11, 2, b64("a")), header(12, 32, "b"), header(13, 1, "c")});
    EXPECT_EQ(0, screen->GetSelectedRow());
    // Kept to show below that none of the selecting and dragging sent another request.
    const std::string fetched = sent(messages());

    tap(200, rowY(1));
    EXPECT_EQ(1, screen->GetSelectedRow());
    // More than 2 pixels in one step is a drag, whatever it ends on.
    drag(200, rowY(2), rowY(2) + 3);
    EXPECT_EQ(1, screen->GetSelectedRow());
    // Row 1 is selected already, so a movement of 3 pixels mistaken for a tap would open it.
    drag(200, rowY(1), rowY(1) - 3);
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    // Outside the rows' columns and below the last row nothing happens.
    tap(20, rowY(2));
    tap(200, rowY(3));
    EXPECT_EQ(1, screen->GetSelectedRow());
    EXPECT_EQ(fetched, sent(messages()));

    // Two pixels are still a tap.
    screen->HandleEvent(touch(lumora::_event::TYPE_PRESS, 200, rowY(1)));
    screen->HandleEvent(touch(lumora::_event::TYPE_HELD, 200, rowY(1) + 2));
    screen->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 200, rowY(1) + 2));
    // The second tap on row 1 asks for message 12, that row's id, and the screen waits for the
    // reply.
    EXPECT_EQ(Screen::VIEW_WAIT, screen->GetView());
    EXPECT_TRUE(screen->IsProcess());
    EXPECT_EQ("f|76|i|42|u|77|m|12|", sent(messages()));
}

TEST_F(MessageScreen, TheSubjectIsTheBodysStartUpToItsFirstLineBreak)
{
    const std::string accented = "\xc3\xa9";
    std::string twenty;
    // Twenty characters of two bytes each make 40 bytes. The subject holds at most 31, which would
    // split the sixteenth character, so it ends after fifteen characters, at 30 bytes.
    for (int i = 0; i < 20; ++i)
        twenty += accented;
    const struct {
        std::string body;
        std::string subject;
    } cases[] = {
        {std::string(40, 'a'), std::string(31, 'a')},
        {"\nhello", ""},
        {"hi\r\nthere", "hi"},
        {"short", "short"},
        // Never half a character.
        {twenty, twenty.substr(0, 30)},
    };
    for (const auto& c : cases) {
        // Opening for a friend goes straight to the writing view with the recipient filled in, so
        // only the body has to be set.
        open("alice");
        std::strcpy(screen->GetBody(), c.body.c_str());
        screen->OnMenuItemClicked(LumoraState::ID_GO);
        EXPECT_EQ(c.subject, screen->GetSubject());
        // Only the subject is shortened: the body is sent whole, line breaks included, and both
        // travel in Base64.
        EXPECT_EQ("f|77|i|42|u|77|t|2|l|" + b64(c.subject) + "|o|" + b64(c.body) + "|n|alice|", sent(messages()));
        EXPECT_EQ(Screen::VIEW_WAIT, screen->GetView());
        // Every case opens a screen of its own, so this one leaves the stack before the next is
        // pushed.
        client->PopLumoraState(false);
    }
}

// A name with a dot, an empty name and an empty body each give a text of their own under the same
// title, and closing the box leads back to the writing view.
TEST_F(MessageScreen, SendingChecksTheRecipientAndTheBodyFirst)
{
    const struct {
        const char* recipient;
        const char* body;
        std::string shown;
    } cases[] = {
        {"a.b", "hi", LumoraState::GetErrorString(67)},
        {"", "hi", text(179)},
        {"bob", "", text(188)},
    };
    open();
    for (const auto& c : cases) {
        // From the second case on this is chosen while the writing view is already showing, which
        // must stay open.
        screen->OnMenuItemClicked(Screen::ID_NEW);
        ASSERT_EQ(Screen::VIEW_WRITE, screen->GetView());
        std::strcpy(screen->GetRecipient(), c.recipient);
        std::strcpy(screen->GetBody(), c.body);
        screen->OnMenuItemClicked(LumoraState::ID_GO);
        EXPECT_EQ(Screen::VIEW_BOX, screen->GetView()) << c.recipient;
        EXPECT_EQ(text(22), screen->GetMessageBox()->GetTitle());
        EXPECT_EQ(c.shown, screen->GetMessageBox()->GetText()) << c.recipient;
        EXPECT_EQ("", sent(messages())) << "nothing is sent";
        tap(240, 160);
        EXPECT_EQ(Screen::VIEW_WRITE, screen->GetView());
    }

    // The service not knowing the name reads as a bad name too.
    std::strcpy(screen->GetRecipient(), "nobody");
    std::strcpy(screen->GetBody(), "hi");
    screen->OnMenuItemClicked(LumoraState::ID_GO);
    // Error 58 in answer to the send request is shown with the text of error 67, the same one the
    // malformed name "a.b" gets.
    screen->OnRequestFailure(77, 58);
    EXPECT_STREQ(LumoraState::GetErrorString(67), screen->GetMessageBox()->GetText());
    tap(240, 160);
    EXPECT_EQ(Screen::VIEW_WRITE, screen->GetView());
}

TEST_F(MessageScreen, AFriendRequestOpensAsAQuestionAndEitherAnswerFetchesTheInboxAgain)
{
    const struct {
        int button;
        int accepted;
    } cases[] = {{Screen::ID_YES, 1}, {Screen::ID_NO, 0}};
    for (const auto& c : cases) {
        open();
        const std::vector<std::string> rows = {header(12, 4, "eW8=", "carol", 1)};
        inbox(rows);
        tap(200, rowY(0));
        // The tap alone does not fetch the request's text: the last request is still the list's,
        // and message 12 is asked for only after that list is answered.
        EXPECT_EQ("f|75|i|42|u|77|t|1,2,4,8,16,32|r|0|a|0|c|0|", sent(messages()));
        inbox(rows);
        EXPECT_EQ("f|76|i|42|u|77|m|12|", sent(messages()));
        // Unlike the ordinary messages read elsewhere here, this body is handed over as plain text
        // and must appear unchanged in the question.
        reply(messages(), "f|76|r|s|carol wants to be your friend");
        ASSERT_EQ(Screen::VIEW_BOX, screen->GetView());
        EXPECT_TRUE(screen->GetMessageBox()->IsQuestion());
        EXPECT_STREQ("carol wants to be your friend", screen->GetMessageBox()->GetText());

        screen->OnMenuItemClicked(c.button);
        // Both answers use request 62 with the sender's name; only the last value differs, 1 for
        // yes and 0 for no.
        EXPECT_EQ("f|62|i|42|u|77|n|carol|c|" + std::to_string(c.accepted) + "|", sent(friends()));
        reply(friends(), "f|62|r|s");
        EXPECT_EQ("f|75|i|42|u|77|t|1,2,4,8,16,32|r|0|a|0|c|0|", sent(messages()));
        inbox(rows);
        EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
        client->PopLumoraState(false);
    }
}

TEST_F(MessageScreen, OpenedForAFriendItWritesAtOnceAndClosesAfterTheSentNotice)
{
    // The state under the screen, remembered to recognise that the screen has closed itself.
    LumoraState* below = client->GetCurState();
    open("averyveryverylongname");
    EXPECT_EQ(Screen::VIEW_WRITE, screen->GetView());
    // The name of 21 characters is cut to the 15 that the recipient field takes.
    EXPECT_STREQ("averyveryverylo", screen->GetRecipient());
    EXPECT_TRUE(screen->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());

    std::strcpy(screen->GetRecipient(), "alice");
    std::strcpy(screen->GetBody(), "hello");
    screen->OnMenuItemClicked(LumoraState::ID_GO);
    reply(messages(), "f|77|r|s");
    EXPECT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_EQ(text(241), screen->GetMessageBox()->GetTitle());
    EXPECT_EQ(text(178), screen->GetMessageBox()->GetText());
    // The notice belongs to the screen, which therefore stays on top until the tap that dismisses
    // it.
    EXPECT_EQ(screen, client->GetCurState());
    tap(240, 160);
    EXPECT_EQ(below, client->GetCurState());

    // Back from the writing view closes it at once as well.
    open("alice");
    screen->OnMenuItemClicked(LumoraState::ID_BACK);
    EXPECT_EQ(below, client->GetCurState());
}

TEST_F(MessageScreen, SentFromTheMenuTheNoticeFollowsTheFetchedInbox)
{
    open();
    inbox({});
    screen->OnMenuItemClicked(Screen::ID_NEW);
    EXPECT_TRUE(screen->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());
    std::strcpy(screen->GetRecipient(), "alice");
    std::strcpy(screen->GetBody(), "hello");
    screen->OnMenuItemClicked(LumoraState::ID_GO);
    reply(messages(), "f|77|r|s");
    // The send has succeeded, but the inbox is fetched again first, and the notice waits for that
    // list. A screen opened for a friend shows it at once instead.
    EXPECT_EQ(Screen::VIEW_WAIT, screen->GetView());
    inbox({header(11, 2, b64("x"))});
    EXPECT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_EQ(text(178), screen->GetMessageBox()->GetText());
    EXPECT_FALSE(screen->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());
    tap(240, 160);
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    // Opened without a friend's name, the screen survives the notice and falls back to the inbox.
    EXPECT_EQ(screen, client->GetCurState());
}

TEST_F(MessageScreen, AMessageShowsItsFirstLinkAndATapOnItGoesToTheBrowser)
{
    // The scheme is recognised in capitals, the link ends at the space before "b", and the second
    // address is ignored.
    read("Look at HTTP://example.org/a b and http://other.org");
    EXPECT_STREQ("hi", messages().getMsgTitle(0)) << "the subject was decoded";
    EXPECT_STREQ("Look at HTTP://example.org/a b and http://other.org", messages().getMsgBody());
    EXPECT_STREQ("HTTP://example.org/a", screen->GetLinkText());
    EXPECT_TRUE(visible(Screen::ID_REPLY));
    EXPECT_FALSE(visible(Screen::ID_ADD_FRIEND)) << "alice is a friend already";

    CLumoraFont* font = client->GetFont(Screen::TEXT_FONT);
    // Measuring stores the width in the font, where GetStringSize() picks it up, so no other text
    // may be measured in between.
    font->UpdateStringSizeEN("Look at ");
    const MessageLink::Place& place = screen->GetLinkPlace();
    // The text begins at 105 across and 115 down, so the link starts after the width of "Look at
    // ". Equal start and end heights mean it fits on one line.
    EXPECT_EQ(105 + font->GetStringSize(), place.startX);
    EXPECT_EQ(115, place.startY);
    EXPECT_EQ(115, place.endY);
    EXPECT_GT(place.endX, place.startX);

    // A press outside that ends on the link is no tap on it.
    const int x = (place.startX + place.endX) / 2;
    const int y = place.startY + 4;
    screen->HandleEvent(touch(lumora::_event::TYPE_PRESS, 300, 250));
    screen->HandleEvent(touch(lumora::_event::TYPE_RELEASE, x, y));
    EXPECT_TRUE(platform::pdlCalls().empty());
    tap(x, y);
    ASSERT_EQ(1u, platform::pdlCalls().size());
    // The browser gets the link as written, with its capitals kept.
    EXPECT_EQ((platform::PdlCall{"LaunchBrowser", 0, "HTTP://example.org/a"}), platform::pdlCalls()[0]);
    EXPECT_EQ(Screen::VIEW_READ, screen->GetView());

    // A lost connection while reading shows its error over the message and returns to it.
    screen->OnNetworkError();
    EXPECT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_STREQ(LumoraState::GetErrorString(LumoraState::CODE_NETWORK_ERROR), screen->GetMessageBox()->GetText());
    tap(240, 160);
    EXPECT_EQ(Screen::VIEW_READ, screen->GetView());
    // The counter is static and outlives the screen, so the lost connection above must not be
    // carried into later tests.
    LumoraState::m_iKeepFailedCount = 0;
}

// Friends are matched without regard to case, so "ALICE" is known too. The account's own name,
// bob, gets no button even with an empty friends list.
TEST_F(MessageScreen, AddFriendShowsOnlyForAStranger)
{
    const struct {
        const char* sender;
        std::vector<std::string> friendRows;
        bool shown;
    } cases[] = {
        {"alice", {ALICE_FRIEND}, false},
        {"ALICE", {ALICE_FRIEND}, false},
        {"alice", {}, true},
        {"bob", {}, false},
    };
    for (const auto& c : cases) {
        read("hello", c.friendRows, c.sender);
        EXPECT_EQ(c.shown, visible(Screen::ID_ADD_FRIEND)) << c.sender;
        EXPECT_TRUE(visible(Screen::ID_REPLY));
        screen->OnMenuItemClicked(Screen::ID_REPLY);
        EXPECT_EQ(Screen::VIEW_WRITE, screen->GetView());
        EXPECT_STREQ(c.sender, screen->GetRecipient());
        client->PopLumoraState(false);
    }
}

TEST_F(MessageScreen, ALongMessageScrollsAndItsUnderlineFollows)
{
    std::string body = "http://top.org/x\n";
    for (int i = 0; i < 30; ++i)
        body += "line " + std::to_string(i) + "\n";
    read(body);
    CLumoraFont* font = client->GetFont(Screen::TEXT_FONT);
    ASSERT_GT(screen->GetPageLines(), Screen::VISIBLE_LINES);
    // Seven lines stay in view at the end of the text, and the spacing below the last line is not
    // scrolled to.
    const int largest = (screen->GetPageLines() - 7) * font->GetLineHeight() - font->GetLineSpacing();

    drag(200, 270, 130);
    EXPECT_EQ(140, screen->GetOffset());
    // The link's place moves with the text: 140 pixels up puts its start at -25, above the visible
    // page.
    EXPECT_EQ(115 - 140, screen->GetLinkPlace().startY);
    // Twenty more drags of 140 pixels ask for another 2800, enough to run into the end of the
    // text.
    for (int i = 0; i < 20; ++i)
        drag(200, 270, 130);
    EXPECT_EQ(largest, screen->GetOffset());
    EXPECT_EQ(Screen::BAR_RANGE, screen->GetBarPosition());
    drag(200, 115 + 1, 279);
    // From 116 to 279 is 163 pixels back. They count from the end itself, so the surplus of the
    // earlier drags was not stored up.
    EXPECT_EQ(largest - 163, screen->GetOffset());
}

TEST_F(MessageScreen, TheSentBoxOpensItsMessagesAndBackReturnsToIt)
{
    open();
    inbox({header(11, 2, b64("x"))});
    screen->OnMenuItemClicked(Screen::ID_SENT_BOX);
    EXPECT_EQ("f|92|i|42|u|77|t|2|a|0|c|0|", sent(messages()));
    // Sent rows have their own layout, with no type and the number before the name, so header()
    // cannot build them.
    reply(messages(), list(92, {"21^" + b64("ok") + "^1002^alice^2010-01-04 03:04:05^1"}));
    EXPECT_EQ(Screen::VIEW_SENT, screen->GetView());
    EXPECT_STREQ("ok", messages().getMsgTitle(0));
    tap(200, rowY(0));
    EXPECT_EQ("f|93|i|42|u|77|m|21|", sent(messages()));
    reply(messages(), "f|93|r|s|" + b64("see http://x.org"));
    // A sent message opens as soon as its body arrives, without the friends list being fetched
    // first.
    EXPECT_EQ(Screen::VIEW_READ, screen->GetView());
    EXPECT_TRUE(screen->IsReadingSent());
    EXPECT_STREQ("see http://x.org", messages().getMsgBody());
    EXPECT_STREQ("http://x.org", screen->GetLinkText());
    EXPECT_FALSE(visible(Screen::ID_REPLY));
    EXPECT_FALSE(visible(Screen::ID_ADD_FRIEND));

    screen->OnMenuItemClicked(Screen::ID_READ_DELETE);
    screen->OnMenuItemClicked(Screen::ID_YES);
    EXPECT_EQ("f|94|i|42|u|77|m|21|", sent(messages()));
    reply(messages(), "f|94|r|s");
    // After deleting from the sent box it is the sent list, request 92, that is loaded again and
    // not the inbox.
    EXPECT_EQ("f|92|i|42|u|77|t|2|a|0|c|0|", sent(messages()));
}

TEST_F(MessageScreen, DeleteAsksFirstAndNoKeepsTheMessage)
{
    open();
    const std::vector<std::string> rows = {header(11, 2, b64("a")), header(12, 2, b64("b"))};
    inbox(rows);
    tap(200, rowY(1));
    // Saved so that answering no can be shown to have sent nothing new.
    const std::string fetched = sent(messages());
    screen->OnMenuItemClicked(Screen::ID_DELETE);
    ASSERT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_EQ(text(177), screen->GetMessageBox()->GetText());
    EXPECT_TRUE(screen->GetMessageBox()->IsQuestion());
    screen->OnMenuItemClicked(Screen::ID_NO);
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
    EXPECT_EQ(fetched, sent(messages()));

    screen->OnMenuItemClicked(Screen::ID_DELETE);
    screen->OnMenuItemClicked(Screen::ID_YES);
    // Row 1 is still selected after the no, so it is message 12 that goes.
    EXPECT_EQ("f|78|i|42|u|77|m|12|", sent(messages()));
    reply(messages(), "f|78|r|s");
    EXPECT_EQ("f|75|i|42|u|77|t|1,2,4,8,16,32|r|0|a|0|c|0|", sent(messages()));
    // A failed fetch shows the error over the inbox and returns to it.
    screen->OnRequestFailure(75, 47);
    EXPECT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_STREQ(LumoraState::GetErrorString(47), screen->GetMessageBox()->GetText());
    tap(240, 160);
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
}

} // namespace

namespace {

// The seventh of March tells the layouts apart: languages 0 and 3 both use slashes, but only 0
// puts the month first.
TEST_F(MessageScreen, TheDateColumnFollowsTheClientsLanguage)
{
    const struct {
        int language;
        const char* date;
    } cases[] = {{0, "03/07/2009 08:05:09"}, {2, "07.03.2009 08:05:09"}, {3, "07/03/2009 08:05:09"}};
    for (const auto& c : cases) {
        client->SetLanguageIndex(c.language);
        char date[MessageDate::LONGEST] = {};
        Screen::GetDateTimeStrByLang("2009-03-07 08:05:09", date, sizeof date, -1);
        EXPECT_STREQ(c.date, date) << c.language;
    }
    client->SetLanguageIndex(0);
}

} // namespace
