/*
 * Runs the home page: a tap sends a request to the service, and its reply, matched by request id,
 * opens a screen, moves to the next request or puts something over the page. The current view,
 * m_view, decides both what is painted over the page and which input is heard. Two flags,
 * m_friendsRequested and m_profileRefresh, tell replies apart when different paths share a
 * request. A periodic refresh runs as a chain from reputation to message count to friend count,
 * and m_refresh must be begun before the first request, because the reputation reply checks
 * whether it is running.
 */
#include "client/screens/LumoraStateMenu.h"

#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/home/MenuHomeData.h"
#include "client/home/MessageTitles.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/screens/LumoraStateTrophy.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/screens/TrophyInfo.h"
#include "client/session/LoginChain.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The ids that replies carry. REQUEST_USER_INFO and REQUEST_TROPHY_LIST are matched only on
// success; their failures take the default path to the base class.
const int REQUEST_FRIEND_COUNT = 73;
const int REQUEST_MESSAGE_COUNT = 74;
const int REQUEST_MESSAGE_HEADERS = 75;
const int REQUEST_USER_INFO = 81;
const int REQUEST_AWARD = 85;
const int REQUEST_TROPHY_LIST = 86;

const int STRING_NEWS_LABEL = 28;
const int STRING_NEW_MESSAGES_TITLE = 23;
const int STRING_NEW_MESSAGES = 24;
const int STRING_MANY_NEW_MESSAGES = 148;
const int STRING_REPUTATION_TITLE = 169;
// Both texts serve as printf formats that are given the game's name twice, so a translation may
// hold at most two %s and no other conversion.
const int STRING_BIND_UNBOUND = 196;
const int STRING_BIND_OTHER = 197;

const int TILE_WIDTH = 69;
const int TILE_HEIGHT = 71;
const int TILE_FONT = 3;
// The own name and trophy total end before the tiles; a count stays in its tile.
const int HOME_TEXT_X = 136;
// The name and the trophy total share 248 - 136 = 112 pixels, which ends them just short of the
// first tile column at 252.
const int HOME_TEXT_RIGHT = 248;
const int COUNT_MARGIN = 2;
// The news heading, and the title kept below it and inside the news panel.
const int NEWS_LABEL_X = 203;
const int NEWS_LABEL_Y = 195;
const int NEWS_TITLE_GAP = 2;
const int NEWS_TITLE_MARGIN = 4;
const int NEWS_TITLE_SIDE = 8;

// One row of the tile table: the item id, the string id of its title, the top left corner, and the
// frame of MENU_SPRITE set as its selected picture.
struct Tile
{
    int id;
    int label;
    short x, y;
    int frame;
};
// Two rows of three. Columns are 74 apart for tiles 69 wide, and rows 86 apart for tiles 71 high,
// which leaves 15 pixels for the title under each tile. A new entry also needs a case in
// OnMenuItemClicked.
const Tile TILES[] = {
    {LumoraStateMenu::ID_TROPHIES, 224, 326, 10, 116}, {LumoraStateMenu::ID_PROFILE, 221, 252, 10, 115},
    {LumoraStateMenu::ID_SWITCH, 2, 400, 10, 117},     {LumoraStateMenu::ID_MESSAGES, 25, 400, 96, 120},
    {LumoraStateMenu::ID_CHAT, 223, 252, 96, 118},     {LumoraStateMenu::ID_FRIENDS, 240, 326, 96, 119},
};
const int LEADER_BOARD_LABEL = 218;
const int LEADER_BOARD_FRAME = 230;
const int LEADER_BOARD_PRESSED_FRAME = 231;
const int LEADER_BOARD_FONT = 5;

bool inside(int x, int y, int w, int h, const lumora::_event& event)
{
    lumora::_TouchPoint point = {event.x, event.y};
    return lumora::_TouchRect::Of(x, y, w, h).Contain(point);
}

} // namespace

