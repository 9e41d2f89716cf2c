// The friends screen without a server: the friends list arrives as a reply
// read into the component, taps and drags come as touch events, and the
// replies to what the screen asks for are read in the same way. What the
// screen sends shows as the component's request in flight.

#include "online/client/app/TestClient.h"
#include "online/client/graphics/UiSpriteFixture.h"

#include "client/CLumoraobject.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/CountryFlags.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/client/screens/GameStartWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tests look up menu frames as high as 270, so this count must stay above the highest frame
// they ask for.
const int kMenuFrames = 300;
const int kFlagFrames = 84;

// A client whose menu sprite draws frame f as one pixel taken at (f, 0) and
// whose flag sprite draws flag f at (f, 1), so the recorded regions name
// the frames painted.
class FramedClient : public test::TestClient
{
public:
    // The second argument is the source row written into every module, 0 for the menu and 1 for
    // the flags. It is the mark by which paintedFrames() tells the two sprites' regions apart, so
    // the rows must differ.
    FramedClient() : m_menu(sprite(kMenuFrames, 0)), m_flags(sprite(kFlagFrames, 1)) {}

    // Screens fetch their sprites by index through this override, so they paint with the one-pixel
    // art instead of the real one. An index other than 0 or 1 gives null, and the client keeps
    // ownership of what it returns.
    CLumoraASprite* GetASprite(int index) override
    {
        return index == 0 ? m_menu.sprite.get() : index == 1 ? m_flags.sprite.get() : nullptr;
    }

private:
    // The sprite is built from a pointer into bytes, so the two are kept together, and bytes is
    // declared first so that it is destroyed last. Moving an Art hands over the vector's buffer
    // without relocating it, so the address given to the sprite stays good.
    struct Art
    {
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<CLumoraASprite> sprite;
    };
    static Art sprite(int frames, int row)
    {
        contentgen::UiSprite art;
        // Frame f holds the single module f at offset (0, 0), so a painted frame is recorded as
        // one region whose source x is the frame number and whose destination is the place it was
        // painted at. Menu frame 90 painted at (437, 75) gives sx 90, sy 0, dx 437, dy 75.
        for (int f = 0; f < frames; ++f) {
            art.Modules.push_back({f, row, 1, 1});
            contentgen::UiFrame frame;
            frame.Modules.push_back({f, 0, 0, 0});
            art.Frames.push_back(frame);
        }
        Art made;
        made.bytes = test::uiSpriteFile(art);
        made.sprite = std::make_unique<CLumoraASprite>(reinterpret_cast<const char*>(made.bytes.data()), 0,
                                                       static_cast<int>(made.bytes.size()));
        return made;
    }
    Art m_menu;
    Art m_flags;
};

// Tests fill this by position and leave the rest to the defaults, so the order of the fields
// matters: {"carol", 2, "", "3.0,3,5"} sets name, state, avatar and reputation. The fifth value is
// the language; the country comes last.
struct Friend
{
    std::string name;
    int state = 1;
    std::string avatar = "";
    std::string reputation = "3.0,1,2";
    std::string language = "EN";
    std::string country = "DE";
};

// Builds the list reply as the component reads it: a header with request 61 and the number of
// friends, then one record a friend with its fields parted by ^. A lone alice with the defaults
// becomes "f|61|r|s|x|1|x|2001^alice^DE^3.0,1,2^15^1^Vuz^3^EN^^0".
std::string friendsReply(const std::vector<Friend>& friends)
{
    std::string reply = "f|61|r|s|x|" + std::to_string(friends.size()) + "|x";
    // Numbers go by position, starting at 2001, so a friend who changes place between two replies
    // also changes number. A test that reorders the list therefore shows the friend being found by
    // name.
    int number = 2000;
    for (const Friend& f : friends)
        reply += "|" + std::to_string(++number) + "^" + f.name + "^" + f.country + "^" + f.reputation + "^15^" +
                 std::to_string(f.state) + "^Vuz^3^" + f.language + "^" + f.avatar + "^0";
    return reply;
}

using test::GameStart;
using test::g_started;

