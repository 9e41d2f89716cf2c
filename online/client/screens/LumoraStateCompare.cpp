/*
 * Compares the trophies of the player and a friend in the games both have, first as a list of
 * games and then trophy by trophy for a tapped game. The data comes through a strict chain of
 * requests: own games, friend's games, both players' trophies for each common game, then each
 * game's full trophy list. Each reply handler stores its part and sends the next request, with
 * m_loadIndex marking the common game in hand. After the chain the list is shown and the icons
 * load one by one behind it. m_subState decides what is painted and who gets the touches, and
 * m_previousSubState what lies beneath a wait or a message.
 */
#include "client/screens/LumoraStateCompare.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/IconCache.h"
#include "client/screens/LumoraGameInfo.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/screens/TrophyInfo.h"
#include "client/text/Base64.h"
#include "client/text/GameIconReply.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/ScreenArt.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/Utf8Text.h"

#include <cstdio>
#include <cstring>

namespace {

// The two trophy totals meet in the middle; each figure stays in its column.
const int SCORE_MIDDLE = 240;
// The space kept on both sides of the middle: the own total with its mark ends by 236, the
// friend's begins at 244 or later.
const int SCORE_GAP = 4;
// Columns lie 85 pixels apart, so 72 keeps neighbours from touching: centred at 85 and 170 they
// span 49 to 121 and 134 to 206, short of the icon at 220.
const int FIGURE_WIDTH = 72;
// Centred at 290 and 390 the figures span 244 to 336 and 344 to 436.
const int DETAIL_FIGURE_WIDTH = 92;

const int REQUEST_GAME_TROPHIES = 86;
const int REQUEST_PLAYER_TROPHIES = 87;

// Rows, row height, top y and scroll-bar x of the two lists.
const int GAMES_ROWS = 4;
// Four rows of 30 fill the 120 pixels that PaintCompare clips to; a change here needs that clip
// changed too.
const int GAMES_ROW_HEIGHT = 30;
const int GAMES_TOP = 164;
const int GAMES_BAR_X = 438;
const int TROPHIES_ROWS = 3;
// Three rows of 48 make the 144 pixels that PaintCompareDetail clips to.
const int TROPHIES_ROW_HEIGHT = 48;
const int TROPHIES_TOP = 138;
const int TROPHIES_BAR_X = 438;

const int FRAME_PANEL = 2;
const int FRAME_GAME_ROW = 191;
const int FRAME_TROPHY_ROW = 192;
const int FRAME_HAS_TROPHY = 193;
const int FRAME_LACKS_TROPHY = 194;
const int FRAME_DETAIL_HEADS = 280;
const int FRAME_COMMON_HEADS = 281;
const int FRAME_GAMES_BAR = 282;
const int FRAME_TROPHIES_BAR = 283;

const int STRING_OWNED = 156;
const int STRING_COUNT = 157;
const int STRING_COMPARE_TITLE = 235;

// Null without a user component. As a request argument the null is passed on, while the painting
// code puts an empty string in its place.
const char* ownNameOrNull() { return LumoraState::m_gl_user ? LumoraState::m_gl_user->getUserName() : nullptr; }

// The buffer is zeroed first and at most NAME_SIZE - 1 bytes are copied, so the result is
// terminated whatever the length. A null name leaves it empty.
void copyName(char* destination, const char* name)
{
    std::memset(destination, 0, LumoraStateCompare::NAME_SIZE);
    if (!name)
        return;
    // A longer name loses whole characters only.
    const int length = static_cast<int>(std::strlen(name));
    const int kept = length < LumoraStateCompare::NAME_SIZE ? length
                                                            : lumora::Utf8CutLength(name, LumoraStateCompare::NAME_SIZE - 1);
    std::memcpy(destination, name, static_cast<size_t>(kept));
}

// The game list the user component holds now, as records.
LumoraGameInfo* gamesOfReply(int& count)
{
    // Both players' lists are read through the same calls, so a list has to be turned into records
    // before the next one is asked for. The caller owns the array and gets null with a count of 0
    // for an empty list.
    count = LumoraState::m_gl_user ? LumoraState::m_gl_user->getNumberUserGameList() : 0;
    if (count <= 0) {
        count = 0;
        return nullptr;
    }
    LumoraGameInfo* games = new LumoraGameInfo[count];
    for (int i = 0; i < count; ++i) {
        games[i].SetName(LumoraState::m_gl_user->getUserGameName(i));
        // Kept: an id that is not a number reads 0.
        games[i].productId = lumora::KV_API_ATOI(LumoraState::m_gl_user->getUserGamePID(i));
        games[i].trophyFigure = LumoraState::m_gl_user->getUserGameTrophy(i);
    }
    return games;
}

} // namespace