// Builds both menus, which the destructor frees, and chooses the first view last: with new
// messages already known the page opens on the notice, otherwise idle. The refresh timer starts
// from the time of construction.
LumoraStateMenu::LumoraStateMenu(LumoraStateHandler* handler)
    : LumoraState(handler, true), m_tileMenu(new LumoraMenu(0, 0)), m_confirmMenu(nullptr), m_view(VIEW_IDLE),
      m_friendsRequested(false), m_profileRefresh(false), m_refresh(lumora::KV_API_GET_TIME()), m_trophies(nullptr),
      m_trophyCount(0)
{
    m_avatarRect = lumora::_TouchRect::Of(20, 30, 97, 97);
    m_starsRect = lumora::_TouchRect::Of(136, 60, 125, 33);
    m_advertRect = lumora::_TouchRect::Of(193, 203, 285, 70);
    for (const Tile& tile : TILES) {
        // The item has to be added before it can be looked up by id for its picture, font and
        // title.
        m_tileMenu->AddMenuItem(this, tile.id, text(tile.label), lumora::_TouchRect::Of(tile.x, tile.y, TILE_WIDTH, TILE_HEIGHT));
        LumoraMenuItem* item = m_tileMenu->GetItemById(tile.id);
        item->SetSelPic(MENU_SPRITE, tile.frame, 0, 0);
        item->SetFont(TILE_FONT, -1);
        // Places the title at (34, 71) within the item, centred on the tile and starting at its
        // lower edge.
        item->SetTitlePos(TILE_WIDTH / 2, TILE_HEIGHT, ANCHOR_TOP_CENTRE, 0);
    }
    m_tileMenu->AddMenuItem(this, ID_LEADER_BOARD, text(LEADER_BOARD_LABEL), lumora::_TouchRect::Of(285, 281, 244, 28));
    LumoraMenuItem* board = m_tileMenu->GetItemById(ID_LEADER_BOARD);
    board->SetPic(MENU_SPRITE, LEADER_BOARD_FRAME, 0, 0);
    board->SetSelPic(MENU_SPRITE, LEADER_BOARD_PRESSED_FRAME, 0, 0);
    board->SetFont(LEADER_BOARD_FONT, -1);
    board->SetTitlePos(122, 14, ANCHOR_CENTRE, 0);
    // The item exists even without a leader board and is merely hidden, also when there is no
    // client instance.
    board->SetVisible(g_pLumoraInstance && g_pLumoraInstance->HasLeaderBoard());

    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
    // ShowError and AskToBindTrophies use the box without testing it, so one must exist from here
    // on; a box that is already there is kept.
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    EnableGo(false);
    // Only the title is emptied; the item stays in the menu, and OnMenuItemClicked still handles
    // its id.
    if (LumoraMenuItem* back = m_menu->GetItemById(ID_BACK))
        back->SetTitle("");
    m_view = GetNewMsgCount() > 0 ? VIEW_NEW_MESSAGES : VIEW_IDLE;
}

LumoraStateMenu::~LumoraStateMenu()
{
    delete m_tileMenu;
    delete m_confirmMenu;
    delete[] m_trophies;
}

// Gives 0 while there is no message object, so the constructor and the painting can call it at any
// time.
int LumoraStateMenu::GetNewMsgCount()
{
    return m_gl_message ? MenuHomeData::NewMessageCount(*m_gl_message) : 0;
}

// Starts the refresh chain with the page waiting. Begin comes before the request, because the
// reputation reply goes on to the message count only while the refresh is running, and shows the
// votes otherwise.
void LumoraStateMenu::SwitchState()
{
    m_refresh.Begin();
    Wait();
    if (m_gl_user)
        m_gl_user->sendGetReputation(nullptr);
}

// Taps