// The user, friend, message and login components are static members of LumoraState, shared by
// every screen, while the client and its screens are new for each test. The helpers feed replies
// to the components and touches to the screen directly, so a test sees each step's result without
// running the client in between.
class FriendsScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        client.Update();
        // The resource path is a global, so it is set just for loading the strings and emptied
        // again before a test body runs.
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client.LoadStrings();
        g_lmoResourcePath[0] = '\0';
        // Later checks compare the shown text with text(id). If the tables were not read, both
        // sides could be "?" and agree for nothing; a failure here keeps the test body from
        // running.
        ASSERT_STRNE(text(210), "?") << "the generated string tables are read";
        // The observer is detached first so that no screen is told of this reply. It makes bob the
        // signed-in user, which the test about adding oneself relies on.
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        reply(LumoraState::m_gl_user, "f|81|r|s|x|1001|x|bob");
        test::watchGameStarts();
    }
    // Takes down the watcher that SetUp installed, as it is a global that would outlive the test.
    void TearDown() override { g_autoStartGameWatcher = nullptr; }

    static const char* text(int id) { return lumora::GetString(id, 0); }

    // Hands a reply to a component as if the server had sent it. The component's observer is
    // called before this returns, so the view and the next request can be checked on the following
    // line.
    template <typename Component>
    static void reply(Component* component, const std::string& body)
    {
        component->TakeReply(body.c_str(), static_cast<int>(body.size()));
    }

    // The friends component's list, then the screen over the sign-in page.
    LumoraStateFriends* open(const std::vector<Friend>& friends, char* picker = nullptr)
    {
        // A test may open several screens in turn. Without detaching the observer, the new list
        // would also reach the screen opened before.
        LumoraState::m_gl_userFriend->RegisterObserver(nullptr);
        reply(LumoraState::m_gl_userFriend, friendsReply(friends));
        // The client's stack takes the screen over, and the member is a plain pointer to the
        // latest one. With a picker buffer a tap on a friend writes the name there and leaves the
        // screen, instead of opening the card.
        screen = new LumoraStateFriends(&client, picker);
        client.PushLumoraState(screen);
        return screen;
    }

    // Sends the event straight to the screen, past the client. The pressed flag is set for a press
    // alone, so held and release events carry it as false.
    void touch(int type, int x, int y)
    {
        lumora::_event event{};
        event.type = type;
        event.pressed = type == lumora::_event::TYPE_PRESS;
        event.x = x;
        event.y = y;
        screen->HandleEvent(event);
    }
    void tap(int x, int y)
    {
        touch(lumora::_event::TYPE_PRESS, x, y);
        touch(lumora::_event::TYPE_RELEASE, x, y);
    }
    // A tap on the list's row i while the list is at the top.
    void tapRow(int i) { tap(200, 58 + 50 * i + 25); }

    // Works for a friend whose card can be opened, with the list at its top: row 1 is tapped at y
    // = 58 + 50 + 25 = 133. The ASSERT leaves this helper only; after a failure the calling test
    // still goes on.
    void openCard(int row)
    {
        tapRow(row);
        ASSERT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    }

    // The menu frames painted, by frame, with their places.
    std::multimap<int, std::pair<int, int>> paintedFrames(int row)
    {
        // Forgets what earlier paints recorded, so the counts are those of this one paint. The
        // parameter is the source row of the art, 0 for menu frames and 1 for flags, not a row of
        // the list. A multimap is needed because one frame, such as a lit star, is painted at
        // several places.
        client.Graphics()->regions.clear();
        screen->Paint();
        std::multimap<int, std::pair<int, int>> frames;
        for (const test::DrawnRegion& r : client.Graphics()->regions)
            if (r.sy == row)
                frames.emplace(r.sx, std::make_pair(r.dx, r.dy));
        return frames;
    }

    // Before the client: its screens write to it until they are deleted.
    test::ScreenLog log;
    FramedClient client;
    LumoraStateFriends* screen = nullptr;
};