// The requests start from here, so the screen opens in its waiting state. The friend's name is
// copied before Start because the chain sends it from m_friendName. The avatar is borrowed: the
// destructor does not delete it, so it must outlive this screen.
LumoraStateCompare::LumoraStateCompare(LumoraStateHandler* handler, const char* friendName, int friendTrophyScore,
                                       lumora::CGLImage* friendAvatar)
    : LumoraState(handler, true), m_friendName(), m_friendTrophyScore(friendTrophyScore),
      m_friendAvatar(friendAvatar), m_subState(SUB_CARD), m_previousSubState(SUB_CARD), m_ownGames(nullptr),
      m_ownGameCount(0), m_ownGamesKept(false), m_friendGames(nullptr),
      m_friendGameCount(0), m_commonIds(nullptr), m_commonCount(0), m_commonGames(nullptr), m_trophyTotals(nullptr),
      m_shownCounts(nullptr), m_loadIndex(0), m_trophyIconIndex(0), m_pendingTrophyId(-1), m_awaiting(0), m_expectOwn(false),
      m_selectedGame(-1), m_gameList(GAMES_ROWS, GAMES_ROW_HEIGHT, GAMES_TOP, GAMES_BAR_X),
      m_trophyList(TROPHIES_ROWS, TROPHIES_ROW_HEIGHT, TROPHIES_TOP, TROPHIES_BAR_X)
{
    EnableGo(false);
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    copyName(m_friendName, friendName);
    Start();
}

LumoraStateCompare::~LumoraStateCompare()
{
    DropCommonData();
    delete[] m_friendGames;
    delete[] m_ownGames;
}

// Clears everything worked out from the two game lists, but not the lists themselves. The pointers
// are nulled and the count zeroed together, so the getters answer null or 0 until the chain has
// filled them again.
void LumoraStateCompare::DropCommonData()
{
    delete[] m_commonIds;
    delete[] m_commonGames;
    delete[] m_trophyTotals;
    delete[] m_shownCounts;
    m_commonIds = nullptr;
    m_commonGames = nullptr;
    m_trophyTotals = nullptr;
    m_shownCounts = nullptr;
    m_commonCount = 0;
}

// Null for an index out of range and also while the chain is still running, since the array is
// made only after the last player's trophies have come.
const LumoraGameInfo* LumoraStateCompare::GetCommonGame(int i) const
{
    return m_commonGames && i >= 0 && i < m_commonCount ? &m_commonGames[i] : nullptr;
}

// The index counts common games, not the player's own: it is turned into a product id and looked
// up in the full list. With own games 5, 9, 12 and common games 5, 12, index 1 finds the record of
// 12.
const LumoraGameInfo* LumoraStateCompare::GetOwnRecord(int i) const
{
    return i >= 0 && i < m_commonCount ? GetCommonGameInfo(m_ownGames, m_ownGameCount, CommonId(i)) : nullptr;
}

const LumoraGameInfo* LumoraStateCompare::GetFriendRecord(int i) const
{
    return i >= 0 && i < m_commonCount ? GetCommonGameInfo(m_friendGames, m_friendGameCount, CommonId(i)) : nullptr;
}

int LumoraStateCompare::GetTrophyTotal(int i) const
{
    return m_trophyTotals && i >= 0 && i < m_commonCount ? m_trophyTotals[i] : 0;
}

int LumoraStateCompare::GetShownCount(int i) const
{
    return m_shownCounts && i >= 0 && i < m_commonCount ? m_shownCounts[i] : 0;
}

// A trophy is shown when at least one of the two has it; one that neither has won is left out. It
// looks at the selected game only, so m_selectedGame must be set first.
bool LumoraStateCompare::IsShownTrophy(const TrophyInfo& trophy) const
{
    const LumoraGameInfo* own = GetOwnRecord(m_selectedGame);
    const LumoraGameInfo* other = GetFriendRecord(m_selectedGame);
    return (own && HasTheTrophy(own->trophies, own->trophyCount, trophy.id)) ||
           (other && HasTheTrophy(other->trophies, other->trophyCount, trophy.id));
}

// The chain of requests

void LumoraStateCompare::Wait()
{
    // Only a real screen is remembered. Were a wait or a message stored here, Paint would not know
    // what to draw beneath and a closing message would not know where to return.
    if (m_subState != SUB_WAIT && m_subState != SUB_MESSAGE)
        m_previousSubState = m_subState;
    m_subState = SUB_WAIT;
}

void LumoraStateCompare::Start()
{
    m_commonCount = 0;
    Wait();
    // Without a user component nothing is sent and the screen stays in its waiting state, where
    // Back still works.
    if (!m_gl_user)
        return;
    Await(REQUEST_GAME_LIST);
    // Until the own list is kept, null goes out as the name and the reply is taken as the player's
    // own; after that the friend's list is asked for directly.
    m_gl_user->sendGetUserGameList(m_ownGamesKept ? m_friendName : nullptr, 0, 0);
}

