/*
 * Shows the player's friends as a scrolling list and a card for one friend, with overlays over
 * them for deleting, voting, choosing a game mode, messages and waiting. m_view picks the branch
 * that HandleEvent, UpdateAnimation and Paint take, and m_previousView holds the view a wait or a
 * message returns to. A request leaves the screen in VIEW_WAIT until OnRequestSuccess or
 * OnRequestFailure moves it on. Playing and inviting first fetch the list again, keeping a pending
 * flag and the friend's name, because rows may shift. Missing pictures are downloaded one at a
 * time on the same request line. As a picker, the screen copies the tapped name into the caller's
 * buffer and pops.
 */
#include "client/screens/LumoraStateFriends.h"

#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/graphics/ClipBox.h"
#include "client/home/MenuHomeData.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateCompare.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/screens/LineShare.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/text/Base64.h"
#include "client/text/ServerLanguage.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Matched against the requestId given to OnRequestSuccess and OnRequestFailure, so these numbers
// must stay equal to what the services report.
const int REQUEST_DELETE_FRIEND = 60;
const int REQUEST_VOTE = 68;

// Text ids resolved through text(). The button titles are looked up once, in BuildMenus; the other
// texts are looked up when they are shown.
const int STRING_DELETE_TEXT = 37;
const int STRING_FRIENDS_TITLE = 29;
const int STRING_ADD_TITLE = 168;
const int STRING_ADD_MESSAGE = 151;
const int STRING_VOTE_TITLE = 167;
const int STRING_OWN_NAME = 175;
const int STRING_MODE_HINT = 193;
const int STRING_MODE_ONE = 194;
const int STRING_MODE_THREE = 195;
const int STRING_VOTED = 198;
const int STRING_MODE_TITLE = 201;
const int STRING_FRIEND_GONE = 210;
const int STRING_DELETE_LABEL = 219;
// The service's codes whose texts the add-friend check shows.
const int CODE_ALREADY_FRIEND = 1005;

// Kept in m_gameMode while the list is fetched, then handed to autoStartGame.
const int GAME_MODE_VERSUS = 1;
const int GAME_MODE_TOGETHER = 3;
// The room an invitation from the card opens: "1-" and the own name.
const char* const ROOM_FORMAT = "1-%s";

// Rows, row height, top y and scroll-bar x of the three lists.
const int LIST_SHAPES[3][4] = {{4, 50, 58, 434}, {4, 30, 164, 438}, {3, 48, 138, 438}};

// The list: its clip, where painting stops, the row's pieces.
const int LIST_CLIP_TOP = 58;
// Four rows of 50 pixels: the clip runs from 58 to 258, which is LIST_BOTTOM, so these three
// values change together with the first entry of LIST_SHAPES.
const int LIST_CLIP_HEIGHT = 200;
const int LIST_BOTTOM = 258;
const int STAR_COUNT = 5;
const int LIST_MARKER_WRAP = 88;
// The row's name and score share the space up to the score's right edge.
const int LIST_NAME_X = 160;
const int LIST_NAME_WIDTH = 110;
const int LIST_SCORE_RIGHT = 321;
const int LIST_NAME_LEAST_WIDTH = 60;
const int LIST_SMALL_SCORE_FONT = 9;
// The card's state text stays left of the delete button and above the
// buttons; its score and trophy mark left of the state marker.
const int DETAIL_STATE_BOX[4] = {328, 88, 70, 80};
const int DETAIL_SCORE_RIGHT = 330;

const int FRAME_BACK = 8;
const int FRAME_BACK_PRESSED = 9;
const int FRAME_VOTE_PANEL[] = {32, 33, 34};
// Frames 37 to 44 are the block for artwork language 0. BuildMenus adds 8 for each further
// language, so in language 1 the play button uses frame 45 and its pressed picture frame 49.
const int FRAME_PLAY = 37;
const int FRAME_INVITE = 38;
const int FRAME_WRITE = 39;
const int FRAME_COMPARE = 40;
const int FRAME_PLAY_PRESSED = 41;
const int FRAME_INVITE_PRESSED = 42;
const int FRAME_WRITE_PRESSED = 43;
const int FRAME_COMPARE_PRESSED = 44;
// The detail buttons' artwork comes once per artwork language.
const int FRAMES_PER_LANGUAGE = 8;
const int FRAME_DELETE = 77;
const int FRAME_DELETE_PRESSED = 78;
const int FRAME_DETAIL_TROPHY = 79;
const int FRAME_DETAIL_CARD = 80;
const int FRAME_DETAIL_STAR = 81;
const int FRAME_DETAIL_NO_STAR = 82;
const int FRAME_OFFLINE = 90;
const int FRAME_ONLINE = 91;
const int FRAME_LIST_PANEL = 93;
const int FRAME_ROW_LINE = 94;
const int FRAME_ADD = 128;
const int FRAME_ADD_PRESSED = 129;
const int FRAME_MORE_ABOVE = 152;
const int FRAME_MORE_BELOW = 154;
const int FRAME_LIST_TROPHY = 268;
const int FRAME_STAR = 269;
const int FRAME_NO_STAR = 270;
const int FRAME_MODE_PANEL = 272;
const int FRAME_MODE_ONE = 273;
const int FRAME_MODE_ONE_PRESSED = 274;
const int FRAME_MODE_THREE = 275;
const int FRAME_MODE_THREE_PRESSED = 276;
const int FRAME_NO_PICTURE = 293;

// Touch areas of the overlays.
const int VOTE_PANEL[4] = {99, 75, 280, 163};
// Both buttons lie wholly within VOTE_PANEL, which matters because HandleEventEvaluate tests the
// panel first and closes it on a press outside.
const int GOOD_BUTTON[4] = {152, 136, 58, 58};
const int BAD_BUTTON[4] = {268, 136, 58, 58};
const int MODE_PANEL[4] = {69, 59, 344, 194};
// With the play button hidden the invite button takes part of its place.
const int INVITE_ALONE_X = 191;
// The difference between the two x positions, 191 - 277: the picture must move left by the same 86
// pixels as the touch area.
const int INVITE_ALONE_SHIFT = -86;

// The right and bottom edges are outside: for GOOD_BUTTON, x from 152 to 209 counts and 210 does
// not.
bool inside(const int rect[4], int x, int y)
{
    return x >= rect[0] && x < rect[0] + rect[2] && y >= rect[1] && y < rect[1] + rect[3];
}

// Names from the service may be longer than the 15 characters a buffer keeps.
void copyFriendName(char* destination, const char* name)
{
    // A null name becomes an empty string, and a cut name still ends in a zero, so the result can
    // be used as a string in either case.
    std::snprintf(destination, LumoraStateFriends::NAME_SIZE, "%s", name ? name : "");
}