void LumoraStateMenu::OnMenuItemClicked(int itemId)
{
    switch (itemId) {
    case ID_BACK:
        SignOut(LEAVE_CLIENT);
        break;
    case ID_SWITCH:
        SignOut(LEAVE_FOR_SIGN_IN);
        break;
    case ID_TROPHIES:
        Wait();
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case ID_FRIENDS:
        // The trophies tile sends the same game list request; this flag is how the reply knows to
        // go on to the friends instead of the trophies.
        m_friendsRequested = true;
        Wait();
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case ID_PROFILE:
        Wait();
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case ID_MESSAGES:
        Wait();
        m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
        break;
    case ID_CHAT: {
        char name[64];
        // The room is named after the user: "anna" gives "1-anna". A longer name is cut to the 63
        // characters that fit. No reply is awaited here, so the chat screen opens at once.
        std::snprintf(name, sizeof name, "1-%s", m_gl_user->getUserName());
        lumora::KorvoChatRoom* room = m_gl_chat->CreateChatRoom(name, m_gl_user->getUserName());
        OpenScreen(new LumoraStateChat(m_handler, room));
        break;
    }
    case ID_LEADER_BOARD:
        SignOut(LEAVE_FOR_LEADER_BOARD);
        break;
    case ID_YES:
        BindTrophies();
        break;
    case ID_NO:
        // Refusing leaves the bound account as it was, so the next tap on the trophies tile asks
        // again.
        m_view = VIEW_IDLE;
        break;
    default:
        break;
    }
}

void LumoraStateMenu::SignOut(Leave where)
{
    // Whatever the page waits for is given up, and the session's sign-out
    // goes on by itself: the page leaves at once.
    CancelRequest();
    m_refresh.End(lumora::KV_API_GET_TIME());
    m_gl_chat->Logout();
    SignOutInBackground();
    switch (where) {
    case LEAVE_FOR_SIGN_IN:
        // Cleared before the pop, so that automatic sign-in is already off when the page beneath
        // takes over.
        m_bAutoLogin = false;
        m_handler->PopLumoraState(true);
        break;
    case LEAVE_FOR_LEADER_BOARD:
        enterLeaderBoard();
        m_handler->TerminateGame();
        break;
    default:
        m_handler->TerminateGame();
        break;
    }
}

// Puts up the yes or no question shown when the bound trophy account is not the signed-in user. An
// account of -1 means none is bound and selects the first text; any other number selects the
// second. The answer comes back through OnMenuItemClicked as ID_YES or ID_NO.
void LumoraStateMenu::AskToBindTrophies()
{
    const char* game = m_gl_user->getUserGameName(0);
    const int textId = CLumora::ReadTrophyAccount() == -1 ? STRING_BIND_UNBOUND : STRING_BIND_OTHER;
    char question[1024];
    // A missing game name becomes an empty string, because passing null for %s is undefined. Text
    // beyond 1023 characters is cut.
    std::snprintf(question, sizeof question, text(textId), game ? game : "", game ? game : "");
    m_messageBox->SetTitle(text(STRING_NOTICE_TITLE));
    m_messageBox->SetText(question);
    m_messageBox->SetButtonType(1);
    m_view = VIEW_BIND_TROPHIES;
}

void LumoraStateMenu::BindTrophies()
{
    // Has to be read before the binding below, which replaces the account it tests.
    const bool unbound = CLumora::ReadTrophyAccount() == -1;
    // Bound to another account, the flags are cleared.
    CLumora::BindTrophyAccount(m_gl_user->getUserNumber());
    Wait();
    // A first binding fetches the trophy list, so that TrophyListArrived can upload the trophies
    // before the game list is asked for. A change of account goes straight to the game list, whose
    // reply opens the trophy screen once the account matches the user.
    if (unbound)
        m_gl_user->sendGetGameTrophyList(-1);
    else
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
}

// Replaces the previous list, freeing it first, and uploads the new one. When the upload returns a
// negative value the game list is requested at once; otherwise the REQUEST_AWARD reply leads to it
// by way of the user info.
void LumoraStateMenu::TrophyListArrived(const char* data, int length)
{
    delete[] m_trophies;
    m_trophies = processTrophyList(data, length, m_trophyCount);
    if (LoginChain::UploadTrophyData(m_gl_user, m_trophies, m_trophyCount) < 0)
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
}

// Hands the screen to the handler. If the push is refused the screen still belongs to this page,
// so it is deleted here, and the page then registers itself again as the online object.
void LumoraStateMenu::OpenScreen(LumoraState* screen)
{
    if (!m_handler->PushLumoraState(screen)) {
        delete screen;
        RegisterOnlineObject();
    }
}