void LumoraStateCompare::OwnGamesArrived()
{
    delete[] m_ownGames;
    m_ownGames = gamesOfReply(m_ownGameCount);
    // Both lists come back under the same request id. This flag makes OnRequestSuccess take the
    // next one as the friend's, so it must be set before that reply.
    m_ownGamesKept = true;
    Await(REQUEST_GAME_LIST);
    m_gl_user->sendGetUserGameList(m_friendName, 0, 0);
}

void LumoraStateCompare::FriendGamesArrived()
{
    delete[] m_friendGames;
    m_friendGames = gamesOfReply(m_friendGameCount);
    // Must come before the new array is made, as it deletes the old one and sets the count the
    // loop below starts from.
    DropCommonData();
    // There can be no more common games than own ones, so the own count is room enough. Own games
    // 5, 9, 12 against the friend's 12, 5 give 5, 12.
    m_commonIds = new int[m_ownGameCount > 0 ? m_ownGameCount : 1];
    for (int i = 0; i < m_ownGameCount; ++i) {
        const int id = m_ownGames[i].productId;
        if (GetCommonGameInfo(m_friendGames, m_friendGameCount, id))
            m_commonIds[m_commonCount++] = id;
    }
    m_loadIndex = 0;
    // With nothing in common there is nothing more to ask for: the list opens empty and the chain
    // ends here.
    if (m_commonCount == 0) {
        m_gameList.SetCount(0);
        m_subState = SUB_COMMON;
        return;
    }
    m_expectOwn = true;
    Await(REQUEST_PLAYER_TROPHIES);
    m_gl_user->sendGetUserGameTrophyList(CommonId(0), ownNameOrNull());
}

// Handles two replies for each common game, the player's first and then the friend's, with
// m_expectOwn telling them apart. For games 5 and 12 the order is own 5, friend 5, own 12, friend
// 12, and only then do the games' full lists follow.
void LumoraStateCompare::PlayerTrophiesArrived(const char* text, int length)
{
    if (m_loadIndex >= m_commonCount)
        return;
    const int id = CommonId(m_loadIndex);
    int count = 0;
    TrophyInfo* trophies = processTrophyList(text, length, count);
    if (m_expectOwn) {
        m_expectOwn = false;
        // A record that is found takes the array over; without one it has to be freed here.
        if (LumoraGameInfo* own = GetCommonGameInfo(m_ownGames, m_ownGameCount, id))
            own->SetTrophies(trophies, count);
        else
            delete[] trophies;
        Await(REQUEST_PLAYER_TROPHIES);
        m_gl_user->sendGetUserGameTrophyList(id, m_friendName);
        return;
    }
    m_expectOwn = true;
    if (LumoraGameInfo* other = GetCommonGameInfo(m_friendGames, m_friendGameCount, id))
        other->SetTrophies(trophies, count);
    else
        delete[] trophies;
    if (++m_loadIndex < m_commonCount) {
        Await(REQUEST_PLAYER_TROPHIES);
        m_gl_user->sendGetUserGameTrophyList(CommonId(m_loadIndex), ownNameOrNull());
        return;
    }
    // The index starts again at the first game for the second round, which fetches each game's
    // complete trophy list.
    m_loadIndex = 0;
    delete[] m_commonGames;
    delete[] m_trophyTotals;
    m_commonGames = new LumoraGameInfo[m_commonCount];
    // The brackets zero the totals, so a game whose list has not come yet reads 0.
    m_trophyTotals = new int[m_commonCount]();
    Await(REQUEST_GAME_TROPHIES);
    m_gl_user->sendGetGameTrophyList(CommonId(0));
}

void LumoraStateCompare::GameTrophiesArrived(const char* text, int length)
{
    if (!m_commonGames || m_loadIndex >= m_commonCount)
        return;
    int count = 0;
    TrophyInfo* trophies = processTrophyList(text, length, count);
    m_commonGames[m_loadIndex].SetTrophies(trophies, count);
    // The total is the game's whole trophy count, the figure after the slash in the painted
    // counts.
    m_trophyTotals[m_loadIndex] = count;
    if (++m_loadIndex < m_commonCount) {
        Await(REQUEST_GAME_TROPHIES);
        m_gl_user->sendGetGameTrophyList(CommonId(m_loadIndex));
        return;
    }
    // Needs the trophies of both players and of every common game, so it runs only after the last
    // reply and before the list is shown.
    SortCommonGameList();
    m_gameList.SetCount(m_commonCount);
    m_subState = SUB_COMMON;
    // From here the index marks the game whose icon is being loaded.
    m_loadIndex = 0;
    LoadGameIcon();
}