TEST_F(FriendsScreen, RowsShowStateMarkersForStatesOneToFourOnlyWithStarsAndFlags)
{
    struct Case
    {
        // One friend is made for each state, and markers[i] is the frame expected in the row of
        // states[i], so the two vectors must be of equal length.
        std::vector<int> states;
        std::vector<int> markers; // per row; -1 for none
    };
    // States 1 and 4 share marker 90, and 2 and 3 share 91. The second case takes values on both
    // sides of that range, which must leave the place empty.
    const Case cases[] = {
        {{1, 2, 3, 4}, {90, 91, 91, 90}},
        {{0, 5, -1, 9}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // The state plus one makes each name different and keeps a minus sign out of it: state -1
        // becomes "f0".
        std::vector<Friend> friends;
        for (int state : c.states)
            friends.push_back({"f" + std::to_string(state + 1), state, "", "2.5,1,2"});
        open(friends);
        const auto frames = paintedFrames(0);
        for (size_t row = 0; row < c.states.size(); ++row) {
            const int y = 58 + 50 * static_cast<int>(row);
            // Stays -1 unless frame 90 or 91 lies exactly at the marker's place in this row. For
            // row 1, y is 108 and the marker is looked for at (437, 125).
            int marker = -1;
            for (int frame : {90, 91})
                for (auto it = frames.lower_bound(frame); it != frames.upper_bound(frame); ++it)
                    if (it->second == std::make_pair(437, y + 17))
                        marker = frame;
            EXPECT_EQ(marker, c.markers[row]) << "state " << c.states[row];
            // Two and a half stars light three of five.
            for (int j = 0; j < 5; ++j) {
                // With 2.5 the stars at x = 5, 20 and 35 are the lit frame 269, and those at 50
                // and 65 the unlit 270.
                const int star = j < 3 ? 269 : 270;
                bool found = false;
                for (auto it = frames.lower_bound(star); it != frames.upper_bound(star); ++it)
                    found = found || it->second == std::make_pair(5 + 15 * j, y + 35);
                EXPECT_TRUE(found) << "star " << j << " of row " << row;
            }
        }
        const auto flags = paintedFrames(1);
        EXPECT_EQ(flags.count(LumoraState::CountryToIndex("DE")), c.states.size()) << "a flag a row";
    }
}

TEST_F(FriendsScreen, EachRowShowsItsCountrysFlagAndACodeTheTableLacksTheNeutralOne)
{
    // The lower-case "jp" stands beside "JP" to show that the lookup minds the case of the code.
    const struct
    {
        const char* country;
        bool inTable;
    } rows[] = {{"JP", true}, {"XX", false}, {"jp", false}, {"VE", true}};
    std::vector<Friend> friends;
    for (const auto& row : rows) {
        friends.push_back({"f" + std::to_string(friends.size()), 1});
        friends.back().country = row.country;
    }
    open(friends);
    // The multimap is ordered by flag frame, not by row. Sorting pairs that begin with y brings
    // the flags back into list order, so painted[i] belongs to rows[i]; the size check before the
    // loop makes sure that each row has its flag.
    std::vector<std::pair<int, int>> painted; // (y, flag frame)
    for (const auto& [frame, place] : paintedFrames(1))
        painted.emplace_back(place.second, frame);
    std::sort(painted.begin(), painted.end());
    ASSERT_EQ(painted.size(), std::size(rows));
    for (size_t i = 0; i < painted.size(); ++i) {
        // An index above 0 means that the table has the code. For "XX" and "jp" it is not, and the
        // row must show the neutral frame.
        const int own = lumora::CountryFlags::Index(rows[i].country);
        EXPECT_EQ(own > 0, rows[i].inTable) << rows[i].country;
        EXPECT_EQ(painted[i].second, rows[i].inTable ? own : lumora::CountryFlags::NEUTRAL_FRAME) << rows[i].country;
    }
}

TEST_F(FriendsScreen, ArrowsShowOnlyWhereTheListGoesOn)
{
    std::vector<Friend> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back({"friend" + std::to_string(i)});
    struct Case
    {
        int count;
        int offset;
        bool above;
        bool below;
    };
    // Rows are 50 pixels high, so four friends take 200 pixels and fit, while twelve take 600 and
    // do not. At 150 the list goes on both ways, and at 400 its end is in view. Each case opens a
    // new screen, so no offset carries over from the last.
    for (const Case& c : {Case{4, 0, false, false}, Case{12, 0, false, true}, Case{12, 150, true, true},
                          Case{12, 400, true, false}}) {
        open(std::vector<Friend>(twelve.begin(), twelve.begin() + c.count));
        screen->List(LumoraStateFriends::SCROLL_FRIENDS).ChangeOffset(c.offset);
        const auto frames = paintedFrames(0);
        EXPECT_EQ(frames.count(152), c.above ? 1u : 0u) << c.count << " at " << c.offset;
        EXPECT_EQ(frames.count(154), c.below ? 1u : 0u) << c.count << " at " << c.offset;
    }
}

TEST_F(FriendsScreen, ADragMovingMoreThanTwoPixelsOpensNobody)
{
    open({{"alice"}, {"carol", 2}, {"dave"}});
    // The first drag jumps 4 pixels in one move and opens nobody. The second goes from 90 to 92 to
    // 93, which is 3 pixels in all but no more than 2 in a move, and still counts as a tap. The
    // limit is thus on each move, not on the whole way.
    touch(lumora::_event::TYPE_PRESS, 200, 90);
    touch(lumora::_event::TYPE_HELD, 200, 94);
    touch(lumora::_event::TYPE_RELEASE, 200, 94);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
    touch(lumora::_event::TYPE_PRESS, 200, 90);
    touch(lumora::_event::TYPE_HELD, 200, 92);
    touch(lumora::_event::TYPE_HELD, 200, 93);
    touch(lumora::_event::TYPE_RELEASE, 200, 93);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    EXPECT_EQ(screen->GetDetailIndex(), 0);
    // Back: from the card to the list, from the list off the stack.
    screen->OnMenuItemClicked(LumoraState::ID_BACK);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
    screen->OnMenuItemClicked(LumoraState::ID_BACK);
    EXPECT_NE(client.GetCurState(), screen);
}

TEST_F(FriendsScreen, AnEmptyListOpensNothing)
{
    open({});
    touch(lumora::_event::TYPE_PRESS, 430, 20);
    EXPECT_TRUE(screen->GetListMenu()->GetItemById(LumoraStateFriends::ID_ADD)->IsSelected()) << "the add button";
    touch(lumora::_event::TYPE_RELEASE, 430, 20);
    // These taps land at y = 83 and y = 183, where rows 0 and 2 would be. With no friends they
    // must not be taken for an index into the list.
    tapRow(0);
    tapRow(2);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
    EXPECT_EQ(screen->GetAvatarCount(), 0);
}

TEST_F(FriendsScreen, AFriendInStateFourIsNeitherOpenedNorPicked)
{
    open({{"alice"}, {"zed", 4}});
    tapRow(1);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);

    // The buffer starts as "x" and must end empty: the screen clears it even when nobody is
    // picked, so a caller can tell an empty name from a choice.
    char picked[LumoraStateFriends::PICKED_NAME_SIZE] = "x";
    open({{"alice"}, {"zed", 4}}, picked);
    tapRow(1);
    EXPECT_EQ(client.GetCurState(), screen);
    EXPECT_STREQ(picked, "");
}