// Whether a name from the list is the one a buffer kept, cut as it was cut.
bool sameFriendName(const char* full, const char* kept)
{
    // Without the same cut, a name of 20 characters would never equal its own 15-character copy.
    // Case is ignored.
    char cut[LumoraStateFriends::NAME_SIZE];
    copyFriendName(cut, full);
    return strcasecmp(cut, kept) == 0;
}

// Gives 0 while there is no friend service object, so loops and index checks bounded by it never
// reach m_gl_userFriend when it is null.
int friendCount() { return LumoraState::m_gl_userFriend ? LumoraState::m_gl_userFriend->GetFriendsCount() : 0; }

} // namespace

// picked may be null. Otherwise it belongs to the caller, must stay valid while the screen lives
// and must hold NAME_SIZE characters, since copyFriendName writes up to that many.
LumoraStateFriends::LumoraStateFriends(LumoraStateHandler* handler, char* picked)
    : LumoraState(handler, true), m_view(VIEW_LIST), m_previousView(VIEW_LIST), m_selectedIndex(-1),
      m_detailIndex(-1), m_picked(picked), m_avatars(nullptr), m_avatarCount(0), m_avatarIndex(-1),
      m_avatarPending(false), m_allAvatarsLoaded(false), m_addFriendName(), m_friendName(), m_vote(VOTE_NONE),
      m_votePressed(false), m_playPending(false), m_invitePending(false), m_voted(false),
      m_gameMode(GAME_MODE_VERSUS),
      m_lists{FriendListScroll(LIST_SHAPES[0][0], LIST_SHAPES[0][1], LIST_SHAPES[0][2], LIST_SHAPES[0][3]),
              FriendListScroll(LIST_SHAPES[1][0], LIST_SHAPES[1][1], LIST_SHAPES[1][2], LIST_SHAPES[1][3]),
              FriendListScroll(LIST_SHAPES[2][0], LIST_SHAPES[2][1], LIST_SHAPES[2][2], LIST_SHAPES[2][3])},
      m_listMenu(new LumoraMenu(0, 0)), m_detailMenu(new LumoraMenu(0, 0)), m_confirmMenu(nullptr),
      m_modeMenu(new LumoraMenu(0, 0))
{
    EnableGo(false);
    // Emptied at the start so that the caller finds an empty string when the player leaves without
    // choosing.
    if (m_picked)
        m_picked[0] = '\0';
    BuildMenus();
    // An existing box is kept. One has to exist from here on, because ShowMessageText, the delete
    // prompt and the painting use it without a null check.
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    // A press on this part of the card asks for the friend's votes, in HandleEventDetail.
    m_reputationRect.Set(145, 42, 138, 72);
    // The picture array has to be sized before LoadAllFriendAvatar fills it. A list fetched
    // earlier is shown at once, without a new request.
    ChangeFriendCount(friendCount());
    LoadAllFriendAvatar();
}

LumoraStateFriends::~LumoraStateFriends()
{
    // A count of 0 deletes the pictures and their array. m_picked is the caller's and is left
    // alone.
    ChangeFriendCount(0);
    delete m_listMenu;
    delete m_detailMenu;
    delete m_confirmMenu;
    delete m_modeMenu;
}

// The touch area and the picture's position are given separately. The new item is fetched back by
// its id to receive its pictures, so an id should occur once per menu.
void LumoraStateFriends::AddButton(LumoraMenu* menu, int id, int x, int y, int w, int h, int frame, int pressedFrame,
                                   int picX, int picY)
{
    lumora::_TouchRect rect;
    rect.Set(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
    menu->AddMenuItem(this, id, nullptr, rect);
    LumoraMenuItem* item = menu->GetItemById(id);
    if (!item)
        return;
    item->SetPic(MENU_SPRITE, frame, picX, picY);
    item->SetSelPic(MENU_SPRITE, pressedFrame, picX, picY);
}

void LumoraStateFriends::BuildMenus()
{
    // The back item is already in m_menu, so it only gets new pictures, two pixels below the top
    // of its touch area.
    if (LumoraMenuItem* back = m_menu->GetItemById(ID_BACK)) {
        const lumora::_TouchRect rect = back->GetRect();
        back->SetPic(MENU_SPRITE, FRAME_BACK, rect.x, rect.y + 2);
        back->SetSelPic(MENU_SPRITE, FRAME_BACK_PRESSED, rect.x, rect.y + 2);
        back->SetTitle("");
    }
    AddButton(m_listMenu, ID_ADD, 406, 0, 62, 65, FRAME_ADD, FRAME_ADD_PRESSED, 0, -33);

    AddButton(m_detailMenu, ID_DELETE, 400, 20, 69, 71, FRAME_DELETE, FRAME_DELETE_PRESSED, 0, 0);
    if (LumoraMenuItem* item = m_detailMenu->GetItemById(ID_DELETE)) {
        item->SetTitle(text(STRING_DELETE_LABEL));
        item->SetFont(3, -1);
        item->SetTitlePos(34, 71, ANCHOR_TOP_CENTRE, 0);
    }
    const int lang = artLanguage() * FRAMES_PER_LANGUAGE;
    // Without an application object the play button counts as shown. The flag also decides where
    // the invite button goes.
    const bool playShown = !g_pLumoraInstance || g_pLumoraInstance->IsInviteToPlay();
    AddButton(m_detailMenu, ID_PLAY, 105, 175, 165, 64, FRAME_PLAY + lang, FRAME_PLAY_PRESSED + lang, 0, 0);
    if (playShown) {
        AddButton(m_detailMenu, ID_INVITE, 277, 175, 165, 64, FRAME_INVITE + lang, FRAME_INVITE_PRESSED + lang, 0,
                  0);
    } else {
        // The play button is added in both cases and only hidden here, so looking it up by ID_PLAY
        // finds an item.
        m_detailMenu->GetItemById(ID_PLAY)->SetVisible(false);
        AddButton(m_detailMenu, ID_INVITE, INVITE_ALONE_X, 175, 165, 64, FRAME_INVITE + lang,
                  FRAME_INVITE_PRESSED + lang, INVITE_ALONE_SHIFT, 0);
    }
    AddButton(m_detailMenu, ID_COMPARE, 277, 242, 165, 64, FRAME_COMPARE + lang, FRAME_COMPARE_PRESSED + lang, 0, 0);
    AddButton(m_detailMenu, ID_WRITE, 105, 242, 165, 64, FRAME_WRITE + lang, FRAME_WRITE_PRESSED + lang, 0, 0);

    AddButton(m_modeMenu, ID_MODE_ONE, 78, 187, 158, 37, FRAME_MODE_ONE, FRAME_MODE_ONE_PRESSED, 0, 0);
    AddButton(m_modeMenu, ID_MODE_THREE, 244, 187, 158, 37, FRAME_MODE_THREE, FRAME_MODE_THREE_PRESSED, 0, 0);
    const int modeTitles[2][2] = {{ID_MODE_ONE, STRING_MODE_ONE}, {ID_MODE_THREE, STRING_MODE_THREE}};
    for (const auto& title : modeTitles) {
        if (LumoraMenuItem* item = m_modeMenu->GetItemById(title[0])) {
            item->SetTitle(text(title[1]));
            item->SetFont(5, -1);
            // 79 and 18 are half of the 158 by 37 button, which puts the title in its middle.
            item->SetTitlePos(79, 18, ANCHOR_CENTRE, 0);
        }
    }
    // The destructor deletes this menu; its answers are handled under ID_YES, ID_NO and ID_NO_TOO
    // in OnMenuItemClicked.
    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
}

// Friends and their pictures

lumora::CGLImage* LumoraStateFriends::GetAvatar(int i) const
{
    // The picture stays owned by m_avatars. Null means a row out of range or a picture not loaded
    // yet, while an image whose IsNull is true stands for a download that failed.
    return i >= 0 && i < m_avatarCount ? m_avatars[i] : nullptr;
}

// Throws away the pictures and starts over with count empty rows; a negative count is taken as 0.
// Pointers obtained from GetAvatar before this call are no longer valid after it.
void LumoraStateFriends::ChangeFriendCount(int count)
{
    for (int i = 0; i < m_avatarCount; ++i)
        delete m_avatars[i];
    delete[] m_avatars;
    m_avatars = nullptr;
    m_avatarCount = count > 0 ? count : 0;
    // The trailing parentheses set the pointers to null, which is how the loaders recognise a row
    // that still needs its picture.
    if (m_avatarCount > 0)
        m_avatars = new lumora::CGLImage*[m_avatarCount]();
    // A download in flight belongs to the old list.
    m_avatarPending = false;
    // While the index is -1, AvatarArrived deletes an image that comes in late instead of placing
    // it in a row of the new list.
    m_avatarIndex = -1;
    m_allAvatarsLoaded = false;
    m_lists[SCROLL_FRIENDS].SetCount(m_avatarCount);
}

// Fills in what is stored on the device and sends nothing. Rows it cannot fill stay null and are
// left to UpdateFriendAvatar.
void LumoraStateFriends::LoadAllFriendAvatar()
{
    const int count = friendCount();
    // Both bounds are needed: the array has the size of the last ChangeFriendCount, while the
    // service's list may have changed since.
    for (int i = 0; i < m_avatarCount && i < count; ++i)
        if (!m_avatars[i])
            m_avatars[i] = LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i));
}