// Kept: the common games stay in the own list's order.
void LumoraStateCompare::SortCommonGameList()
{
    // Fills in the names and counts the rows each detail list will have; the order is not touched.
    delete[] m_shownCounts;
    m_shownCounts = new int[m_commonCount]();
    for (int i = 0; i < m_commonCount; ++i) {
        const LumoraGameInfo* own = GetOwnRecord(i);
        const LumoraGameInfo* other = GetFriendRecord(i);
        if (own)
            m_commonGames[i].SetName(own->name);
        const LumoraGameInfo& game = m_commonGames[i];
        // Counts by the same test as IsShownTrophy, so the scroll range agrees with the rows
        // painted. In a game with trophies 1 to 4, own 1 and 2 and friend's 2 and 3 make 3 shown.
        for (int t = 0; t < game.trophyCount; ++t) {
            const int id = game.trophies[t].id;
            if ((own && HasTheTrophy(own->trophies, own->trophyCount, id)) ||
                (other && HasTheTrophy(other->trophies, other->trophyCount, id)))
                ++m_shownCounts[i];
        }
    }
}

// Goes through the games from m_loadIndex, taking cached icons on the way, and stops at the first
// that has to be fetched. The index stays on that game, which is how the reply finds its record.
void LumoraStateCompare::LoadGameIcon()
{
    for (; m_commonGames && m_loadIndex < m_commonCount; ++m_loadIndex) {
        if (lumora::CGLImage* icon = cachedIcon("Game-%d", CommonId(m_loadIndex))) {
            m_commonGames[m_loadIndex].SetIcon(icon);
            continue;
        }
        m_gl_user->sendGetGameIcon(CommonId(m_loadIndex));
        return;
    }
}

void LumoraStateCompare::GameIconArrived(const char* text, int length)
{
    if (!m_commonGames || m_loadIndex >= m_commonCount)
        return;
    unsigned char* bytes = nullptr;
    int size = 0;
    // A reply without a readable picture leaves the loading animation.
    if (lumora::ReadGameIconReply(text, length, bytes, size))
        m_commonGames[m_loadIndex].SetIcon(iconOf(bytes, size, "Game-%d", CommonId(m_loadIndex)));
    // Nothing was allocated when the bytes are still null, and deleting null does nothing.
    delete[] bytes;
    // Moves on whether or not the picture was readable, else one bad reply would hold up the icons
    // after it.
    ++m_loadIndex;
    LoadGameIcon();
}

// Row and common index are the same, since the list is painted in that order. The selected game is
// set before LoadTrophyIcon, which works from it, and the pending id is cleared because that
// method returns at once while one is set.
void LumoraStateCompare::OpenGame(int row)
{
    m_selectedGame = row;
    m_trophyList.SetCount(GetShownCount(row));
    m_trophyList.ChangeOffset(0);
    m_subState = SUB_DETAIL;
    m_trophyIconIndex = 0;
    m_pendingTrophyId = -1;
    LoadTrophyIcon();
}

void LumoraStateCompare::LoadTrophyIcon()
{
    // One trophy icon is under way at a time; its reply or failure clears the id and calls this
    // again.
    if (m_pendingTrophyId != -1)
        return;
    const LumoraGameInfo* game = GetCommonGame(m_selectedGame);
    if (!game)
        return;
    const int total = GetTrophyTotal(m_selectedGame);
    // Only trophies that get a row and have no icon yet are loaded. Icons stay with the trophy, so
    // opening the same game again fetches just the ones still lacking.
    for (; m_trophyIconIndex < total && m_trophyIconIndex < game->trophyCount; ++m_trophyIconIndex) {
        TrophyInfo& trophy = game->trophies[m_trophyIconIndex];
        if (!IsShownTrophy(trophy) || trophy.icon)
            continue;
        if (lumora::CGLImage* icon = cachedIcon("Trophy-%d", trophy.id)) {
            delete trophy.icon;
            trophy.icon = icon;
            continue;
        }
        m_pendingTrophyId = trophy.id;
        m_gl_user->sendGetTrophyIcon(trophy.id);
        return;
    }
}

void LumoraStateCompare::TrophyIconArrived(const char* text, int length)
{
    const LumoraGameInfo* game = GetCommonGame(m_selectedGame);
    const int wanted = m_pendingTrophyId;
    // Cleared before the reply is looked at, since LoadTrophyIcon at the end would otherwise
    // return without asking for the next.
    m_pendingTrophyId = -1;
    // The picture is stored only if the trophy at the index has the id that was asked for. After
    // Back the pending id is -1 and no longer names the trophy requested.
    if (game && m_trophyIconIndex < game->trophyCount && game->trophies[m_trophyIconIndex].id == wanted) {
        unsigned char* bytes = nullptr;
        int size = 0;
        if (text && length > 0)
            lumora::base64_decode(text, length, bytes, size);
        if (bytes && size > 0) {
            TrophyInfo& trophy = game->trophies[m_trophyIconIndex];
            delete trophy.icon;
            trophy.icon = iconOf(bytes, size, "Trophy-%d", wanted);
        }
        delete[] bytes;
        // Advances even when the bytes could not be decoded, so the same trophy is not asked for
        // again in this pass.
        ++m_trophyIconIndex;
    }
    LoadTrophyIcon();
}