TEST_F(FriendsScreen, ThePickerWritesTheNameCutToFifteenAndPops)
{
    client.PushLumoraState(new test::LoggedScreen(&client, log, "caller"));
    // Four bytes more than the screen may write, all filled with '#', so that a write past
    // PICKED_NAME_SIZE shows in the first of them.
    char picked[LumoraStateFriends::PICKED_NAME_SIZE + 4];
    std::memset(picked, '#', sizeof picked);
    open({{"alice"}, {"averyveryverylongname"}}, picked);
    // The add button neither takes a press nor adds by its id.
    touch(lumora::_event::TYPE_PRESS, 430, 20);
    EXPECT_FALSE(screen->GetListMenu()->GetItemById(LumoraStateFriends::ID_ADD)->IsSelected());
    touch(lumora::_event::TYPE_RELEASE, 430, 20);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_ADD);
    EXPECT_EQ(client.GetCurState(), screen) << "nor does its id add";
    tapRow(1);
    // The name has 21 characters; 15 are kept, and the comparison also needs the ending null to be
    // there.
    EXPECT_STREQ(picked, "averyveryverylo");
    EXPECT_EQ(picked[LumoraStateFriends::PICKED_NAME_SIZE], '#') << "nothing written past the buffer";
    // The caller was pushed beneath the picker, so its switch in the log shows that the pop
    // brought it back.
    client.Update();
    EXPECT_TRUE(test::logged(log, "switch caller"));
}