// Deals with the first row that has no picture and returns. If rows 0 and 1 are filled and row 2
// is empty, m_avatarIndex becomes 2; a stored picture is taken at once, otherwise a download is
// sent and m_avatarPending holds UpdateAnimation back until the reply. Calling it again clears the
// pending flag and searches from row 0.
void LumoraStateFriends::UpdateFriendAvatar()
{
    m_avatarPending = false;
    m_allAvatarsLoaded = false;
    const int count = friendCount();
    for (int i = 0; i < m_avatarCount && i < count; ++i) {
        if (m_avatars[i])
            continue;
        m_avatarIndex = i;
        const char* id = m_gl_userFriend->GetAvatarId(i);
        m_avatars[i] = LoadPicFromLocal(id);
        if (!m_avatars[i]) {
            m_avatarPending = true;
            m_gl_user->sendDownloadAvatar(id);
        }
        return;
    }
    // Reached only when the loop found no gap; it stops UpdateAnimation from searching again until
    // the list is rebuilt.
    m_allAvatarsLoaded = true;
}

// Takes over the image: it either goes into the row that waited for it or is deleted. Then the
// search moves on to the next missing picture.
void LumoraStateFriends::AvatarArrived(lumora::CGLImage* image)
{
    const bool ours = m_avatarIndex >= 0 && m_avatarIndex < m_avatarCount && !m_avatars[m_avatarIndex];
    if (ours)
        m_avatars[m_avatarIndex] = image;
    else
        delete image;
    UpdateFriendAvatar();
}

// Compares with the service's whole names and ignores case. A null name or a missing service
// object counts as not found.
bool LumoraStateFriends::CheckExist(const char* name)
{
    if (!name || !m_gl_userFriend)
        return false;
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
        if (strcasecmp(m_gl_userFriend->GetName(i), name) == 0)
            return true;
    return false;
}

// m_detailIndex can outlast the list it was taken from, so handlers ask this before passing the
// index to the service.
bool LumoraStateFriends::HasDetailFriend() const { return m_detailIndex >= 0 && m_detailIndex < friendCount(); }

// Views and requests

void LumoraStateFriends::Wait(int previous)
{
    // The arriving list, or the end of an error message, leads back to this view, and Paint uses
    // it to choose what lies under the loading sign.
    m_previousView = previous;
    m_view = VIEW_WAIT;
}

// Fills the box without changing the view. The delete prompt uses the same box with button type 1,
// so the type has to be set back to 0 here.
void LumoraStateFriends::ShowMessageText(const char* title, const char* body)
{
    m_messageBox->SetTitle(title);
    m_messageBox->SetText(body);
    m_messageBox->SetButtonType(0);
}

void LumoraStateFriends::ShowMessage(int title, const char* body, int previous)
{
    ShowMessageText(text(title), body);
    m_previousView = previous;
    m_view = VIEW_MESSAGE;
}

// The answer comes later as REQUEST_FRIENDS and ends in FriendsArrived. Without a service object
// nothing is sent.
void LumoraStateFriends::RequestFriends()
{
    if (m_gl_userFriend)
        m_gl_userFriend->sendGetUserFriends(0, 0);
}

// Takes over the new screen. If the handler refuses it, it still belongs here, so it is deleted,
// and this screen then registers for the online replies again.
void LumoraStateFriends::OpenScreen(LumoraState* screen)
{
    if (!m_handler->PushLumoraState(screen)) {
        delete screen;
        RegisterOnlineObject();
    }
}