void LumoraStateCompare::Await(int requestId) { m_awaiting = requestId; }

void LumoraStateCompare::OnRequestSuccess(int requestId, const char* text, int length)
{
    // A list nobody waits for any more (a late or repeated reply) changes nothing.
    const bool listReply = requestId == REQUEST_GAME_LIST || requestId == REQUEST_PLAYER_TROPHIES ||
                           requestId == REQUEST_GAME_TROPHIES;
    // Icon replies are not checked against m_awaiting, because they load behind the shown list and
    // keep their place by index or pending id.
    if (listReply) {
        if (requestId != m_awaiting)
            return;
        // Cleared before the reply is handled: the handlers set it anew for the next request, and
        // clearing it afterwards would make that reply be ignored.
        m_awaiting = 0;
    }
    switch (requestId) {
    case REQUEST_GAME_LIST:
        if (m_ownGamesKept)
            FriendGamesArrived();
        else
            OwnGamesArrived();
        break;
    case REQUEST_PLAYER_TROPHIES:
        PlayerTrophiesArrived(text, length);
        break;
    case REQUEST_GAME_TROPHIES:
        GameTrophiesArrived(text, length);
        break;
    case REQUEST_GAME_ICON:
        GameIconArrived(text, length);
        break;
    case REQUEST_TROPHY_ICON:
        TrophyIconArrived(text, length);
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, text, length);
        break;
    }
}

void LumoraStateCompare::ShowFailure(int code)
{
    m_messageBox->SetTitle(text(STRING_ERROR_TITLE));
    m_messageBox->SetText(GetErrorString(code));
    m_messageBox->SetButtonType(0);
    // The same rule as in Wait. A failure during the first loading thus keeps SUB_CARD as the
    // screen beneath, and closing the box then leaves the comparison.
    if (m_subState != SUB_WAIT && m_subState != SUB_MESSAGE)
        m_previousSubState = m_subState;
    m_subState = SUB_MESSAGE;
}