TEST_F(FriendsScreen, AddingOneselfAnInvalidNameOrAFriendShowsWhyAndSendsNothing)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    // Both the user's own name and a friend's are matched in any case: "BoB" is bob, and "CAROL"
    // is the friend carol. "a b" is refused as a name because of its space.
    const Case cases[] = {
        {"bob", text(175)},
        {"BoB", text(175)},
        {"a b", LumoraState::GetErrorString(67)},
        {"CAROL", LumoraState::GetErrorString(1005)},
    };
    open({{"alice"}, {"carol", 2}});
    for (const Case& c : cases) {
        // The name goes straight into the screen's buffer as if it had been typed, and
        // UpdateAnimation() is the step that finds it there and acts on it.
        std::strcpy(screen->GetAddFriendName(), c.name);
        const int before = LumoraState::m_gl_userFriend->GetRequestId();
        screen->UpdateAnimation();
        EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), before) << c.name;
        EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE) << c.name;
        EXPECT_EQ(screen->GetPreviousView(), LumoraStateFriends::VIEW_LIST) << c.name;
        EXPECT_STREQ(screen->GetMessageBox()->GetText(), c.text) << c.name;
        // The buffer must be emptied along with the refusal, or the next UpdateAnimation() would
        // find the same name again.
        EXPECT_STREQ(screen->GetAddFriendName(), "") << c.name;
        // A release anywhere dismisses the message; no press is needed before it.
        touch(lumora::_event::TYPE_RELEASE, 200, 200);
        EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST) << c.name;
    }
}

TEST_F(FriendsScreen, DeleteAsksThenSendsTheDeleteAndFetchesTheList)
{
    open({{"alice"}, {"carol", 2}});
    openCard(1);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_DELETE);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DELETE);
    EXPECT_STREQ(screen->GetMessageBox()->GetText(), text(37));
    EXPECT_TRUE(screen->GetMessageBox()->IsQuestion());
    // No goes back to the card with nothing deleted, so the question can be asked again from
    // there.
    screen->OnMenuItemClicked(LumoraStateFriends::ID_NO);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);

    screen->OnMenuItemClicked(LumoraStateFriends::ID_DELETE);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_YES);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    EXPECT_TRUE(screen->IsProcess());
    EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 60);
    // The reply to the delete makes the screen ask for the list by itself: request 60 gives way to
    // 61 while the view goes on waiting. The list is shown once the second reply is in.
    reply(LumoraState::m_gl_userFriend, "f|60|r|s");
    EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 61);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    reply(LumoraState::m_gl_userFriend, friendsReply({{"alice"}}));
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
    EXPECT_EQ(screen->GetList(LumoraStateFriends::SCROLL_FRIENDS).Count(), 1);
    // The avatars are kept one for each friend, so their count has to shrink with the list.
    EXPECT_EQ(screen->GetAvatarCount(), 1);
}