// Replies

void LumoraStateMenu::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    case REQUEST_FRIENDS:
        // The view is reset before the screen opens, so the page is idle when it is uncovered
        // again.
        m_view = VIEW_IDLE;
        OpenScreen(new LumoraStateFriends(m_handler, nullptr));
        break;
    case REQUEST_GAME_LIST:
        // The flag is used up by this one reply; left set, it would send the next tap on the
        // trophies tile to the friends.
        if (m_friendsRequested) {
            m_friendsRequested = false;
            Wait();
            m_gl_userFriend->sendGetUserFriends(0, 0);
        } else if (CLumora::ReadTrophyAccount() == m_gl_user->getUserNumber()) {
            m_view = VIEW_IDLE;
            OpenScreen(new LumoraStateTrophy(m_handler));
        } else {
            AskToBindTrophies();
        }
        break;
    case REQUEST_REPUTATION:
        // The same reply serves the refresh, which moves on to the message count, and a tap on the
        // stars, which shows the votes.
        if (m_refresh.IsRunning())
            m_gl_message->SendGetMessageCount(-1, 1);
        else
            m_view = VIEW_REPUTATION;
        break;
    case REQUEST_FRIEND_COUNT:
        // A quiet refresh leaves a notice or a question on the page.
        if (m_view == VIEW_WAIT)
            m_view = VIEW_IDLE;
        if (m_refresh.IsRunning())
            m_refresh.End(lumora::KV_API_GET_TIME());
        break;
    case REQUEST_MESSAGE_COUNT:
        m_gl_userFriend->sendGetUserFriendsCount();
        break;
    case REQUEST_MESSAGE_HEADERS:
        // The titles are decoded before the message screen is built, so it finds them ready to
        // show.
        MessageTitles::DecodeInPlace(*m_gl_message);
        m_view = VIEW_IDLE;
        OpenScreen(new LumoraStateMessage(m_handler));
        break;
    case REQUEST_USER_INFO:
        // After an award the user info is only a step towards the game list; without the flag it
        // would open the profile screen.
        if (m_profileRefresh) {
            m_profileRefresh = false;
            m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        } else {
            m_view = VIEW_IDLE;
            OpenScreen(new LumoraStateProfile(m_handler));
        }
        break;
    case REQUEST_AWARD:
        m_profileRefresh = true;
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case REQUEST_TROPHY_LIST:
        TrophyListArrived(data, length);
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, data, length);
        break;
    }
}