void LumoraStateCompare::OnRequestFailure(int requestId, int code)
{
    switch (requestId) {
    case REQUEST_GAME_ICON:
        // A failing icon keeps its loading animation; the rest still load.
        if (m_loadIndex < m_commonCount)
            ++m_loadIndex;
        LoadGameIcon();
        break;
    case REQUEST_TROPHY_ICON:
        // Without a pending trophy, as after Back, the index must not move, or a trophy would be
        // passed over.
        if (m_pendingTrophyId != -1)
            ++m_trophyIconIndex;
        m_pendingTrophyId = -1;
        LoadTrophyIcon();
        break;
    case REQUEST_GAME_LIST:
    case REQUEST_PLAYER_TROPHIES:
    case REQUEST_GAME_TROPHIES:
        ShowFailure(code);
        break;
    default:
        // Network errors and keep-alives count towards the disconnect too.
        ShowFailure(code);
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

// Touch and frames

void LumoraStateCompare::OnMenuItemClicked(int itemId)
{
    // In the detail view Back only returns to the games. Their list keeps its scroll position,
    // while the trophy list goes back to the top for the next game opened.
    if (itemId == ID_BACK && m_subState == SUB_DETAIL) {
        m_trophyList.ChangeOffset(0);
        m_pendingTrophyId = -1;
        m_subState = SUB_COMMON;
        return;
    }
    // Leaving the screen gives up the request under way before the base class handles Back.
    if (itemId == ID_BACK)
        CancelRequest();
    LumoraState::OnMenuItemClicked(itemId);
}

void LumoraStateCompare::HandleEvent(lumora::_event event)
{
    switch (m_subState) {
    case SUB_COMMON:
        HandleEventList(event, m_gameList, true);
        break;
    case SUB_DETAIL:
        HandleEventList(event, m_trophyList, false);
        break;
    case SUB_WAIT:
        // Only Back answers: it gives the lists up and leaves.
        m_menu->HandleEventFor(event, ID_BACK);
        break;
    case SUB_MESSAGE:
        // Acts on the release rather than the press, so the end of the same touch does not reach
        // the screen that comes back.
        if (event.type != lumora::_event::TYPE_RELEASE)
            break;
        // A box over the start goes back to the card beneath.
        if (m_previousSubState == SUB_COMMON || m_previousSubState == SUB_DETAIL)
            m_subState = m_previousSubState;
        else if (m_handler)
            m_handler->PopLumoraState(true);
        break;
    default:
        break;
    }
}

void LumoraStateCompare::HandleEventList(lumora::_event event, FriendListScroll& list, bool tappable)
{
    // The menu has the first say; an event it takes does not move the list.
    if (m_menu->HandleEvent(event))
        return;
    FriendListScroll::Touch touch = FriendListScroll::TOUCH_PASSED;
    if (event.type == lumora::_event::TYPE_RELEASE)
        touch = list.Release(event.x, event.y, tappable);
    else if (event.type == lumora::_event::TYPE_HELD)
        touch = list.Held(event.x, event.y, true);
    else if (event.type == lumora::_event::TYPE_PRESS)
        touch = list.Press(event.x, event.y, true);
    // The row is checked against the count because a tap can fall below the last game: with two
    // games in four rows, the lower half holds none.
    if (touch == FriendListScroll::TOUCH_TAPPED && list.TappedRow() < list.Count()) {
        list.Stop();
        OpenGame(list.TappedRow());
    }
}

void LumoraStateCompare::UpdateAnimation()
{
    // Only the visible list moves on; the other keeps its place.
    if (m_subState == SUB_COMMON)
        m_gameList.UpdateMomentum();
    else if (m_subState == SUB_DETAIL)
        m_trophyList.UpdateMomentum();
    LumoraState::UpdateAnimation();
}

// Painting

void LumoraStateCompare::Paint()
{
    // PaintCompare and PaintCompareDetail end with the base painting themselves, so only the
    // branches that draw the bare header call it here.
    const int under = m_previousSubState;
    switch (m_subState) {
    case SUB_COMMON:
        PaintCompare();
        break;
    case SUB_DETAIL:
        PaintCompareDetail();
        break;
    case SUB_WAIT:
    case SUB_MESSAGE:
        if (under == SUB_COMMON) {
            PaintCompare();
        } else if (under == SUB_DETAIL) {
            PaintCompareDetail();
        } else {
            PaintHeader();
            LumoraState::Paint();
        }
        if (m_subState == SUB_WAIT)
            PaintLoading();
        else
            m_messageBox->Repaint(m_handler);
        break;
    default:
        PaintHeader();
        LumoraState::Paint();
        break;
    }
}

void LumoraStateCompare::PaintHeader()
{
    m_handler->ClearScreen();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
        sprite->PaintFrame(g, FRAME_PANEL, 0, 0, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(STRING_COMPARE_TITLE), 180, 27, ANCHOR_TOP_LEFT);
}

// A downloaded picture of size w x h scaled at (x, y), or, while it is
// missing or broken, the loading animation scaled at its own point.
void LumoraStateCompare::PaintIcon(lumora::CGLImage* icon, float scale, float loadingScale, int x, int y, int w,
                                   int h, int loadingX, int loadingY)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (isLoaded(icon)) {
        // The scale brings the picture to its size on screen: 28.0f / GAME_ICON_SIZE makes it 28
        // pixels wide. It must be closed again, or what is drawn next would be scaled too.
        g->BeginScale(scale, scale, x, y);
        g->DrawRegion(icon, 0, 0, w, h, 1, x, y, 0);
        g->EndScale();
        return;
    }
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!sprite)
        return;
    // The loading scales follow the icon sizes: 28 / 64 = 0.4375 in the games list, 40 / 64 =
    // 0.625 for trophies. At 1 no scaling is opened, so none is closed below.
    if (loadingScale != 1.0f)
        g->BeginScale(loadingScale, loadingScale, loadingX, loadingY);
    sprite->PaintFrame(g, FRAME_LOADING + m_frameCount % LOADING_FRAMES, loadingX, loadingY, 0);
    if (loadingScale != 1.0f)
        g->EndScale();
}

void LumoraStateCompare::PaintScrollBar(const FriendListScroll& list, int barFrame)
{
    // A list that fits needs no bar: four games in four rows have none, five do.
    if (list.Count() <= list.Rows())
        return;
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        sprite->PaintFrame(g, barFrame, 0, 0, 0);
        sprite->PaintFrame(g, FRAME_THUMB, list.BarX() - 5, list.Top() + list.Thumb() - 6, 0);
    }
}