void LumoraStateFriends::OnMenuItemClicked(int itemId)
{
    switch (itemId) {
    case ID_BACK:
        // Back climbs one level at a time: trophies, common games, card, list. The list that is
        // left goes back to its top. In the remaining views, the friend list among them, the base
        // class decides.
        if (m_view == VIEW_WAIT) {
            BackWhileWaiting();
        } else if (m_view == VIEW_DETAIL) {
            m_view = VIEW_LIST;
        } else if (m_view == VIEW_COMMON_GAMES) {
            m_view = VIEW_DETAIL;
            m_lists[SCROLL_COMMON_GAMES].ChangeOffset(0);
        } else if (m_view == VIEW_GAME_TROPHIES) {
            m_view = VIEW_COMMON_GAMES;
            m_lists[SCROLL_GAME_TROPHIES].ChangeOffset(0);
        } else {
            LumoraState::OnMenuItemClicked(itemId);
        }
        break;
    case ID_ADD:
        if (m_view == VIEW_LIST && !IsPicker()) {
            // A name in this buffer is the signal ValidateAddFriendName acts on, so an old one
            // must be gone before the edit screen opens. The buffer needs room for ADD_NAME_LIMIT
            // characters and the zero.
            m_addFriendName[0] = '\0';
            OpenScreen(new LumoraStateEdit(m_handler, text(STRING_ADD_TITLE), m_addFriendName, false, ADD_NAME_LIMIT));
        }
        break;
    case ID_DELETE:
        m_messageBox->SetTitle(text(STRING_NOTICE_TITLE));
        m_messageBox->SetText(text(STRING_DELETE_TEXT));
        // Type 1 goes with m_confirmMenu, which is painted over the box and takes the touches in
        // VIEW_DELETE.
        m_messageBox->SetButtonType(1);
        m_previousView = m_view;
        m_view = VIEW_DELETE;
        break;
    case ID_YES:
        if (!HasDetailFriend()) {
            m_view = VIEW_LIST;
            break;
        }
        // m_previousView still holds the view stored under ID_DELETE, so a failed request returns
        // to the card. Wait is not called, as it would replace that value.
        m_view = VIEW_WAIT;
        m_gl_userFriend->sendDelUserFriend(m_gl_userFriend->GetName(m_detailIndex));
        break;
    case ID_NO:
    case ID_NO_TOO:
        m_view = VIEW_DETAIL;
        break;
    case ID_PLAY:
        if (!HasDetailFriend())
            break;
        // The name is kept, not the row, because the list is fetched again before the game starts.
        // If the friend moves from row 3 to row 2 meanwhile, FindPendingFriend still finds the
        // right one.
        copyFriendName(m_friendName, m_gl_userFriend->GetName(m_detailIndex));
        if (g_pLumoraInstance && g_pLumoraInstance->IsGameModeChoiceDropped())
            StartPlay(GAME_MODE_VERSUS);
        else
            m_view = VIEW_GAME_MODE;
        break;
    case ID_MODE_ONE:
        StartPlay(GAME_MODE_VERSUS);
        break;
    case ID_MODE_THREE:
        StartPlay(GAME_MODE_TOGETHER);
        break;
    case ID_INVITE:
        if (!HasDetailFriend())
            break;
        Wait(m_view);
        m_invitePending = true;
        copyFriendName(m_friendName, m_gl_userFriend->GetName(m_detailIndex));
        // Fetched again so that InviteFound decides on the friend's present state, not on the one
        // from when the list was last loaded.
        RequestFriends();
        break;
    case ID_WRITE:
        WriteTo();
        break;
    case ID_COMPARE:
        Compare();
        break;
    default:
        break;
    }
}

void LumoraStateFriends::BackWhileWaiting()
{
    // The request is given up, a download on the same line with it.
    CancelRequest();
    // Left set, either flag would make the next list to arrive start a game or send an invitation
    // the player had given up.
    m_playPending = false;
    m_invitePending = false;
    m_avatarPending = false;
    // Back from a card goes to the list, and from the list out of the screen.
    const bool fromList = m_previousView == VIEW_LIST;
    // fromList has to be read before this point, because m_previousView is overwritten here. The
    // view is VIEW_LIST by the time the base class handles Back.
    m_view = VIEW_LIST;
    m_previousView = VIEW_LIST;
    if (fromList)
        LumoraState::OnMenuItemClicked(ID_BACK);
}

// Does not start the game yet: it asks for the list, and FriendsArrived goes on once the friend is
// found in it. A failure returns to the card, not to the mode panel.
void LumoraStateFriends::StartPlay(int mode)
{
    m_gameMode = mode;
    Wait(VIEW_DETAIL);
    m_playPending = true;
    RequestFriends();
}

void LumoraStateFriends::StartGame()
{
    // The row gives the whole name; m_friendName, possibly cut, serves only when the row is not
    // valid. The start has to be arranged before TerminateGame ends this game.
    autoStartGame(m_gameMode, HasDetailFriend() ? m_gl_userFriend->GetName(m_detailIndex) : m_friendName);
    m_handler->TerminateGame();
}

void LumoraStateFriends::WriteTo()
{
    if (!HasDetailFriend())
        return;
    OpenScreen(new LumoraStateMessage(m_handler, m_gl_userFriend->GetName(m_detailIndex)));
}

void LumoraStateFriends::Compare()
{
    if (!HasDetailFriend())
        return;
    const int i = m_detailIndex;
    // The picture stays owned by m_avatars and is null if it has not been loaded yet.
    OpenScreen(new LumoraStateCompare(m_handler, m_gl_userFriend->GetName(i), m_gl_userFriend->GetTotalTrophyScore(i),
                                      GetAvatar(i)));
}

// Finds the kept name in the new list and points the selection and the card at its row. If the
// friend is gone, both pending flags are cleared, so a later list starts nothing, and the message
// leads back to the list.
bool LumoraStateFriends::FindPendingFriend()
{
    const int count = friendCount();
    for (int i = 0; i < count; ++i) {
        if (sameFriendName(m_gl_userFriend->GetName(i), m_friendName)) {
            m_selectedIndex = i;
            m_detailIndex = i;
            return true;
        }
    }
    m_selectedIndex = 0;
    m_detailIndex = 0;
    ShowMessage(STRING_ERROR_TITLE, text(STRING_FRIEND_GONE), VIEW_LIST);
    m_playPending = false;
    m_invitePending = false;
    return false;
}