TEST_F(FriendsScreen, AVoteAsksTheReputationSendsTheVoteThanksAndFetchesTheList)
{
    open({{"alice"}, {"carol", 2}});
    openCard(1);
    // A press alone on the card's reputation is enough. It asks the user component for carol's
    // current figures, and the vote panel opens when they come.
    touch(lumora::_event::TYPE_PRESS, 150, 50);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    EXPECT_EQ(LumoraState::m_gl_user->GetRequestId(), 67);
    reply(LumoraState::m_gl_user, "f|67|r|s|n|carol|2.0,3,4");
    ASSERT_EQ(screen->GetView(), LumoraStateFriends::VIEW_VOTE);

    // A press slid off the good button is no vote; one outside the panel closes it.
    touch(lumora::_event::TYPE_PRESS, 160, 140);
    EXPECT_EQ(screen->GetVote(), LumoraStateFriends::VOTE_GOOD);
    touch(lumora::_event::TYPE_HELD, 240, 140);
    EXPECT_EQ(screen->GetVote(), LumoraStateFriends::VOTE_NONE);
    EXPECT_FALSE(screen->IsVotePressed());
    touch(lumora::_event::TYPE_RELEASE, 240, 140);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_VOTE);
    touch(lumora::_event::TYPE_PRESS, 20, 20);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);

    touch(lumora::_event::TYPE_PRESS, 150, 50);
    reply(LumoraState::m_gl_user, "f|67|r|s|n|carol|2.0,3,4");
    // A second press without a release between them replaces the first choice, so the bad vote
    // turns into a good one. The vote is sent on the release, while the finger is still on the
    // button.
    touch(lumora::_event::TYPE_PRESS, 280, 150);
    EXPECT_EQ(screen->GetVote(), LumoraStateFriends::VOTE_BAD);
    touch(lumora::_event::TYPE_PRESS, 160, 140);
    touch(lumora::_event::TYPE_RELEASE, 160, 140);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    EXPECT_EQ(LumoraState::m_gl_user->GetRequestId(), 68);
    reply(LumoraState::m_gl_user, "f|68|r|s");
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);
    EXPECT_STREQ(screen->GetMessageBox()->GetTitle(), "");
    EXPECT_STREQ(screen->GetMessageBox()->GetText(), text(198));
    // Dismissed, the box stays until the list with the new reputation comes.
    touch(lumora::_event::TYPE_RELEASE, 200, 200);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);
    EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 61);
    // The new list closes the thanks and brings back carol's card, still at index 1.
    reply(LumoraState::m_gl_userFriend, friendsReply({{"alice"}, {"carol", 2, "", "3.0,3,5"}}));
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    EXPECT_EQ(screen->GetDetailIndex(), 1);
}

TEST_F(FriendsScreen, PlayingWithAFriendRemovedMeanwhileEndsOnTheListWithWhy)
{
    open({{"alice"}, {"carol", 2}});
    openCard(1);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_PLAY);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_GAME_MODE);
    // Choosing a mode does not start the game at once. The list is fetched again first, so that a
    // friend who is gone by now is noticed.
    screen->OnMenuItemClicked(LumoraStateFriends::ID_MODE_ONE);
    EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 61);
    reply(LumoraState::m_gl_userFriend, friendsReply({{"alice"}}));
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);
    EXPECT_STREQ(screen->GetMessageBox()->GetText(), text(210));
    // Carol was at index 1, which lies past a list of one, so the index has to go back to 0. For
    // the same reason the message leads to the list and not to her card.
    EXPECT_EQ(screen->GetDetailIndex(), 0);
    touch(lumora::_event::TYPE_RELEASE, 200, 200);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
    EXPECT_EQ(g_started.calls, 0);
}