// A failed keep-alive goes straight to the base class and shows no message here. Other failures
// show the error and, if they belong to a running refresh, end it so that it can fall due again.
void LumoraStateMenu::OnRequestFailure(int requestId, int code)
{
    if (requestId == KEEP_ALIVE_REQUEST) {
        LumoraState::OnRequestFailure(requestId, code);
        return;
    }
    ShowError(code);
    // A refresh that failed is tried again a minute later.
    if (m_refresh.IsRunning() && (requestId == REQUEST_REPUTATION || requestId == REQUEST_MESSAGE_COUNT ||
                                  requestId == REQUEST_FRIEND_COUNT))
        m_refresh.End(lumora::KV_API_GET_TIME());
    // The requests listed stop at the message already set; the rest also get the base class's
    // handling.
    switch (requestId) {
    case REQUEST_NETWORK:
    case REQUEST_FRIENDS:
    case REQUEST_FRIEND_COUNT:
    case REQUEST_MESSAGE_COUNT:
    case REQUEST_MESSAGE_HEADERS:
    case REQUEST_AWARD:
        break;
    default:
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

// Takes the place of whatever view was up. The box is shared with the trophy question, so an error
// arriving during that question overwrites its text and closes it.
void LumoraStateMenu::ShowError(int code)
{
    m_messageBox->SetTitle(text(STRING_ERROR_TITLE));
    m_messageBox->SetText(GetErrorString(code));
    m_view = VIEW_ERROR;
}

// Frames

void LumoraStateMenu::UpdateAnimation()
{
    // While the question is up, the tiles and the base class's animation rest; the refresh check
    // below still runs in every view.
    if (m_view == VIEW_BIND_TROPHIES) {
        m_confirmMenu->Update();
    } else {
        m_tileMenu->Update();
        LumoraState::UpdateAnimation();
    }
    if (m_refresh.IsDue(lumora::KV_API_GET_TIME()) && m_gl_user) {
        // Unlike SwitchState this does not call Wait, so a periodic refresh leaves the page
        // usable. Begin again precedes the request, for the reply to find the refresh running.
        m_refresh.Begin();
        m_gl_user->sendGetReputation(nullptr);
    }
}

void LumoraStateMenu::HandleEvent(lumora::_event event)
{
    const bool press = event.type == lumora::_event::TYPE_PRESS;
    const bool release = event.type == lumora::_event::TYPE_RELEASE;
    lumora::_TouchPoint point = {event.x, event.y};
    switch (m_view) {
    case VIEW_IDLE:
        // The first taker wins: avatar, then stars, then tiles, and only what those leave goes to
        // the base class. The avatar sends the same request as the profile tile.
        if (press && m_avatarRect.Contain(point)) {
            Wait();
            m_gl_user->sendGetUserInfo(nullptr);
        } else if (press && inside(130, 65, 120, 35, event)) {
            Wait();
            m_gl_user->sendGetReputation(nullptr);
        } else if (!m_tileMenu->HandleEvent(event)) {
            LumoraState::HandleEvent(event);
        }
        break;
    case VIEW_WAIT:
        // Only the ways out answer: back, and switching the account.
        if (!m_tileMenu->HandleEventFor(event, ID_SWITCH))
            LumoraState::HandleEvent(event);
        break;
    case VIEW_ERROR:
        // Closes on the release, not the press, so the tap that dismisses the message cannot also
        // start something on the idle page.
        if (release)
            m_view = VIEW_IDLE;
        break;
    case VIEW_NEW_MESSAGES:
        if (release) {
            m_view = VIEW_IDLE;
            // A release anywhere closes the notice, but only one on its panel opens the messages:
            // (240, 150) does, (50, 150) just closes it.
            if (inside(99, 64, 282, 200, event)) {
                Wait();
                m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
            }
        }
        break;
    case VIEW_REPUTATION:
        if (press)
            m_view = VIEW_IDLE;
        break;
    case VIEW_BIND_TROPHIES:
        // Nothing is passed to the base class here, so the question has to be answered before
        // other input counts.
        m_confirmMenu->HandleEvent(event);
        break;
    default:
        break;
    }
}

// Painting

void LumoraStateMenu::Paint()
{
    // The whole page is painted first in every view; the cases below only add what lies over it.
    PaintPage();
    switch (m_view) {
    case VIEW_WAIT:
        PaintLoading();
        break;
    case VIEW_ERROR:
        m_messageBox->Repaint(m_handler);
        break;
    case VIEW_NEW_MESSAGES:
        PaintNotice();
        break;
    case VIEW_REPUTATION:
        PaintReputation();
        break;
    case VIEW_BIND_TROPHIES:
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    default:
        break;
    }
}

void LumoraStateMenu::PaintPage()
{
    m_handler->ClearScreen();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    if (sprite) {
        sprite->PaintFrame(g, 0, 0, 0, 0);
        sprite->PaintFrame(g, 114, 0, 0, 0);
    }
    // Painted between the sprite frames so that frames 292 and 111 lie over its edges. Without a
    // loaded image the frames alone are shown.
    lumora::CGLImage* advert = g_pLumoraInstance ? g_pLumoraInstance->GetAdvertImage() : nullptr;
    if (advert && !advert->IsNull())
        g->DrawRegion(advert, 0, 0, 200, 146, 1, 0, 174, 0);
    if (sprite) {
        sprite->PaintFrame(g, 292, 0, 174, 0);
        sprite->PaintFrame(g, 111, 0, 0, 0);
    }
    m_tileMenu->Repaint(m_handler);
    if (CLumoraFont* font = m_handler->GetFont(1))
        font->DrawString(g, text(STRING_NEWS_LABEL), NEWS_LABEL_X, NEWS_LABEL_Y, ANCHOR_TOP_LEFT);
    if (CLumoraFont* font = m_handler->GetFont(4)) {
        const char* title = g_pLumoraInstance ? g_pLumoraInstance->GetAdvert().title : "";
        CLumoraFont* label = m_handler->GetFont(1);
        // With a label font 14 high, the title may run from 195 + 14 + 2 = 211 down to 203 + 70 -
        // 4 = 269, and be 285 - 16 = 269 wide.
        const int top = NEWS_LABEL_Y + (label ? label->GetFontHeight() : 0) + NEWS_TITLE_GAP;
        const int bottom = m_advertRect.y + m_advertRect.height - NEWS_TITLE_MARGIN;
        font->DrawPageBetween(g, title, m_advertRect.x + m_advertRect.width / 2, m_advertRect.y + m_advertRect.height / 2,
                              ANCHOR_CENTRE, m_advertRect.width - 2 * NEWS_TITLE_SIDE, top, bottom);
    }
    CLumoraFont* font0 = m_handler->GetFont(0);
    if (font0)
        font0->DrawString(g, m_gl_user->getUserName(), HOME_TEXT_X, 30, ANCHOR_TOP_LEFT, HOME_TEXT_RIGHT - HOME_TEXT_X);
    // Stars stand 21 pixels apart, so the third is at 136 + 42 = 178. The frame for each comes
    // from its index and the user's reputation.
    for (int i = 0; i < MenuHomeData::STAR_COUNT && sprite; ++i)
        sprite->PaintFrame(g, MenuHomeData::StarFrame(i, m_gl_user->getUserReputation()), 136 + 21 * i, 60, 0);
    if (font0) {
        // The width of the mark is set aside first, so number and mark together end by
        // HOME_TEXT_RIGHT: a mark 20 wide leaves 92 for the number.
        const int mark = sprite ? sprite->GetFrameWidth(112) : 0;
        font0->DrawNumber(g, m_gl_user->getTotalTrophy(), HOME_TEXT_X, 100, ANCHOR_TOP_LEFT,
                          HOME_TEXT_RIGHT - HOME_TEXT_X - mark);
        // The mark is placed by the font's last measured size, so nothing else may be measured
        // with font0 between DrawNumber and this.
        if (sprite)
            sprite->PaintFrame(g, 112, HOME_TEXT_X + font0->GetStringSize(), 100, 0);
    }
    PaintAvatar(g_pAvatarImage, m_avatarRect.x, m_avatarRect.y, m_avatarRect.width, m_avatarRect.height);
    const int friends = m_gl_userFriend->GetFriendsCount();
    const int news = GetNewMsgCount();
    PaintCount(friends, 383, ID_FRIENDS);
    PaintCount(news, 457, ID_MESSAGES);
    LumoraState::Paint();
}

// Centred at x while it fits its tile; a longer count moves left to stay
// in the tile and is cut to the tile's width.
void LumoraStateMenu::PaintCount(int count, int x, int tileId)
{
    CLumoraFont* font = m_handler->GetFont(MenuHomeData::CountFont(count));
    LumoraMenuItem* tile = m_tileMenu->GetItemById(tileId);
    if (!font || !tile)
        return;
    const lumora::_TouchRect rect = tile->GetRect();
    const int left = rect.x + COUNT_MARGIN, right = rect.x + rect.width - COUNT_MARGIN;
    std::string number = font->NumberText(count);
    // The cut works on the string's own buffer, so the std::string length may be out of date
    // afterwards; use c_str() from here on.
    font->CutEnd(&number[0], right - left);
    // Measured after the cut, since the position below depends on the width really drawn.
    font->UpdateStringSizeEN(number.c_str());
    const int width = font->GetStringSize();
    // On the messages tile the limits are 402 and 467 and x is 457. A number 20 wide starts at
    // 447, centred; one 30 wide would start at 442 but moves to 437; one 65 wide fills the tile
    // from 402.
    const int start = std::max(left, std::min(x - width / 2, right - width));
    font->DrawString(m_handler->GetGraphics(), number.c_str(), start, 164, ANCHOR_LEFT_MIDDLE);
}

// Darkens the page already painted, so it must come before a panel's own frames. Draws nothing
// when the graphics or the sprite is missing.
void LumoraStateMenu::PaintDim()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g || !sprite)
        return;
    // The page's drawing pass is closed and a new one opened before the dimming is drawn over it.
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    g->EnableTextureBlend(true);
    g->SetARGBColor(DIM_COLOUR);
    // The page's own backdrop frame serves as the dark sheet; without blending it would hide the
    // page instead of dimming it.
    sprite->PaintFrame(g, 0, 0, 0, 0);
    g->EnableTextureBlend(false);
}