// Expects m_detailIndex to be the row FindPendingFriend has just set. A friend in the chat gets a
// room invitation and the chat screen opens; in other states an online message is sent instead.
void LumoraStateFriends::InviteFound()
{
    m_invitePending = false;
    const int row = m_detailIndex;
    // The list's whole name: the buffer may hold it cut.
    const char* name = m_gl_userFriend->GetName(row);
    // The invitation is worded in the friend's language, not the player's.
    const int language = getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(row));
    const char* reason = lumora::GetString(STRING_INVITE_REASON, language);
    if (m_gl_userFriend->GetState(row) == STATE_CHAT_ONLINE) {
        // Set before the chat opens, so the card is there when the player comes back, or at once
        // if no room could be made.
        m_view = VIEW_DETAIL;
        char roomName[64];
        std::snprintf(roomName, sizeof roomName, ROOM_FORMAT, ownName());
        lumora::KorvoChatRoom* room = m_gl_chat ? m_gl_chat->CreateChatRoom(roomName, ownName()) : nullptr;
        if (!room)
            return;
        // The invitation is addressed to the lower-case form of the name, while the online message
        // further down uses the name as listed.
        char lower[128];
        lumora::KorvoChat::ToLower(name, lower, sizeof lower);
        room->Invite(lower, reason, ownName());
        OpenScreen(new LumoraStateChat(m_handler, room));
        return;
    }
    // The view stays VIEW_WAIT here until REQUEST_ONLINE_MESSAGE is answered. The length sent is
    // that of the text after base64_text, not of the original wording.
    const std::string title = lumora::base64_text(lumora::GetString(STRING_INVITE_TITLE, language));
    const std::string body = lumora::base64_text(reason);
    m_gl_message->SendOnlineMessage(name, ONLINE_MESSAGE_TYPE, title.c_str(), body.c_str(),
                                    static_cast<int>(body.size()));
}

void LumoraStateFriends::FriendsArrived()
{
    // The rows are rebuilt first, since the old pictures and row numbers belong to the previous
    // list. Only then is a pending friend looked up.
    ChangeFriendCount(friendCount());
    LoadAllFriendAvatar();
    if (!m_playPending && !m_invitePending) {
        m_view = m_previousView;
        return;
    }
    if (!FindPendingFriend())
        return;
    if (m_invitePending) {
        InviteFound();
        return;
    }
    m_playPending = false;
    // The game starts at once; the session's sign-out goes on by itself.
    SignOutInBackground();
    StartGame();
}

// Clears the pending flag and asks again for the first missing picture. A name typed on the edit
// screen is not read here but on the next frame of the list, by ValidateAddFriendName.
void LumoraStateFriends::SwitchState() { UpdateFriendAvatar(); }

// Replies

void LumoraStateFriends::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    case REQUEST_ADD_FRIEND:
        // The view is left as it is, normally VIEW_WAIT, until the new list arrives;
        // FriendsArrived then switches to the list.
        RequestFriends();
        m_previousView = VIEW_LIST;
        break;
    case REQUEST_DELETE_FRIEND:
        RequestFriends();
        // The card's friend is gone, so the wait now leads to the list instead of back to the
        // card.
        Wait(VIEW_LIST);
        break;
    case REQUEST_FRIENDS:
        FriendsArrived();
        break;
    case REQUEST_REPUTATION:
        // The panel opens with no choice made, so a release that belongs to an earlier touch
        // cannot send a vote.
        m_vote = VOTE_NONE;
        m_votePressed = false;
        m_view = VIEW_VOTE;
        break;
    case REQUEST_VOTE:
        ShowMessageText("", text(STRING_VOTED));
        m_view = VIEW_MESSAGE;
        // Tells HandleEventMessage to fetch the list again when this message is dismissed.
        m_voted = true;
        break;
    case REQUEST_ONLINE_MESSAGE:
        if (!IsPicker() && HasDetailFriend())
            m_view = VIEW_DETAIL;
        break;
    case REQUEST_DOWNLOAD_AVATAR: {
        // The index may be -1 or past the end after the list was rebuilt, and PicFromReply then
        // gets a null id.
        const char* id = m_avatarIndex >= 0 && m_avatarIndex < friendCount()
                             ? m_gl_userFriend->GetAvatarId(m_avatarIndex)
                             : nullptr;
        AvatarArrived(PicFromReply(data, length, id));
        break;
    }
    default:
        LumoraState::OnRequestSuccess(requestId, data, length);
        break;
    }
}