void LumoraStateCompare::PaintCompare()
{
    PaintHeader();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    CLumoraFont* names = m_handler->GetFont(11);
    CLumoraFont* heads = m_handler->GetFont(3);
    char number[32];

    PaintAvatar(g_pAvatarImage, 40, 65, -1, -1);
    if (names) {
        names->DrawString(g, ownNameOrNull() ? ownNameOrNull() : "", 120, 65, ANCHOR_TOP_LEFT, 90);
        std::snprintf(number, sizeof number, "%d", m_gl_user ? m_gl_user->getTotalTrophy() : 0);
        const int mark = sprite ? sprite->GetFrameWidth(FRAME_TROPHY_MARK) : 0;
        // The mark is drawn 5 pixels after the number, so its width comes off first. A mark 15
        // wide leaves 240 - 4 - 125 - 15 = 96 pixels, and number and mark together end at 236 at
        // most.
        names->DrawString(g, number, 120, 128, ANCHOR_BOTTOM_LEFT, SCORE_MIDDLE - SCORE_GAP - 125 - mark);
        // Placed by the width of the number just drawn, so no other text may be drawn in this font
        // in between.
        if (sprite)
            sprite->PaintFrame(g, FRAME_TROPHY_MARK, 125 + names->GetStringSize(), 105, 0);
    }
    if (heads) {
        heads->DrawString(g, text(STRING_OWNED), 85, 155, ANCHOR_BOTTOM_CENTRE);
        heads->DrawString(g, text(STRING_COUNT), 170, 155, ANCHOR_BOTTOM_CENTRE);
    }
    PaintAvatar(m_friendAvatar, 376, 65, -1, -1);
    if (names) {
        names->DrawString(g, m_friendName, 360, 65, ANCHOR_TOP_RIGHT, 90);
        std::snprintf(number, sizeof number, "%d", m_friendTrophyScore);
        // Right-aligned at 337, so 337 - 240 - 4 = 93 pixels reach back to 244.
        names->DrawString(g, number, 337, 128, ANCHOR_BOTTOM_RIGHT, 337 - SCORE_MIDDLE - SCORE_GAP);
    }
    if (sprite)
        sprite->PaintFrame(g, FRAME_TROPHY_MARK, 342, 105, 0);
    if (heads) {
        heads->DrawString(g, text(STRING_COUNT), 290, 155, ANCHOR_BOTTOM_CENTRE);
        heads->DrawString(g, text(STRING_OWNED), 375, 155, ANCHOR_BOTTOM_CENTRE);
    }
    if (sprite)
        sprite->PaintFrame(g, FRAME_COMMON_HEADS, 0, 0, 0);

    g->SetClip(0, 169, 480, 120);
    CLumoraFont* figures = m_handler->GetFont(6);
    for (int i = 0; i < m_commonCount && m_commonGames; ++i) {
        // Unscrolled, the first row is at 169 and the second at 199. Scrolled by 45 the first is
        // at 124 and is skipped, as 124 + 30 lies above 164; the second, at 154, is drawn and
        // loses its top to the clip.
        const int y = GAMES_TOP - m_gameList.Offset() + GAMES_ROW_HEIGHT * i + 5;
        if (y + GAMES_ROW_HEIGHT < GAMES_TOP || y > 284)
            continue;
        if (sprite && i % 2 == 0)
            sprite->PaintFrame(g, FRAME_GAME_ROW, 32, y, 0);
        PaintIcon(m_commonGames[i].icon, 28.0f / GAME_ICON_SIZE, 0.4375f, 220, y + 2, GAME_ICON_SIZE,
                  GAME_ICON_SIZE, 220, y + 2);
        if (!figures)
            continue;
        const LumoraGameInfo* own = GetOwnRecord(i);
        const LumoraGameInfo* other = GetFriendRecord(i);
        std::snprintf(number, sizeof number, "%d", own ? own->trophyFigure : 0);
        figures->DrawString(g, number, 85, y + 8, ANCHOR_TOP_CENTRE, FIGURE_WIDTH);
        // Trophies won out of all the game has, such as 3/12. A missing record counts as 0.
        std::snprintf(number, sizeof number, "%d/%d", own ? own->trophyCount : 0, GetTrophyTotal(i));
        figures->DrawString(g, number, 170, y + 8, ANCHOR_TOP_CENTRE, FIGURE_WIDTH);
        std::snprintf(number, sizeof number, "%d/%d", other ? other->trophyCount : 0, GetTrophyTotal(i));
        figures->DrawString(g, number, 290, y + 8, ANCHOR_TOP_CENTRE, FIGURE_WIDTH);
        std::snprintf(number, sizeof number, "%d", other ? other->trophyFigure : 0);
        figures->DrawString(g, number, 375, y + 8, ANCHOR_TOP_CENTRE, FIGURE_WIDTH);
    }
    // Scaled icons save the clip of their own: the rows' clip is removed, not restored.
    g->ResetClip();
    PaintScrollBar(m_gameList, FRAME_GAMES_BAR);
    LumoraState::Paint();
}