// The game starts as soon as the friend is found; the session's sign-out
// goes on by itself and is not waited for.
TEST_F(FriendsScreen, PlayingWithAFriendHandsTheGameModeAndNameToTheGameAndSignsOutBehind)
{
    struct Case
    {
        const char* name;
        // When set, the client offers no choice of mode: Play goes straight to waiting and the
        // mode is 1. The button is then -1, as there is none to click.
        bool dropChoice;
        int button;
        bool session;
        int mode;
    };
    const Case cases[] = {
        {"versus", false, LumoraStateFriends::ID_MODE_ONE, true, 1},
        {"together, no session to sign out", false, LumoraStateFriends::ID_MODE_THREE, false, 3},
        {"no choice", true, -1, true, 1},
    };
    // The choice cannot be taken back: the case without it comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dropChoice)
            client.DropGameModeChooseScreen();
        // The record is global and counts calls, so it is cleared for each case; otherwise the
        // check for exactly one start would fail from the second case on.
        g_started = GameStart();
        LumoraState::m_gl_login->SetLoggedIn(c.session);
        open({{"alice"}, {"Carol", 2}});
        openCard(1);
        screen->OnMenuItemClicked(LumoraStateFriends::ID_PLAY);
        if (c.button >= 0) {
            ASSERT_EQ(screen->GetView(), LumoraStateFriends::VIEW_GAME_MODE);
            screen->OnMenuItemClicked(c.button);
        }
        EXPECT_EQ(screen->GetGameMode(), c.mode);
        EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
        ASSERT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 61);
        EXPECT_EQ(g_started.calls, 0);
        // The friend moved up the list meanwhile and is found by name in any case.
        reply(LumoraState::m_gl_userFriend, friendsReply({{"CAROL", 2}, {"alice"}}));
        // Carol was opened at index 1 and is now at 0. The game gets the name as the new list
        // spells it, "CAROL", not as the card first had it.
        EXPECT_EQ(screen->GetDetailIndex(), 0);
        EXPECT_EQ(g_started.calls, 1);
        EXPECT_EQ(g_started.mode, c.mode);
        EXPECT_EQ(g_started.name, "CAROL");
        EXPECT_TRUE(client.IsTerminated());
        EXPECT_FALSE(LumoraState::m_gl_login->IsLoggedIn());
        EXPECT_FALSE(LumoraState::m_gl_login->IsBusy()) << "the shared component waits for nothing";
        // A sign-out is left running behind only where there was a session to end. Dropping it
        // afterwards lets the next case count from zero.
        EXPECT_EQ(lumora::BackgroundSignOut::Pending(), c.session ? 1 : 0);
        lumora::BackgroundSignOut::Drop();
    }
}

TEST_F(FriendsScreen, AnAvatarTimingOutIsFetchedAgainAndAnotherFailureLeavesNoPicture)
{
    // A null pointer from GetAvatar() means that the picture is still to come, while an image
    // whose IsNull() is true means that there will be none. Dave has no avatar id and gets the
    // second at once, with nothing fetched.
    open({{"alice", 1, "p1"}, {"carol", 2, "p2"}, {"dave", 1, ""}});
    EXPECT_TRUE(screen->GetAvatar(2) && screen->GetAvatar(2)->IsNull()) << "no id: no picture";
    screen->UpdateFriendAvatar();
    EXPECT_EQ(screen->GetAvatarDownloadIndex(), 0);
    EXPECT_EQ(LumoraState::m_gl_user->GetRequestId(), 101);

    // Clears the request in flight, so that seeing 101 again after the timeout proves a new
    // request and not the old one. The failure is then given to the screen directly, as no server
    // is there to cause it.
    LumoraState::m_gl_user->Cancel();
    screen->OnRequestFailure(101, LumoraState::CODE_TIMEOUT);
    EXPECT_EQ(screen->GetAvatarDownloadIndex(), 0);
    EXPECT_EQ(screen->GetAvatar(0), nullptr);
    EXPECT_EQ(LumoraState::m_gl_user->GetRequestId(), 101) << "asked again";
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);

    screen->OnRequestFailure(101, 47);
    ASSERT_NE(screen->GetAvatar(0), nullptr);
    EXPECT_TRUE(screen->GetAvatar(0)->IsNull());
    EXPECT_EQ(screen->GetAvatarDownloadIndex(), 1) << "the next friend's picture";
    EXPECT_FALSE(screen->AreAllAvatarsLoaded());
    // Now carol's picture fails too. Dave's place was filled from the start, so nothing is left to
    // fetch.
    screen->OnRequestFailure(101, 47);
    EXPECT_TRUE(screen->AreAllAvatarsLoaded());
}