void LumoraStateFriends::OnRequestFailure(int requestId, int code)
{
    // The message is prepared for every failure first, and the cases below then adjust it or take
    // it back.
    ShowMessageText(text(STRING_ERROR_TITLE), GetErrorString(code));
    // A wait or a message is no place to return to: closing the box would bring it straight back.
    // In those two views m_previousView already holds the right one.
    if (m_view != VIEW_WAIT && m_view != VIEW_MESSAGE)
        m_previousView = m_view;
    m_view = VIEW_MESSAGE;
    switch (requestId) {
    case REQUEST_NETWORK:
        UpdateFriendAvatar();
        LumoraState::OnRequestFailure(requestId, code);
        break;
    case REQUEST_ADD_FRIEND:
    case REQUEST_DELETE_FRIEND:
    case REQUEST_FRIENDS:
        break;
    case REQUEST_VOTE:
        m_previousView = VIEW_DETAIL;
        break;
    case REQUEST_DOWNLOAD_AVATAR:
        // After a timeout the row is still empty, so the search finds it again and repeats the
        // download. Any other failure fills the row with an empty image, which counts as loaded
        // and is not asked for again.
        if (code == CODE_TIMEOUT)
            UpdateFriendAvatar();
        else
            AvatarArrived(new lumora::CGLImage());
        break;
    case REQUEST_GAME_ICON:
    case REQUEST_TROPHY_ICON:
        // A missing icon is not worth a message, so the view set above is taken back.
        m_view = m_previousView;
        break;
    default:
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

// Frames

void LumoraStateFriends::UpdateAnimation()
{
    switch (m_view) {
    case VIEW_LIST:
        UpdateAnimationList(SCROLL_FRIENDS);
        break;
    case VIEW_DETAIL:
        m_detailMenu->Update();
        break;
    case VIEW_DELETE:
        m_confirmMenu->Update();
        break;
    case VIEW_COMMON_GAMES:
        UpdateAnimationList(SCROLL_COMMON_GAMES);
        break;
    case VIEW_GAME_TROPHIES:
        UpdateAnimationList(SCROLL_GAME_TROPHIES);
        break;
    case VIEW_GAME_MODE:
        m_modeMenu->Update();
        break;
    default:
        break;
    }
    // The pictures load while the player looks at the list or a card, so
    // the download never takes the place of a request the screen waits for.
    if ((m_view == VIEW_LIST || m_view == VIEW_DETAIL) && !m_avatarPending && !m_allAvatarsLoaded)
        UpdateFriendAvatar();
    LumoraState::UpdateAnimation();
}

void LumoraStateFriends::UpdateAnimationList(int list)
{
    // Called once per frame, so a flicked list goes on moving after the finger has left the
    // screen.
    m_lists[ListIndex(list)].UpdateMomentum();
    if (!IsPicker())
        m_listMenu->Update();
    ValidateAddFriendName();
}

// Does nothing until the edit screen has left a name. The first test that fails picks the message:
// the player's own name, a malformed one, then one already in the list. Only a name that passes
// all three is sent.
void LumoraStateFriends::ValidateAddFriendName()
{
    if (!m_addFriendName[0])
        return;
    if (strcasecmp(m_addFriendName, ownName()) == 0) {
        ShowMessage(STRING_ERROR_TITLE, text(STRING_OWN_NAME), VIEW_LIST);
    } else if (!CheckInput(m_addFriendName)) {
        ShowMessage(STRING_ERROR_TITLE, GetErrorString(CODE_BAD_NAME), VIEW_LIST);
    } else if (CheckExist(m_addFriendName)) {
        ShowMessage(STRING_ERROR_TITLE, GetErrorString(CODE_ALREADY_FRIEND), VIEW_LIST);
    } else if (m_gl_userFriend) {
        m_gl_userFriend->sendAddUserFriend(m_addFriendName, text(STRING_ADD_MESSAGE));
        Wait(m_view);
    }
    // Cleared whatever the outcome; otherwise the same name would be refused or sent again on the
    // next frame of the list.
    m_addFriendName[0] = '\0';
}

// Touch

void LumoraStateFriends::HandleEvent(lumora::_event event)
{
    switch (m_view) {
    case VIEW_LIST:
        HandleEventList(event, SCROLL_FRIENDS);
        break;
    case VIEW_DETAIL:
        HandleEventDetail(event);
        break;
    case VIEW_DELETE:
        HandleEventDelete(event);
        break;
    case VIEW_VOTE:
        HandleEventEvaluate(event);
        break;
    case VIEW_COMMON_GAMES:
        HandleEventList(event, SCROLL_COMMON_GAMES);
        break;
    case VIEW_GAME_TROPHIES:
        HandleEventList(event, SCROLL_GAME_TROPHIES);
        break;
    case VIEW_GAME_MODE:
        HandleEventGameMode(event);
        break;
    case VIEW_MESSAGE:
        HandleEventMessage(event);
        break;
    case VIEW_WAIT:
        // Only Back answers: it gives the wait up.
        m_menu->HandleEventFor(event, ID_BACK);
        break;
    default:
        break;
    }
}

void LumoraStateFriends::HandleEventList(lumora::_event event, int list)
{
    // The order decides who gets a touch: the screen's own menu, then the scrolling, then the add
    // button with what the scrolling let pass. A drag therefore does not press the button.
    if (m_menu->HandleEvent(event))
        return;
    FriendListScroll& scroll = m_lists[ListIndex(list)];
    const bool withBar = list != SCROLL_FRIENDS;
    FriendListScroll::Touch touch = FriendListScroll::TOUCH_PASSED;
    if (event.type == lumora::_event::TYPE_RELEASE)
        touch = scroll.Release(event.x, event.y, list != SCROLL_GAME_TROPHIES);
    else if (event.type == lumora::_event::TYPE_HELD)
        touch = scroll.Held(event.x, event.y, withBar);
    else if (event.type == lumora::_event::TYPE_PRESS)
        touch = scroll.Press(event.x, event.y, withBar);
    if (touch == FriendListScroll::TOUCH_TAPPED) {
        m_selectedIndex = scroll.TappedRow();
        // A tap below a short list can give a row past the end: with 3 friends, the fourth place
        // is row 3 and is ignored.
        if (m_selectedIndex < scroll.Count()) {
            scroll.Stop();
            if (list == SCROLL_FRIENDS)
                TapFriend(m_selectedIndex);
        }
        return;
    }
    if (touch == FriendListScroll::TOUCH_PASSED && !IsPicker())
        m_listMenu->HandleEvent(event);
}

// Friends in STATE_CLOSED do not react, in the picker as well as in the normal list.
void LumoraStateFriends::TapFriend(int row)
{
    if (row >= friendCount() || m_gl_userFriend->GetState(row) == STATE_CLOSED)
        return;
    if (IsPicker()) {
        // Copied before the pop, because the pop switches to the caller, which may read its buffer
        // at that moment.
        copyFriendName(m_picked, m_gl_userFriend->GetName(row));
        m_avatarPending = false;
        m_handler->PopLumoraState(true);
        return;
    }
    m_detailIndex = row;
    m_view = VIEW_DETAIL;
}

void LumoraStateFriends::HandleEventDetail(lumora::_event event)
{
    if (m_detailMenu->HandleEvent(event))
        return;
    // The vote panel does not open yet: the reply to this request, REQUEST_REPUTATION, opens it. A
    // failure returns to the card through m_previousView.
    if (event.type == lumora::_event::TYPE_PRESS && m_reputationRect.Contain({event.x, event.y}) && HasDetailFriend()) {
        m_previousView = m_view;
        // The download in flight gives way to the request on the same line.
        m_avatarPending = false;
        m_gl_user->sendGetReputation(m_gl_userFriend->GetName(m_detailIndex));
        m_vote = VOTE_NONE;
        m_view = VIEW_WAIT;
        return;
    }
    LumoraState::HandleEvent(event);
}

void LumoraStateFriends::HandleEventDelete(lumora::_event event)
{
    if (m_confirmMenu->HandleEvent(event))
        return;
    LumoraState::HandleEvent(event);
}

// A press chooses a vote, sliding off the button drops it, and only a release with the choice
// still held sends it. After sliding off, moving back does not choose again; that takes a new
// press.
void LumoraStateFriends::HandleEventEvaluate(lumora::_event event)
{
    const int x = event.x;
    const int y = event.y;
    if (event.type == lumora::_event::TYPE_PRESS) {
        if (!inside(VOTE_PANEL, x, y)) {
            m_view = VIEW_DETAIL;
            return;
        }
        if (inside(GOOD_BUTTON, x, y)) {
            m_vote = VOTE_GOOD;
            m_votePressed = true;
        } else if (inside(BAD_BUTTON, x, y)) {
            m_vote = VOTE_BAD;
            m_votePressed = true;
        }
    } else if (event.type == lumora::_event::TYPE_HELD && m_votePressed) {
        const int* button = m_vote == VOTE_GOOD ? GOOD_BUTTON : BAD_BUTTON;
        if (!inside(button, x, y)) {
            m_vote = VOTE_NONE;
            m_votePressed = false;
        }
    } else if (event.type == lumora::_event::TYPE_RELEASE && m_votePressed) {
        m_votePressed = false;
        // The friend may have left the list while the panel was open, and then there is nobody to
        // vote for.
        if (!HasDetailFriend()) {
            m_view = VIEW_LIST;
            return;
        }
        m_view = VIEW_WAIT;
        m_avatarPending = false;
        m_gl_user->sendPointUserReputation(m_gl_userFriend->GetName(m_detailIndex), m_vote);
    }
}

void LumoraStateFriends::Evaluate(int x) { m_vote = x < 240 ? VOTE_GOOD : VOTE_BAD; }

void LumoraStateFriends::HandleEventGameMode(lumora::_event event)
{
    // No request has been sent at this point, so a press beside the panel needs no cancelling.
    if (event.type == lumora::_event::TYPE_PRESS && !inside(MODE_PANEL, event.x, event.y)) {
        m_view = VIEW_DETAIL;
        return;
    }
    m_modeMenu->HandleEvent(event);
}

void LumoraStateFriends::HandleEventMessage(lumora::_event event)
{
    if (event.type != lumora::_event::TYPE_RELEASE)
        return;
    if (m_voted) {
        // The box stays until the list with the new reputation arrives.
        m_voted = false;
        // m_voted is cleared first, so a second release while the list is on its way closes the
        // box instead of asking again.
        RequestFriends();
        m_previousView = VIEW_DETAIL;
        return;
    }
    m_view = m_previousView;
}

// Painting

void LumoraStateFriends::Paint()
{
    // Decides what lies under a wait or a message: the list if it came from there, and the card
    // for every other view.
    const int under = m_previousView == VIEW_LIST ? VIEW_LIST : VIEW_DETAIL;
    switch (m_view) {
    case VIEW_LIST:
        PaintList();
        break;
    case VIEW_DETAIL:
        PaintDetail();
        break;
    case VIEW_WAIT:
        if (under == VIEW_LIST)
            PaintList();
        else
            PaintDetail();
        PaintLoading();
        break;
    case VIEW_DELETE:
        PaintDetail();
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    case VIEW_VOTE:
        PaintDetail();
        PaintVote();
        break;
    case VIEW_GAME_MODE:
        PaintDetail();
        PaintGameMode();
        break;
    case VIEW_MESSAGE:
        if (under == VIEW_LIST)
            PaintList();
        else
            PaintDetail();
        m_messageBox->Repaint(m_handler);
        break;
    default:
        PaintDetail();
        break;
    }
}

void LumoraStateFriends::PaintList()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    if (sprite) {
        sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
        sprite->PaintFrame(g, FRAME_LIST_PANEL, 1, -1, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(1))
        font->DrawString(g, text(STRING_FRIENDS_TITLE), 65, 39, ANCHOR_LEFT_MIDDLE);
    if (!IsPicker())
        m_listMenu->Repaint(m_handler);

    const FriendListScroll& list = m_lists[SCROLL_FRIENDS];
    // The scroll list and the service may disagree for a moment when the service's list changes,
    // so the smaller count keeps the row index valid for both.
    const int count = std::min(list.Count(), friendCount());
    g->SetClip(0, LIST_CLIP_TOP, 480, LIST_CLIP_HEIGHT);
    for (int i = 0; i < count; ++i) {
        // Scrolled by 75, row 1 starts at 58 - 75 + 50 = 33 and row 2 at 83; the clip hides the
        // part of row 1 above 58.
        const int y = list.Top() - list.Offset() + list.RowHeight() * i;
        if (y >= LIST_BOTTOM)
            break;
        // Skips only rows that end above the screen itself; the clip takes care of those between
        // the screen's top and the list's.
        if (y + list.RowHeight() < 0)
            continue;
        PaintFriendRow(i, y);
    }
    // The rows' texts save clips of their own: the whole screen again.
    g->ResetClip();
    if (sprite) {
        if (list.Offset() > 0)
            sprite->PaintFrame(g, FRAME_MORE_ABOVE, 0, 0, 0);
        // With 10 friends the largest offset is 50 * (10 - 4) = 300, and the mark disappears
        // there. With four or fewer the product is not above 0, so an unscrolled list shows no
        // mark.
        if (list.Offset() < list.RowHeight() * (list.Count() - list.Rows()))
            sprite->PaintFrame(g, FRAME_MORE_BELOW, 0, 40, 0);
    }
    LumoraState::Paint();
}

void LumoraStateFriends::PaintFriendRow(int i, int y)
{
    const FriendListScroll& list = m_lists[SCROLL_FRIENDS];
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (sprite)
        sprite->PaintFrame(g, FRAME_ROW_LINE, 0, y + 50, 0);
    PaintAvatar(GetAvatar(i), 100, y + 5, 46, 46);
    PaintFlag(i, 24, y + 6);
    if (sprite) {
        // A fraction fills one more star: 3.2 gives four, since j = 3 is still below it. The card
        // drops the fraction instead.
        const double reputation = m_gl_userFriend->GetReputation(i);
        for (int j = 0; j < STAR_COUNT; ++j)
            sprite->PaintFrame(g, j < reputation ? FRAME_STAR : FRAME_NO_STAR, 5 + 15 * j, y + 35, 0);
    }
    char score[16];
    std::snprintf(score, sizeof score, "%d", m_gl_userFriend->GetTotalTrophyScore(i));
    // The name starts at 160 and the score ends at 321, so they share 161 pixels. LineShare
    // settles the score's font and both widths before either is drawn, which keeps a long name off
    // a long score.
    const LineShare line(m_handler->GetFont(13), m_handler->GetFont(LIST_SMALL_SCORE_FONT), score,
                         LIST_SCORE_RIGHT - LIST_NAME_X, LIST_NAME_WIDTH, LIST_NAME_LEAST_WIDTH);
    if (CLumoraFont* font = m_handler->GetFont(12))
        font->DrawString(g, m_gl_userFriend->GetName(i), LIST_NAME_X, y + 40, ANCHOR_BOTTOM_LEFT, line.NameWidth());
    if (CLumoraFont* figures = line.NumberFont())
        figures->DrawString(g, score, LIST_SCORE_RIGHT, y + 40, ANCHOR_BOTTOM_RIGHT, line.NumberWidth());
    if (sprite)
        sprite->PaintFrame(g, FRAME_LIST_TROPHY, 323, y + 18, 0);
    // The text is centred on x 390 and wraps within 88 pixels, from 346 to 434, just left of the
    // marker at 437.
    PaintStateMarker(m_gl_userFriend->GetState(i), m_gl_userFriend->GetCurrentGame(i), 437, y + 17,
                     lumora::_TouchRect::Of(390 - LIST_MARKER_WRAP / 2, y, LIST_MARKER_WRAP, list.RowHeight()), y + 30,
                     ANCHOR_CENTRE);
}

void LumoraStateFriends::PaintFlag(int i, int x, int y)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* flags = m_handler->GetASprite(FLAG_SPRITE);
    if (!flags)
        return;
    // The flag's position is also the scaling point, so the smaller flag stays where the caller
    // put it. EndScale has to follow, or whatever is painted next would be scaled too.
    g->BeginScale(0.5f, 0.5f, x, y);
    flags->PaintFrame(g, lumora::CountryFlags::Frame(m_gl_userFriend->GetCountry(i)), x, y, 0);
    g->EndScale();
}

// Kept: states other than 1 to 4 show no marker.
void LumoraStateFriends::PaintStateMarker(int state, const char* game, int markerX, int markerY,
                                          const lumora::_TouchRect& box, int textY, int anchor)
{
    int frame = -1;
    int textId = -1;
    switch (state) {
    case 1:
        frame = FRAME_OFFLINE;
        textId = 32;
        break;
    case 2:
        frame = FRAME_ONLINE;
        textId = 31;
        break;
    case 3:
        frame = FRAME_ONLINE;
        textId = 30;
        break;
    case 4:
        frame = FRAME_OFFLINE;
        textId = 187;
        break;
    default:
        return;
    }
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(g, frame, markerX, markerY, 0);
    CLumoraFont* font = m_handler->GetFont(3);
    if (!font)
        return;
    char line[256];
    // Text 30 serves as the format itself, so every translation of it must take exactly one
    // string, the game's name. The other texts are printed as they are.
    if (state == 3)
        std::snprintf(line, sizeof line, text(textId), game ? game : "");
    else
        std::snprintf(line, sizeof line, "%s", text(textId));
    // A box 50 pixels high with a line height of 20 gives 2 lines; a box lower than one line still
    // gets 1. The font's line height must not be 0.
    const int lines = std::max(1, box.height / font->GetLineHeight());
    lumora::ClipBox clip(g, box.x, box.y, box.width, box.height);
    font->DrawPageIn(g, line, box.x + box.width / 2, textY, anchor, box.width, lines);
}

void LumoraStateFriends::PaintDetail()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    if (sprite) {
        sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
        sprite->PaintFrame(g, FRAME_DETAIL_CARD, 0, 0, 0);
    }
    if (HasDetailFriend()) {
        const int i = m_detailIndex;
        lumora::CGLImage* image = GetAvatar(i);
        // An empty image means the download failed and gets the substitute frame. A null pointer
        // means the picture is still to come and is left to PaintAvatar.
        if (image && image->IsNull()) {
            if (sprite)
                sprite->PaintFrame(g, FRAME_NO_PICTURE, 22, 15, 0);
        } else {
            PaintAvatar(image, 22, 15, 97, 97);
        }
        PaintFlag(i, 5, 98);
        if (CLumoraFont* font = m_handler->GetFont(0))
            font->DrawString(g, m_gl_userFriend->GetName(i), 134, 15, ANCHOR_TOP_LEFT, 180);
        // The cast drops the fraction, so 3.7 shows three filled stars.
        const int stars = static_cast<int>(m_gl_userFriend->GetReputation(i));
        if (sprite)
            for (int s = 0; s < STAR_COUNT; ++s)
                sprite->PaintFrame(g, s < stars ? FRAME_DETAIL_STAR : FRAME_DETAIL_NO_STAR, 134 + 21 * s, 45, 0);
        if (CLumoraFont* font = m_handler->GetFont(0)) {
            char score[16];
            std::snprintf(score, sizeof score, "%d", m_gl_userFriend->GetTotalTrophyScore(i));
            const int mark = sprite ? sprite->GetFrameWidth(FRAME_DETAIL_TROPHY) : 0;
            // The width leaves room for the trophy: with a mark 20 pixels wide the score gets 330
            // - 139 - 20 = 171, and the trophy then ends at 330 at the latest. It has to be drawn
            // first, because GetStringSize is read afterwards to place the trophy 5 pixels behind
            // it.
            font->DrawString(g, score, 134, 110, ANCHOR_BOTTOM_LEFT, DETAIL_SCORE_RIGHT - 139 - mark);
            if (sprite)
                sprite->PaintFrame(g, FRAME_DETAIL_TROPHY, 139 + font->GetStringSize(), 85, 0);
        }
        // The box ends at x 398 and y 168, just short of the delete button at 400 and the row of
        // buttons at 175.
        const int* box = DETAIL_STATE_BOX;
        PaintStateMarker(m_gl_userFriend->GetState(i), m_gl_userFriend->GetCurrentGame(i), 355, 55,
                         lumora::_TouchRect::Of(box[0], box[1], box[2], box[3]), 90, ANCHOR_TOP_CENTRE);
    }
    m_detailMenu->Repaint(m_handler);
    LumoraState::Paint();
}