void LumoraStateCompare::PaintCompareDetail()
{
    PaintHeader();
    const LumoraGameInfo* game = GetCommonGame(m_selectedGame);
    // Without a game the header and the menu are still painted, so Back can be seen.
    if (!game) {
        LumoraState::Paint();
        return;
    }
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    const LumoraGameInfo* own = GetOwnRecord(m_selectedGame);
    const LumoraGameInfo* other = GetFriendRecord(m_selectedGame);
    char number[32];

    g->EnableShadow(true);
    PaintIcon(game->icon, 64.0f / GAME_ICON_SIZE, 1.0f, 50, 40, GAME_ICON_SIZE, GAME_ICON_SIZE, 57, 40);
    g->EnableShadow(false);
    if (CLumoraFont* font = m_handler->GetFont(12))
        font->DrawString(g, game->name, 130, 55, ANCHOR_TOP_LEFT, 120);
    if (CLumoraFont* font = m_handler->GetFont(11)) {
        font->DrawString(g, ownNameOrNull() ? ownNameOrNull() : "", 290, 55, ANCHOR_TOP_CENTRE, 80);
        font->DrawString(g, m_friendName, 390, 55, ANCHOR_TOP_CENTRE, 80);
    }
    if (CLumoraFont* font = m_handler->GetFont(3)) {
        font->DrawString(g, text(STRING_OWNED), 130, 115, ANCHOR_BOTTOM_LEFT);
        font->DrawString(g, text(STRING_COUNT), 130, 95, ANCHOR_BOTTOM_LEFT);
    }
    CLumoraFont* figures = m_handler->GetFont(6);
    if (figures) {
        const int total = GetTrophyTotal(m_selectedGame);
        std::snprintf(number, sizeof number, "%d", own ? own->trophyFigure : 0);
        figures->DrawString(g, number, 290, 115, ANCHOR_BOTTOM_CENTRE, DETAIL_FIGURE_WIDTH);
        std::snprintf(number, sizeof number, "%d", other ? other->trophyFigure : 0);
        figures->DrawString(g, number, 390, 115, ANCHOR_BOTTOM_CENTRE, DETAIL_FIGURE_WIDTH);
        std::snprintf(number, sizeof number, "%d/%d", own ? own->trophyCount : 0, total);
        figures->DrawString(g, number, 290, 95, ANCHOR_BOTTOM_CENTRE, DETAIL_FIGURE_WIDTH);
        std::snprintf(number, sizeof number, "%d/%d", other ? other->trophyCount : 0, total);
        figures->DrawString(g, number, 390, 95, ANCHOR_BOTTOM_CENTRE, DETAIL_FIGURE_WIDTH);
    }
    if (sprite)
        sprite->PaintFrame(g, FRAME_DETAIL_HEADS, 0, 0, 0);

    g->SetClip(0, 138, 480, 144);
    // Counts painted rows apart from t, since hidden trophies take up no space: if only the first
    // and third are shown, they get rows 0 and 1.
    int row = 0;
    const int total = GetTrophyTotal(m_selectedGame);
    for (int t = 0; t < total && t < game->trophyCount; ++t) {
        const TrophyInfo& trophy = game->trophies[t];
        if (!IsShownTrophy(trophy))
            continue;
        const int i = row++;
        // Unscrolled rows start at 138, 186 and 234. The next, at 282, passes the test below but
        // lies wholly under the clip, which ends at 138 + 144 = 282.
        const int y = TROPHIES_TOP + TROPHIES_ROW_HEIGHT * i - m_trophyList.Offset();
        if (y + TROPHIES_ROW_HEIGHT < TROPHIES_TOP || y > 330)
            continue;
        if (sprite && i % 2 == 0)
            sprite->PaintFrame(g, FRAME_TROPHY_ROW, 32, y, 0);
        PaintIcon(trophy.icon, 40.0f / TROPHY_ICON_SIZE, 0.625f, 70, y + 1, TROPHY_ICON_SIZE, TROPHY_ICON_SIZE, 70,
                  y + 1);
        if (figures)
            figures->DrawString(g, trophy.name ? trophy.name : "", 110, y + 15, ANCHOR_TOP_LEFT, 160);
        if (sprite) {
            // At least one of the two is true, because IsShownTrophy let the trophy through.
            const bool ownHas = own && HasTheTrophy(own->trophies, own->trophyCount, trophy.id);
            const bool otherHas = other && HasTheTrophy(other->trophies, other->trophyCount, trophy.id);
            sprite->PaintFrame(g, ownHas ? FRAME_HAS_TROPHY : FRAME_LACKS_TROPHY, 275, y + 5, 0);
            sprite->PaintFrame(g, otherHas ? FRAME_HAS_TROPHY : FRAME_LACKS_TROPHY, 370, y + 5, 0);
        }
    }
    // Scaled icons save the clip of their own: the rows' clip is removed, not restored.
    g->ResetClip();
    PaintScrollBar(m_trophyList, FRAME_TROPHIES_BAR);
    LumoraState::Paint();
}