TEST_F(FriendsScreen, InvitingAFriendAwaySendsAnOnlineMessageAndReturnsToTheCard)
{
    open({{"alice", 1, "", "3.0,1,2", "DE"}, {"carol", 2}});
    openCard(0);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_INVITE);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    EXPECT_EQ(LumoraState::m_gl_userFriend->GetRequestId(), 61);
    // As with playing, the list is fetched again before the invitation goes out. Finding alice in
    // it sends message request 77, and the reply to that leads back to the card.
    reply(LumoraState::m_gl_userFriend, friendsReply({{"alice", 1, "", "3.0,1,2", "DE"}, {"carol", 2}}));
    EXPECT_EQ(LumoraState::m_gl_message->GetRequestId(), 77);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
    reply(LumoraState::m_gl_message, "f|77|r|s");
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    EXPECT_STREQ(screen->GetFriendName(), "alice");
}

TEST_F(FriendsScreen, ALongNameIsCutIntoTheFriendNameYetTheFriendIsFoundAndReachedByHisWholeName)
{
    const std::string name = "averyveryverylongname";
    open({{"alice"}, {name, 1}});
    openCard(1);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_INVITE);
    EXPECT_STREQ(screen->GetFriendName(), name.substr(0, 15).c_str());
    // The friend has moved from index 1 to 0, so he must be looked up again. Comparing the 15
    // characters of the cut name with his 21 would miss him and end in the message about a missing
    // friend.
    reply(LumoraState::m_gl_userFriend, friendsReply({{name, 1}, {"alice"}}));
    EXPECT_EQ(screen->GetDetailIndex(), 0) << "found, not gone";
    EXPECT_EQ(LumoraState::m_gl_message->GetRequestId(), 77);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_WAIT);
}

TEST_F(FriendsScreen, WithoutPlayingTheInviteButtonMovesLeftAndItsPictureWithIt)
{
    struct Case
    {
        bool play;
        int inviteX;
        int pictureX;
    };
    // Without Play the invite button moves from 277 to 191, which is 86 pixels to the left, and
    // its picture moves by the same 86, from 0 to -86.
    for (const Case& c : {Case{true, 277, 0}, Case{false, 191, -86}}) {
        // Set before the screen is opened, so the screen is built with the setting already in
        // place.
        client.SetInviteToPlay(c.play);
        open({{"alice"}});
        LumoraMenuItem* play = screen->GetDetailMenu()->GetItemById(LumoraStateFriends::ID_PLAY);
        LumoraMenuItem* invite = screen->GetDetailMenu()->GetItemById(LumoraStateFriends::ID_INVITE);
        ASSERT_TRUE(play && invite);
        EXPECT_EQ(play->IsVisible(), c.play);
        EXPECT_EQ(invite->GetRect().x, c.inviteX);
        openCard(0);
        const auto frames = paintedFrames(0);
        EXPECT_EQ(frames.count(37), c.play ? 1u : 0u) << "the play button's picture";
        // The picture keeps its place relative to the touch area: at 0 it is
        // painted, 86 px left of the screen it is cut away.
        EXPECT_EQ(frames.count(38), c.pictureX == 0 ? 1u : 0u) << "the invite button's picture";
    }
}

TEST_F(FriendsScreen, AFailureShowsItsTextAndReturnsWhereItCameFrom)
{
    open({{"alice"}, {"carol", 2}});
    openCard(1);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_DELETE);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_YES);
    // The failure goes straight to the screen. It was waiting after the question, yet the view to
    // return to must be the card, neither the wait nor the question that was already answered.
    screen->OnRequestFailure(60, 47);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);
    EXPECT_STREQ(screen->GetMessageBox()->GetText(), LumoraState::GetErrorString(47));
    EXPECT_EQ(screen->GetPreviousView(), LumoraStateFriends::VIEW_DETAIL) << "the card the question came from";
    touch(lumora::_event::TYPE_RELEASE, 200, 200);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    // A failure over the list returns to the list.
    screen->OnMenuItemClicked(LumoraState::ID_BACK);
    screen->OnRequestFailure(59, 47);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_MESSAGE);
    touch(lumora::_event::TYPE_RELEASE, 200, 200);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_LIST);
}

} // namespace