// Paints the background frame once more over the finished card, tinted with DIM_COLOUR. It
// therefore has to run after PaintDetail and before the overlay's own panel.
void LumoraStateFriends::PaintDim()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g || !sprite)
        return;
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    g->EnableTextureBlend(true);
    g->SetARGBColor(DIM_COLOUR);
    sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
    // Blending is switched off again so that it does not carry over to the panel painted next.
    g->EnableTextureBlend(false);
}

void LumoraStateFriends::PaintVote()
{
    PaintDim();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        for (int frame : FRAME_VOTE_PANEL)
            sprite->PaintFrame(g, frame, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(1))
        font->DrawStringBetween(g, text(STRING_VOTE_TITLE), 200, 100, ANCHOR_CENTRE, MenuHomeData::VOTES_TITLE_LEFT,
                                MenuHomeData::VOTES_TITLE_RIGHT);
    if (CLumoraFont* font = m_handler->GetFont(6)) {
        // The counts come from the reply to sendGetReputation, which is why the panel opens only
        // after that request has succeeded.
        const int good = m_gl_user->getUserGoodReputationCount();
        const int bad = m_gl_user->getUserBadReputationCount();
        // The string VoteText returns lives until the whole call is finished, so its c_str() stays
        // valid while it is drawn.
        font->DrawString(g, MenuHomeData::VoteText(good, text(STRING_ONE_VOTE), text(STRING_VOTES)).c_str(),
                         MenuHomeData::GOOD_VOTES_X, MenuHomeData::VOTES_Y, ANCHOR_CENTRE, MenuHomeData::VOTES_WIDTH);
        font->DrawString(g, MenuHomeData::VoteText(bad, text(STRING_ONE_VOTE), text(STRING_VOTES)).c_str(),
                         MenuHomeData::BAD_VOTES_X, MenuHomeData::VOTES_Y, ANCHOR_CENTRE, MenuHomeData::VOTES_WIDTH);
    }
}

void LumoraStateFriends::PaintGameMode()
{
    PaintDim();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(g, FRAME_MODE_PANEL, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(STRING_MODE_TITLE), 195, 100, ANCHOR_CENTRE);
    if (CLumoraFont* font = m_handler->GetFont(6))
        font->DrawString(g, text(STRING_MODE_HINT), 240, 145, ANCHOR_CENTRE);
    // Painted last, so that the two buttons lie on top of the panel.
    m_modeMenu->Repaint(m_handler);
}