// Paints the panel over the dimmed page. The count is read afresh on each paint, so the line
// follows a change while the notice is open.
void LumoraStateMenu::PaintNotice()
{
    PaintDim();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        sprite->PaintFrame(g, 122, 0, 0, 0);
        sprite->PaintFrame(g, 121, 0, 0, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(STRING_NEW_MESSAGES_TITLE), 210, 87, ANCHOR_TOP_LEFT);
    const std::string line =
        MenuHomeData::NewMessagesText(GetNewMsgCount(), text(STRING_NEW_MESSAGES), text(STRING_MANY_NEW_MESSAGES));
    if (CLumoraFont* font = m_handler->GetFont(6)) {
        // Breaks the line to a width of 260; DrawPage relies on this layout, so the two calls must
        // stay together and use the same text.
        font->InitPage(line.c_str(), 260);
        font->DrawPage(g, line.c_str(), 240, 220, ANCHOR_CENTRE, 0);
    }
}

// Shows the good and bad votes side by side over the dimmed page. The counts come from the user
// object, which the reputation request is sent through, so this view is entered only on that
// reply.
void LumoraStateMenu::PaintReputation()
{
    PaintDim();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        for (int frame : {32, 33, 34})
            sprite->PaintFrame(g, frame, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawStringBetween(g, text(STRING_REPUTATION_TITLE), 200, 100, ANCHOR_TOP_LEFT,
                                MenuHomeData::VOTES_TITLE_LEFT, MenuHomeData::VOTES_TITLE_RIGHT);
    if (CLumoraFont* font = m_handler->GetFont(6)) {
        const int good = m_gl_user->getUserGoodReputationCount();
        const int bad = m_gl_user->getUserBadReputationCount();
        font->DrawString(g, MenuHomeData::VoteText(good, text(STRING_ONE_VOTE), text(STRING_VOTES)).c_str(),
                         MenuHomeData::GOOD_VOTES_X, MenuHomeData::VOTES_Y, ANCHOR_CENTRE, MenuHomeData::VOTES_WIDTH);
        font->DrawString(g, MenuHomeData::VoteText(bad, text(STRING_ONE_VOTE), text(STRING_VOTES)).c_str(),
                         MenuHomeData::BAD_VOTES_X, MenuHomeData::VOTES_Y, ANCHOR_CENTRE, MenuHomeData::VOTES_WIDTH);
    }
}

// Chooses between three cases: no image object gives frame 224, an object without a picture gives
// a frame for the client's language, and a real picture goes to the base class.
void LumoraStateMenu::PaintAvatar(lumora::CGLImage* image, int x, int y, int w, int h)
{
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (!image) {
        if (sprite)
            sprite->PaintFrame(g, 224, x, y, 0);
    } else if (image->IsNull()) {
        // The language frames follow each other in index order: language 2 gives 227. Frame 230 is
        // already the leader board's, so only indexes 0 to 4 fit.
        if (sprite)
            sprite->PaintFrame(g, 225 + (g_pLumoraInstance ? g_pLumoraInstance->getLang() : 0), x, y, 0);
    } else {
        LumoraState::PaintAvatar(image, x, y, w, h);
    }
}
