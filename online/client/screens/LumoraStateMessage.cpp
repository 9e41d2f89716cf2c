/*
 * Runs the player's mailbox on one screen: the inbox, the sent box, a message being read and a
 * message being written. m_view picks which touch handler and which painter work. A request sets
 * it to VIEW_WAIT while m_previousView keeps the page underneath, and the reply, matched by its id
 * in OnRequestSuccess, chooses the next page. The message data stays in m_gl_message, whose one
 * list serves both boxes, so a box is fetched again whenever the player goes back to it. m_offset
 * is shared by the lists and the texts, so each change of page scrolls back to 0. Lines have to be
 * counted after m_view is set, because the view decides which text is measured.
 */
#include "client/screens/LumoraStateMessage.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/graphics/ClipBox.h"
#include "client/home/MessageTitles.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/text/Base64.h"
#include "client/text/MessageDate.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "services/korvo/Utf8Text.h"

#include "pdl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Replies and failures come back under these ids. A new request needs a case in OnRequestSuccess,
// or its reply goes to the base class and the screen keeps waiting.
const int REQUEST_CONFIRM_FRIEND = 62;
const int REQUEST_INBOX = 75;
const int REQUEST_READ = 76;
const int REQUEST_SEND = 77;
const int REQUEST_DELETE = 78;
const int REQUEST_SENT_BOX = 92;
const int REQUEST_READ_SENT = 93;
const int REQUEST_DELETE_SENT = 94;

// The service's code for a recipient it does not know, shown as a bad name.
const int CODE_NO_RECIPIENT = 58;
// Every type of message, as bits.
const int ALL_TYPES = 63;

// Indexes handed to text(). Some serve two places: STRING_EDIT_BODY titles both the body editor
// and the reading page, and STRING_TO labels the recipient when writing and when reading a sent
// message.
const int STRING_EDIT_BODY = 26;
const int STRING_WRITE_TITLE = 23;
const int STRING_LIST_TITLE = 39;
const int STRING_TO = 41;
const int STRING_SEND = 42;
const int STRING_EDIT_RECIPIENT = 150;
const int STRING_DELETE_QUESTION = 177;
const int STRING_SENT = 178;
const int STRING_NO_RECIPIENT = 179;
const int STRING_NO_BODY = 188;
const int STRING_NEW = 225;
const int STRING_DELETE = 227;
const int STRING_SENT_BOX = 233;
const int STRING_SENT_TITLE = 241;

// Drags and taps.
const int MOVE_SLOP = 2;
// Touch areas in screen pixels. Rows answer taps from x 34 to 447, which is ROWS_LEFT plus
// ROWS_WIDTH.
const int ROWS_LEFT = 34;
const int ROWS_WIDTH = 413;
const int TEXT_AREA_LEFT = 105;
const int TEXT_AREA_RIGHT = 370;
const int TEXT_AREA_TOP = 114;
const int TEXT_AREA_BOTTOM = 280;
const int BODY_TEXT_X = 105;
const int BODY_TEXT_Y = 115;
const int THUMB_X = 365;
const int THUMB_TOP = 103;
const int THUMB_SIZE = 30;
// The finger height that means the top of the text while the thumb is dragged. It lies inside the
// thumb's resting touch square, which runs from y 103 to 133.
const int THUMB_ZERO_Y = 120;
const int ATTENTION_FONT = 8;
const int LINK_AREA_FONT = 3;
const unsigned LINK_COLOUR = 0xFF000000u;
// Read dates in the page's light grey-blue: the dark one they had was lost
// on the blue rows.
const unsigned READ_DATE_COLOUR = 0xFF90A0B8u;
// A row's subject and date boxes; the sender ends before the delete button.
const int INBOX_SUBJECT_X = 165;
// The subject ends at 165 + 200 = 365. The date box is centred on 420 and 90 wide, so it starts at
// 375 and the two columns stay 10 pixels apart.
const int INBOX_SUBJECT_WIDTH = 200;
const int INBOX_SUBJECT_LINES = 2;
const int INBOX_DATE_X = 420;
const int INBOX_DATE_WIDTH = 90;
const int INBOX_SENDER_X = 105;
const int INBOX_SENDER_RIGHT = 396;
// In painted frames: the caret shows for 15 frames and is hidden for the next 15.
const int CARET_HALF_PERIOD = 15;
// Glides faster than this slow down by steps of 5.
const int SLOW_GLIDE = 5;

// One row of a button table, turned into a menu item by addButtons. The frames belong to
// MENU_SPRITE, and a title below 0 means the button has a picture but no text.
struct Button
{
    int id;
    short x, y, width, height;
    int frame;
    int pressedFrame;
    int title;
};

// The constructor passes the length of each of these tables as a plain number (4, 3 and 1), so
// adding or removing a row means changing that number as well.
const Button TAB_BUTTONS[] = {
    {LumoraStateMessage::ID_NEW, 255, 250, 60, 60, 156, 157, STRING_NEW},
    {LumoraStateMessage::ID_DELETE, 332, 250, 60, 60, 158, 159, STRING_DELETE},
    {LumoraStateMessage::ID_SENT_BOX, 408, 250, 60, 60, 160, 161, STRING_SENT_BOX},
    {LumoraStateMessage::ID_REFRESH, 408, 15, 60, 35, 162, 163, -1},
};
const Button READ_BUTTONS[] = {
    {LumoraStateMessage::ID_REPLY, 408, 250, 60, 60, 86, 87, -1},
    {LumoraStateMessage::ID_READ_DELETE, 408, 35, 45, 60, 77, 78, -1},
    {LumoraStateMessage::ID_ADD_FRIEND, 408, 180, 60, 60, 88, 89, -1},
};
const Button WRITE_BUTTONS[] = {{LumoraStateMessage::ID_PICK, 408, 35, 60, 60, 128, 129, -1}};
// The refresh and the sent box's delete pictures are painted off their corners.
const int REFRESH_PICTURE_Y = -5;
// The three titled tabs start at x 255, 332 and 408, so they stand 77 and 76 pixels apart; 76 is
// the widest title that stays clear of its neighbour.
const int TAB_TITLE_WIDTH = 76;
const int SENT_DELETE_PICTURE_Y = 230;

// Adds each table row to the menu and then looks the item up again by id to give it its pictures,
// so ids must be unique within one menu. The refresh button ignores pictureY and uses its own
// offset.
void addButtons(LumoraMenu* menu, lumora::KorvoObserver* observer, const Button* buttons, int count, int pictureY)
{
    for (int i = 0; i < count; ++i) {
        const Button& b = buttons[i];
        menu->AddMenuItem(observer, b.id, b.title >= 0 ? text(b.title) : nullptr,
                          lumora::_TouchRect::Of(b.x, b.y, b.width, b.height));
        LumoraMenuItem* item = menu->GetItemById(b.id);
        const int y = b.id == LumoraStateMessage::ID_REFRESH ? REFRESH_PICTURE_Y : pictureY;
        item->SetPic(MENU_SPRITE, b.frame, 0, y);
        item->SetSelPic(MENU_SPRITE, b.pressedFrame, 0, y);
        if (b.title >= 0) {
            item->SetFont(3, -1);
            // As wide as the tabs' pitch, so a longer title stays on one line.
            item->SetTitlePos(30, -3, ANCHOR_BOTTOM_CENTRE, TAB_TITLE_WIDTH);
        }
    }
}

// Copies at most room - 1 bytes and a NUL, never cutting a character in two.
void copyCut(char* out, int room, const char* from)
{
    // A null source leaves an empty string. The loop stops at the source's end or at room - 1
    // bytes, whichever comes first, so a room of 8 takes at most 7 bytes and the NUL.
    int length = 0;
    if (from)
        while (from[length] && length < room - 1)
            ++length;
    // A byte left over here means the text was too long, and the cut may have landed inside a
    // multi-byte character. Text that fits whole needs no adjustment.
    if (from && from[length])
        length = lumora::Utf8CutLength(from, length);
    if (length > 0)
        std::memcpy(out, from, static_cast<size_t>(length));
    out[length] = '\0';
}

} // namespace

// Opens on the inbox, or straight on the writing page when a friend's name is given. That name
// keeps its effect for the screen's whole life: Back and the box after a successful send then
// leave the screen instead of returning to the inbox.
LumoraStateMessage::LumoraStateMessage(LumoraStateHandler* handler, const char* friendName)
    : LumoraState(handler, true), m_view(VIEW_INBOX), m_previousView(VIEW_INBOX), m_selectedRow(-1),
      m_recipient(), m_friendName(friendName), m_subject(), m_body(), m_rowHeight(ROW_HEIGHT),
      m_listTop(LIST_TOP), m_listHeight(LIST_HEIGHT), m_barPosition(0), m_offset(0),
      m_lastOffset(0), m_dragY(0), m_dragging(false), m_moved(false), m_flingSpeed(0), m_thumbHeld(false),
      m_tabsMenu(new LumoraMenu(0, 0)), m_readMenu(new LumoraMenu(0, 0)), m_writeMenu(new LumoraMenu(0, 0)),
      m_confirmMenu(nullptr), m_sentMenu(new LumoraMenu(0, 0)), m_deletePending(false),
      m_sentPending(false), m_openAfterRefresh(false), m_readingSent(false), m_pageLines(0), m_linkStart(-1),
      m_linkEnd(-1), m_linkText(nullptr), m_linkPlace{0, 0, 0, 0}, m_linkPressed(false)
{
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    if (m_friendName) {
        copyCut(m_recipient, RECIPIENT_SIZE, m_friendName);
        EnableGo(true);
        m_view = VIEW_WRITE;
    } else {
        EnableGo(false);
    }
    // A box or wait raised before any page change returns to this view, so it has to match the
    // page the screen opened on.
    m_previousView = m_view;
    // The list may already hold messages from an earlier fetch; -1 stands for no selection and is
    // tested before a row is opened or deleted.
    m_selectedRow = ListCount() > 0 ? 0 : -1;
    if (LumoraMenuItem* go = m_menu->GetItemById(ID_GO))
        go->SetTitle(text(STRING_SEND));

    addButtons(m_tabsMenu, this, TAB_BUTTONS, 4, 0);
    addButtons(m_readMenu, this, READ_BUTTONS, 3, 0);
    addButtons(m_writeMenu, this, WRITE_BUTTONS, 1, 0);
    // Shares ID_DELETE with the inbox's tab, so one click case serves both lists. It sits in a
    // menu of its own because the sent box shows none of the other tabs.
    const Button sentDelete = {ID_DELETE, 408, 250, 60, 60, 77, 78, -1};
    addButtons(m_sentMenu, this, &sentDelete, 1, SENT_DELETE_PICTURE_Y);
    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
}

LumoraStateMessage::~LumoraStateMessage()
{
    delete m_tabsMenu;
    delete m_readMenu;
    delete m_writeMenu;
    delete m_confirmMenu;
    delete m_sentMenu;
    delete[] m_linkText;
}

// Counts the messages whose read state is 0 in the list held at the moment. The null test sits in
// the loop condition, so with no message service the answer is 0.
int LumoraStateMessage::GetNewMsgCount()
{
    int count = 0;
    for (int i = 0; m_gl_message && i < m_gl_message->getMsgListCount(); ++i)
        if (m_gl_message->getMsgReadState(i) == 0)
            ++count;
    return count;
}

void LumoraStateMessage::GetDateTimeStrByLang(const char* time, char* out, int size, int language)
{
    MessageDate::Format(time, out, size, language);
}

void LumoraStateMessage::checkHttpLink(const char* body, int& start, int& end) { MessageLink::Find(body, start, end); }

// Tests against the place worked out at the last scroll, which is why ScrollText refreshes it each
// time the reading page moves. A negative m_linkStart means the body has no link.
bool LumoraStateMessage::IsTouchInLinkArea(int x, int y) const
{
    if (m_linkStart < 0)
        return false;
    CLumoraFont* font = m_handler ? m_handler->GetFont(LINK_AREA_FONT) : nullptr;
    return MessageLink::Contains(m_linkPlace, font ? font->GetLineHeight() : 0, x, y);
}

// Requests

void LumoraStateMessage::Wait(int previous)
{
    m_previousView = previous;
    m_view = VIEW_WAIT;
}

// Remembers the current page only if it is a real one. When this follows another request, as after
// a delete, the view is already VIEW_WAIT and the page saved by that request has to stay.
void LumoraStateMessage::FetchInbox()
{
    if (m_view != VIEW_WAIT && m_view != VIEW_BOX)
        m_previousView = m_view;
    m_view = VIEW_WAIT;
    if (m_gl_message)
        m_gl_message->SendGetMessageHeader(ALL_TYPES, 0, 0, 0);
}

// Asks for player messages only, and keeps the remembered page by the same rule as FetchInbox.
void LumoraStateMessage::FetchSentBox()
{
    if (m_view != VIEW_WAIT && m_view != VIEW_BOX)
        m_previousView = m_view;
    m_view = VIEW_WAIT;
    if (m_gl_message)
        m_gl_message->SendGetMySentMessageHeader(TYPE_PLAYER, 0, 0);
}

// Puts the box over the current page. When a request fails during a wait, m_previousView already
// holds the page: a send that fails leaves VIEW_WRITE there, so closing the box brings the player
// back to the text. A title below 0 shows a blank one.
void LumoraStateMessage::ShowBox(int title, const char* body, bool question)
{
    m_messageBox->SetTitle(title >= 0 ? text(title) : " ");
    m_messageBox->SetText(body);
    m_messageBox->SetButtonType(question ? 1 : 0);
    // Saving VIEW_WAIT or VIEW_BOX as the page underneath would leave PaintView with nothing to
    // paint and closing the box with nowhere to go.
    if (m_view != VIEW_WAIT && m_view != VIEW_BOX)
        m_previousView = m_view;
    m_view = VIEW_BOX;
}

// Starts a fresh message, dropping any earlier subject and body. An empty recipient is allowed
// here, since Send checks it later.
void LumoraStateMessage::StartWriting(const char* recipient)
{
    copyCut(m_recipient, RECIPIENT_SIZE, recipient);
    m_subject[0] = '\0';
    m_body[0] = '\0';
    EnableGo(true);
    // Must come before ScrollText, which counts the lines of m_body only in this view and
    // otherwise measures the message last read.
    m_view = VIEW_WRITE;
    ScrollText(0);
}

// Checks the recipient, its spelling and the body in that order and stops at the first problem.
// Each box opens over the writing page, so nothing typed is lost.
void LumoraStateMessage::Send()
{
    if (!m_recipient[0]) {
        ShowBox(STRING_ERROR_TITLE, text(STRING_NO_RECIPIENT), false);
        return;
    }
    if (!CheckInput(m_recipient)) {
        ShowBox(STRING_ERROR_TITLE, GetErrorString(CODE_BAD_NAME), false);
        return;
    }
    if (!m_body[0]) {
        ShowBox(STRING_ERROR_TITLE, text(STRING_NO_BODY), false);
        return;
    }
    // The subject is the body's start up to its first line break.
    char start[SUBJECT_SIZE];
    copyCut(start, SUBJECT_SIZE, m_body);
    // A body of "Hi" followed by a line break and "there" gives the subject "Hi". A body that
    // begins with a line break gives an empty subject.
    start[std::strcspn(start, "\r\n")] = '\0';
    // Copies by the size of m_subject, so start must be at least as large as that array; both are
    // meant to be SUBJECT_SIZE bytes.
    std::memcpy(m_subject, start, sizeof m_subject);
    // Subject and body travel as Base64. The receiving side undoes this in two places: titles when
    // a list arrives, the body when a message is read. The length sent is that of the encoded
    // body, not of the typed one.
    const std::string subject = lumora::base64_text(m_subject);
    const std::string body = lumora::base64_text(m_body);
    Wait(m_view);
    if (m_gl_message)
        m_gl_message->SendOnlineMessage(m_recipient, TYPE_PLAYER, subject.c_str(), body.c_str(),
                                        static_cast<int>(body.size()));
}

int LumoraStateMessage::ListCount() const { return m_gl_message ? m_gl_message->getMsgListCount() : 0; }

void LumoraStateMessage::SelectFirst() { m_selectedRow = ListCount() > 0 ? 0 : -1; }

// A sent message counts as a player message whatever the list says. For a received one the type
// comes from the service's current message position, not from m_selectedRow.
int LumoraStateMessage::CurrentType() const
{
    if (!m_gl_message || m_readingSent)
        return m_readingSent ? TYPE_PLAYER : 0;
    return m_gl_message->getMsgType(m_gl_message->getCurrentMsgPosition());
}

// An empty string replaces a null name, so callers can compare, copy and draw the result without
// testing it. For a sent message PaintRead shows this same field behind the "to" label.
const char* LumoraStateMessage::CurrentSender() const
{
    const char* sender = m_gl_message ? m_gl_message->getMsgSender(m_gl_message->getCurrentMsgPosition()) : nullptr;
    return sender ? sender : "";
}

const char* LumoraStateMessage::ShownBody() const
{
    const char* body = m_gl_message ? m_gl_message->getMsgBody() : nullptr;
    return body ? body : "";
}

// Opens the selected row in one of three ways: a sent message is read from the sent box, a system,
// player or notice message is read directly, and any other type has the inbox fetched again first.
void LumoraStateMessage::OpenRow()
{
    if (!m_gl_message || m_selectedRow < 0 || m_selectedRow >= ListCount())
        return;
    const int id = m_gl_message->getMsgID(m_selectedRow);
    if (m_view == VIEW_SENT) {
        // Set before the request, because CurrentType, the delete question and the reading page's
        // label all depend on it when the reply comes.
        m_readingSent = true;
        Wait(VIEW_SENT);
        m_gl_message->SendReadMySentMessage(id);
        return;
    }
    m_readingSent = false;
    const int type = m_gl_message->getMsgType(m_selectedRow);
    if (type == TYPE_SYSTEM || type == TYPE_PLAYER || type == TYPE_NOTICE) {
        Wait(VIEW_INBOX);
        m_gl_message->SendReadMessage(id);
    } else {
        // The reply to the inbox request sees this flag and reads the same row of the fresh list.
        // If the list has become too short for that row, nothing is opened.
        m_openAfterRefresh = true;
        FetchInbox();
        m_previousView = VIEW_INBOX;
    }
}

// Clicks

void LumoraStateMessage::OnMenuItemClicked(int itemId)
{
    switch (itemId) {
    case ID_BACK:
        if (m_view == VIEW_WAIT) {
            // The request is given up and the screen left: Back from the
            // views beneath but the inbox would ask the service again.
            CancelRequest();
            m_handler->PopLumoraState(true);
        } else if (m_view == VIEW_INBOX) {
            LumoraState::OnMenuItemClicked(itemId);
        } else if (m_view == VIEW_READ && m_readingSent) {
            // Reading a sent message leads back to the sent box, so this test has to stand before
            // the ones that go to the inbox or leave the screen.
            FetchSentBox();
        } else if (m_friendName) {
            m_handler->PopLumoraState(true);
        } else {
            FetchInbox();
            EnableGo(false);
        }
        return;
    case ID_GO:
        if (m_view == VIEW_WRITE)
            Send();
        break;
    case ID_NEW:
        StartWriting("");
        break;
    case ID_DELETE:
    case ID_READ_DELETE:
        // With an empty list or no selected row there is nothing to delete, and no question is
        // asked.
        if (ListCount() > 0 && m_selectedRow >= 0) {
            ShowBox(STRING_NOTICE_TITLE, text(STRING_DELETE_QUESTION), true);
            // The same yes and no buttons also answer friend requests. This flag tells the two
            // questions apart.
            m_deletePending = true;
        }
        break;
    case ID_REFRESH:
        if (m_view == VIEW_INBOX)
            FetchInbox();
        else if (m_view == VIEW_SENT)
            FetchSentBox();
        break;
    case ID_SENT_BOX:
        FetchSentBox();
        // Set after the fetch so that the inbox is what shows beneath the wait, whatever page was
        // remembered before.
        m_previousView = VIEW_INBOX;
        break;
    case ID_REPLY:
        StartWriting(CurrentSender());
        break;
    case ID_ADD_FRIEND:
        // The service is asked while the reading page stays underneath; success returns to that
        // page and scrolls it to the top.
        Wait(VIEW_READ);
        if (m_gl_userFriend)
            m_gl_userFriend->sendAddUserFriend(CurrentSender(), text(STRING_FRIEND_REQUEST));
        break;
    case ID_PICK:
        // VIEW_WRITE is also the signal to FriendsArrived that the friends were asked for to pick
        // a recipient, not to finish opening a message.
        Wait(VIEW_WRITE);
        if (m_gl_userFriend)
            m_gl_userFriend->sendGetUserFriends(0, 0);
        break;
    case ID_YES:
        // Leaves the box first. The Wait calls below then keep the same page underneath while the
        // answer is sent.
        m_view = m_previousView;
        if (m_deletePending) {
            m_deletePending = false;
            const int id = m_gl_message ? m_gl_message->getMsgID(m_selectedRow) : -1;
            // The question may have been asked over the sent list or over an open sent message.
            // The second case has VIEW_READ as its page, so m_readingSent is needed as well.
            const bool sent = m_previousView == VIEW_SENT || m_readingSent;
            Wait(m_previousView);
            if (m_gl_message && sent)
                m_gl_message->SendDeleteMySentMessage(id);
            else if (m_gl_message)
                m_gl_message->SendDeleteMessage(id);
        } else if (!m_readingSent && CurrentType() == TYPE_FRIEND_REQUEST) {
            // The last argument is the answer: 1 accepts the request here, 0 declines it in the
            // case below.
            Wait(m_previousView);
            if (m_gl_userFriend)
                m_gl_userFriend->sendConfirmUserFriend(CurrentSender(), 1);
        }
        break;
    case ID_NO:
        m_view = m_previousView;
        // Declining a delete sends nothing and simply shows the page again. Declining a friend
        // request is an answer the service has to be told.
        if (m_deletePending) {
            m_deletePending = false;
        } else if (!m_readingSent && CurrentType() == TYPE_FRIEND_REQUEST) {
            Wait(m_previousView);
            if (m_gl_userFriend)
                m_gl_userFriend->sendConfirmUserFriend(CurrentSender(), 0);
        }
        break;
    default:
        break;
    }
    // Reached by every id but Back, which has returned by now.
    LumoraState::OnMenuItemClicked(itemId);
}

// Replies

void LumoraStateMessage::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    case REQUEST_INBOX: {
        // Decodes the titles of player messages, the kind Send encodes. The sent box decodes
        // titles of all types instead.
        if (m_gl_message)
            MessageTitles::DecodeInPlace(*m_gl_message, TYPE_PLAYER);
        LumoraStateMenu::changeIconBadgeNumber(GetNewMsgCount());
        m_view = VIEW_INBOX;
        EnableGo(false);
        // Kept before SelectFirst moves the selection to the top, because a message waiting to be
        // opened is found by its old row number.
        const int row = m_selectedRow;
        ScrollList(0);
        SelectFirst();
        // At most one follow-up runs per reply: opening the waiting message comes before
        // confirming a sent one.
        if (m_openAfterRefresh) {
            m_openAfterRefresh = false;
            if (m_gl_message && row >= 0 && row < ListCount()) {
                Wait(VIEW_INBOX);
                m_gl_message->SendReadMessage(m_gl_message->getMsgID(row));
            }
        } else if (m_sentPending) {
            m_sentPending = false;
            ShowBox(STRING_SENT_TITLE, text(STRING_SENT), false);
        }
        break;
    }
    case REQUEST_READ:
        MessageRead(false);
        break;
    case REQUEST_READ_SENT:
        MessageRead(true);
        break;
    case REQUEST_FRIENDS:
        FriendsArrived();
        break;
    case REQUEST_SEND:
        // With a friend's name the confirmation shows at once and closing it leaves the screen.
        // Without one the inbox is fetched first, and its reply shows the confirmation over the
        // list.
        m_sentPending = true;
        if (m_friendName) {
            m_view = m_previousView;
            ShowBox(STRING_SENT_TITLE, text(STRING_SENT), false);
        } else {
            FetchInbox();
        }
        break;
    case REQUEST_DELETE:
        if (m_previousView == VIEW_INBOX || m_previousView == VIEW_READ)
            FetchInbox();
        break;
    case REQUEST_SENT_BOX:
        ScrollList(0);
        // The sent list is on show again, so no sent message is open any longer; leaving this set
        // would make later type checks answer for a sent message.
        m_readingSent = false;
        if (m_gl_message)
            MessageTitles::DecodeInPlace(*m_gl_message, MessageTitles::ALL_TYPES);
        m_view = VIEW_SENT;
        SelectFirst();
        break;
    case REQUEST_DELETE_SENT:
        FetchSentBox();
        break;
    case REQUEST_ADD_FRIEND:
        m_view = VIEW_READ;
        ScrollText(0);
        break;
    case REQUEST_CONFIRM_FRIEND:
        FetchInbox();
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, data, length);
        break;
    }
}

// Finishes a read reply. A sent message is shown at once. A received system, player or notice
// message first needs the friend list, and FriendsArrived then opens the page. Other types appear
// as a yes or no box over the inbox.
void LumoraStateMessage::MessageRead(bool sent)
{
    char* body = m_gl_message ? m_gl_message->editMsgBody() : nullptr;
    if (sent) {
        m_view = VIEW_READ;
        // Replying to or befriending makes no sense for the player's own message. FriendsArrived
        // sets both buttons again for each received one.
        m_readMenu->GetItemById(ID_REPLY)->SetVisible(false);
        m_readMenu->GetItemById(ID_ADD_FRIEND)->SetVisible(false);
        lumora::base64_decode_in_place(body);
    } else {
        const int type = CurrentType();
        if (type == TYPE_SYSTEM || type == TYPE_PLAYER || type == TYPE_NOTICE) {
            // Only player bodies were encoded by the sender's screen; system and notice texts are
            // used as they come.
            if (type == TYPE_PLAYER)
                lumora::base64_decode_in_place(body);
            Wait(VIEW_INBOX);
            if (m_gl_userFriend)
                m_gl_userFriend->sendGetUserFriends(0, 0);
        } else {
            // Set before ShowBox so the inbox is recorded as the page to return to, rather than
            // whatever the wait had saved.
            m_view = VIEW_INBOX;
            ShowBox(-1, ShownBody(), true);
            m_previousView = VIEW_INBOX;
        }
    }
    // The first link of the body, kept for a tap on it.
    checkHttpLink(ShownBody(), m_linkStart, m_linkEnd);
    // The offsets refer to the decoded body, so the search has to follow the decoding above. The
    // old link is freed even when the new body has none. A link from 6 to 26 needs 20 bytes plus
    // the NUL, the end offset being just past its last character.
    delete[] m_linkText;
    m_linkText = nullptr;
    if (m_linkStart >= 0) {
        const int size = m_linkEnd - m_linkStart;
        m_linkText = new char[size + 1];
        std::memcpy(m_linkText, ShownBody() + m_linkStart, static_cast<size_t>(size));
        m_linkText[size] = '\0';
    }
    // For a received message the scroll back to the top happens in FriendsArrived, once VIEW_READ
    // is set.
    if (sent)
        ScrollText(0);
}

// One reply serves two requests, told apart by m_previousView. From the writing page it opens the
// friend picker; from the inbox it completes the opening of a message. With any other page it does
// nothing.
void LumoraStateMessage::FriendsArrived()
{
    if (m_previousView == VIEW_WRITE) {
        m_view = VIEW_WRITE;
        ScrollText(0);
        // The picker is handed the recipient buffer itself, the one the writing page shows and
        // Send reads.
        LumoraStateFriends* picker = new LumoraStateFriends(m_handler, m_recipient);
        // When the push is refused the picker still belongs to this screen and has to be deleted
        // here.
        if (!m_handler->PushLumoraState(picker)) {
            delete picker;
            RegisterOnlineObject();
        }
        return;
    }
    if (m_previousView != VIEW_INBOX)
        return;
    const char* sender = CurrentSender();
    // The player's own name counts as known, so nobody is offered themselves as a friend. Names
    // are compared without regard to case.
    bool known = m_gl_user && strcasecmp(sender, m_gl_user->getUserName() ? m_gl_user->getUserName() : "") == 0;
    for (int i = 0; m_gl_userFriend && !known && i < m_gl_userFriend->GetFriendsCount(); ++i) {
        const char* name = m_gl_userFriend->GetName(i);
        known = name && strcasecmp(name, sender) == 0;
    }
    const int type = CurrentType();
    // System and notice messages get neither button. A player message can be replied to, and its
    // sender can be added unless already known.
    const bool plain = type == TYPE_SYSTEM || type == TYPE_NOTICE;
    m_readMenu->GetItemById(ID_REPLY)->SetVisible(!plain);
    m_readMenu->GetItemById(ID_ADD_FRIEND)->SetVisible(!plain && !known);
    // The view must change before ScrollText, which places the link only for the reading page.
    m_view = VIEW_READ;
    ScrollText(0);
}

// A failed keep-alive shows no box and goes straight to the base class. Any other failure is shown
// to the player; those listed in the switch end here, and the rest are passed on as well.
void LumoraStateMessage::OnRequestFailure(int requestId, int code)
{
    if (requestId != KEEP_ALIVE_REQUEST) {
        // Over a waiting view the box returns to the view the request left.
        const int shown = requestId == REQUEST_SEND && code == CODE_NO_RECIPIENT ? CODE_BAD_NAME : code;
        ShowBox(STRING_ERROR_TITLE, GetErrorString(shown), false);
        // Without this, a later refresh would open a message the player has since given up on.
        m_openAfterRefresh = false;
        switch (requestId) {
        case REQUEST_ADD_FRIEND:
        case REQUEST_CONFIRM_FRIEND:
        case REQUEST_INBOX:
        case REQUEST_READ:
        case REQUEST_SEND:
        case REQUEST_DELETE:
            return;
        default:
            break;
        }
    }
    LumoraState::OnRequestFailure(requestId, code);
}

// Scrolling

void LumoraStateMessage::ScrollList(int offset)
{
    const int count = ListCount();
    if (count < VISIBLE_ROWS || offset < 0)
        offset = 0;
    const int largest = (count - VISIBLE_ROWS) * m_rowHeight;
    m_offset = offset > largest && count >= VISIBLE_ROWS ? largest : offset;
}

// The height of the lines that do not fit, less the spacing under the last one. With 10 lines, 7
// of them visible, a line height of 20 and a spacing of 2, this is 3 * 20 - 2 = 58. It can be
// negative for short texts, which ScrollText allows for.
int LumoraStateMessage::LargestTextOffset() const
{
    CLumoraFont* font = m_handler ? m_handler->GetFont(TEXT_FONT) : nullptr;
    if (!font)
        return 0;
    return (m_pageLines - VISIBLE_LINES) * font->GetLineHeight() - font->GetLineSpacing();
}

void LumoraStateMessage::ScrollText(int offset)
{
    // Counted afresh on each call, as the body may have been edited or replaced since; old counts
    // would limit the offset wrongly.
    UpdatePageLines();
    const int largest = LargestTextOffset();
    // Seven lines or fewer never scroll; a largest offset below 0 reads as 0.
    if (m_pageLines <= VISIBLE_LINES || offset < 0 || largest <= 0)
        offset = 0;
    else if (offset > largest)
        offset = largest;
    m_offset = offset;
    // Maps the offset onto the bar in proportion: an offset of 29 out of 58 puts the thumb half
    // way along BAR_RANGE. The test on largest also prevents a division by zero.
    m_barPosition = m_pageLines > VISIBLE_LINES && largest > 0 ? BAR_RANGE * offset / largest : 0;
    if (m_view == VIEW_READ || (m_view == VIEW_WAIT && m_previousView == VIEW_READ))
        PlaceLink();
}

// Sets m_pageLines, which decides whether the text scrolls and how far. The writing page measures
// its own body, other views the message last read.
void LumoraStateMessage::UpdatePageLines()
{
    CLumoraFont* font = m_handler ? m_handler->GetFont(TEXT_FONT) : nullptr;
    if (!font) {
        m_pageLines = 0;
        return;
    }
    if (m_view == VIEW_WRITE) {
        // The caret is counted even while it is hidden. Otherwise a caret that wraps onto a new
        // line would change the page's length with each blink.
        m_pageLines = font->InitPage((std::string(m_body) + "|").c_str(), MessageLink::TEXT_WIDTH);
        return;
    }
    m_pageLines = font->InitPage(ShownBody(), MessageLink::TEXT_WIDTH);
    CLumoraFont* attention = m_handler->GetFont(ATTENTION_FONT);
    // The 3 added lines are the gap PaintText leaves between the body and this notice, so the two
    // numbers have to change together.
    if (!m_readingSent && CurrentType() == TYPE_PLAYER && attention && m_gl_user && m_gl_user->getAttention())
        m_pageLines += attention->InitPage(m_gl_user->getAttention(), MessageLink::TEXT_WIDTH) + 3;
}

// The link moves with the text, so m_offset is taken off the top. A scroll that skipped this would
// leave the underline and the touch area behind.
void LumoraStateMessage::PlaceLink()
{
    CLumoraFont* font = m_handler ? m_handler->GetFont(TEXT_FONT) : nullptr;
    if (m_linkStart < 0 || !font)
        return;
    m_linkPlace = MessageLink::Locate(*font, ShownBody(), BODY_TEXT_X, BODY_TEXT_Y - m_offset, MessageLink::TEXT_WIDTH,
                                      m_linkStart, m_linkEnd);
}

// Touch

void LumoraStateMessage::HandleEvent(lumora::_event event)
{
    switch (m_view) {
    case VIEW_INBOX:
    case VIEW_SENT:
        HandleList(event);
        break;
    case VIEW_READ:
        HandleRead(event);
        break;
    case VIEW_WRITE:
        HandleWrite(event);
        break;
    case VIEW_BOX:
        HandleBox(event);
        break;
    case VIEW_WAIT:
        // Only Back answers: it gives the wait up.
        m_menu->HandleEventFor(event, ID_BACK);
        break;
    default:
        break;
    }
}

// Scrolls by the finger's movement since the last event and reports whether the event was used.
// Moving up from y 200 to 190 gives a step of 10 and a larger offset.
bool LumoraStateMessage::DragHeld(lumora::_event event, bool textView)
{
    if (event.type != lumora::_event::TYPE_HELD || !m_dragging)
        return false;
    // Kept for UpdateAnimation, which takes the difference between the two offsets as the speed of
    // the glide.
    m_lastOffset = m_offset;
    const int step = m_dragY - event.y;
    if (textView)
        ScrollText(m_offset + step);
    else
        ScrollList(m_offset + step);
    // Judged on each step, not on the whole path: a step of 2 still counts as a tap, one of 3
    // makes it a drag. The release handlers act on this flag.
    if (step < -MOVE_SLOP || step > MOVE_SLOP)
        m_moved = true;
    m_dragY = event.y;
    return true;
}

// The first tap on a row selects it and a tap on the selected row opens it. A press inside the
// list's height starts a possible drag and is not passed to the menus.
void LumoraStateMessage::HandleList(lumora::_event event)
{
    if (event.type == lumora::_event::TYPE_PRESS && event.y >= m_listTop && event.y <= m_listTop + m_listHeight) {
        m_dragY = event.y;
        m_dragging = true;
        return;
    }
    if (DragHeld(event, false))
        return;
    if (event.type == lumora::_event::TYPE_RELEASE && m_dragging) {
        m_dragging = false;
        if (m_moved) {
            m_moved = false;
        } else {
            // A tap also stops a list that is still gliding.
            m_flingSpeed = 0;
            if (!inside(event.x, event.y, ROWS_LEFT, m_listTop, ROWS_WIDTH, m_listHeight))
                return;
            // Adding the offset turns a screen position into a list position. With rows 40 high
            // and an offset of 60, a tap 30 below the list's top lands at 90, which is row 2.
            const int row = (event.y + m_offset - m_listTop) / m_rowHeight;
            if (row < 0 || row >= ListCount())
                return;
            if (row != m_selectedRow)
                m_selectedRow = row;
            else
                OpenRow();
            return;
        }
    }
    LumoraMenu* menu = m_view == VIEW_SENT ? m_sentMenu : m_tabsMenu;
    if (!menu->HandleEvent(event))
        m_menu->HandleEvent(event);
}

void LumoraStateMessage::HandleRead(lumora::_event event)
{
    if (event.type == lumora::_event::TYPE_PRESS) {
        // Tested before the text area because the two overlap between x 365 and 370, where the
        // thumb has to win.
        if (inside(event.x, event.y, THUMB_X, m_barPosition + THUMB_TOP, THUMB_SIZE, THUMB_SIZE)) {
            m_thumbHeld = true;
            return;
        }
        if (event.x >= TEXT_AREA_LEFT && event.x <= TEXT_AREA_RIGHT && event.y > TEXT_AREA_TOP &&
            event.y < TEXT_AREA_BOTTOM) {
            m_dragY = event.y;
            m_dragging = true;
            // A link opens only if both the press and the release fall on it, so the press is
            // remembered here.
            m_linkPressed = IsTouchInLinkArea(event.x, event.y);
            return;
        }
    }
    if (event.type == lumora::_event::TYPE_HELD && m_thumbHeld) {
        // The reverse of the sum in ScrollText: a finger at y 120 gives offset 0, and one
        // BAR_RANGE lower gives the largest offset. ScrollText limits anything beyond.
        ScrollText((event.y - THUMB_ZERO_Y) * LargestTextOffset() / BAR_RANGE);
        return;
    }
    if (DragHeld(event, true))
        return;
    if (event.type == lumora::_event::TYPE_RELEASE) {
        if (m_thumbHeld) {
            m_thumbHeld = false;
            return;
        }
        if (m_dragging) {
            m_dragging = false;
            const bool linkTap = m_linkPressed && IsTouchInLinkArea(event.x, event.y);
            m_linkPressed = false;
            // The platform opens the link; the screen stays where it is.
            if (linkTap && m_linkText)
                PDL_LaunchBrowser(m_linkText);
            // A tap in the text ends here, while the release of a drag goes on to the menus.
            if (!m_moved)
                return;
            m_moved = false;
        }
    }
    if (!m_readMenu->HandleEvent(event))
        m_menu->HandleEvent(event);
}

// The editor receives the screen's own buffer together with its limit, so buffer must stay valid
// while the editor is open; the callers pass members. A refused push leaves the editor to be
// deleted here.
void LumoraStateMessage::PushEdit(int title, char* buffer, int limit)
{
    LumoraStateEdit* edit = new LumoraStateEdit(m_handler, text(title), buffer, false, static_cast<unsigned>(limit));
    if (!m_handler->PushLumoraState(edit)) {
        delete edit;
        RegisterOnlineObject();
    }
}

// A tap on the text opens the body editor, and a tap on the line above it opens the recipient's.
// The recipient line ends at y 90, above the text area, so it is only tested when no drag was
// under way.
void LumoraStateMessage::HandleWrite(lumora::_event event)
{
    if (event.type == lumora::_event::TYPE_PRESS && event.x >= TEXT_AREA_LEFT && event.x <= TEXT_AREA_RIGHT &&
        event.y > TEXT_AREA_TOP && event.y < TEXT_AREA_BOTTOM) {
        m_dragY = event.y;
        m_dragging = true;
        return;
    }
    if (DragHeld(event, true))
        return;
    if (event.type == lumora::_event::TYPE_RELEASE && m_dragging) {
        m_dragging = false;
        if (m_moved) {
            m_moved = false;
        } else {
            if (inside(event.x, event.y, 80, 100, 320, 160))
                PushEdit(STRING_EDIT_BODY, m_body, BODY_LIMIT);
            return;
        }
    } else if (event.type == lumora::_event::TYPE_RELEASE && inside(event.x, event.y, 107, 65, 270, 25)) {
        PushEdit(STRING_EDIT_RECIPIENT, m_recipient, RECIPIENT_LIMIT);
        return;
    }
    m_writeMenu->HandleEvent(event);
    m_menu->HandleEvent(event);
}

// A question is answered by its yes and no buttons alone. Any other box closes on a release
// anywhere on the screen.
void LumoraStateMessage::HandleBox(lumora::_event event)
{
    if (m_messageBox->IsQuestion()) {
        m_confirmMenu->HandleEvent(event);
        return;
    }
    if (event.type != lumora::_event::TYPE_RELEASE) {
        m_menu->HandleEvent(event);
        return;
    }
    m_view = m_previousView;
    // m_sentPending is set only after a successful send, so an error box returns to the writing
    // page while the confirmation leaves the screen.
    if (m_friendName && m_sentPending) {
        m_sentPending = false;
        m_handler->PopLumoraState(true);
    }
}

void LumoraStateMessage::UpdateAnimation()
{
    // Measured once per frame during a drag. A finger that rests before lifting leaves the two
    // offsets equal, so the speed is 0 and nothing glides.
    if (m_dragging) {
        m_flingSpeed = m_offset - m_lastOffset;
        m_lastOffset = m_offset;
    } else if (m_flingSpeed != 0) {
        const bool textView = m_view == VIEW_READ || m_view == VIEW_WRITE;
        const int v = m_flingSpeed;
        const int magnitude = std::abs(v);
        const int sign = v > 0 ? 1 : -1;
        if (textView)
            ScrollText(m_offset + v);
        else
            ScrollList(m_offset + v);
        // A speed of 17 falls to 12, 7 and 2, then to 1, and stays at 1 until the offset is a
        // multiple of the row height, so a list comes to rest on a whole row. Both ends of the
        // list are such multiples.
        if (magnitude <= SLOW_GLIDE) {
            if (m_offset % m_rowHeight != 0)
                m_flingSpeed = sign * (magnitude > 1 ? magnitude - 1 : 1);
            else
                m_flingSpeed = 0;
        } else {
            m_flingSpeed = sign * (magnitude - SLOW_GLIDE);
        }
    }
    m_tabsMenu->Update();
    m_readMenu->Update();
    m_writeMenu->Update();
    m_confirmMenu->Update();
    m_sentMenu->Update();
    LumoraState::UpdateAnimation();
}

// Painting

void LumoraStateMessage::Paint()
{
    m_handler->ClearScreen();
    // A wait or a box has no page of its own, so the remembered page is painted first and the
    // loading picture or the box goes on top.
    if (m_view == VIEW_WAIT || m_view == VIEW_BOX) {
        PaintView(m_previousView);
        if (m_view == VIEW_WAIT) {
            PaintLoading();
        } else {
            m_messageBox->Repaint(m_handler);
            if (m_messageBox->IsQuestion())
                m_confirmMenu->Repaint(m_handler);
        }
        return;
    }
    PaintView(m_view);
}

void LumoraStateMessage::PaintView(int view)
{
    switch (view) {
    case VIEW_INBOX:
        PaintList(false);
        break;
    case VIEW_SENT:
        PaintList(true);
        break;
    case VIEW_READ:
        PaintRead();
        break;
    case VIEW_WRITE:
        PaintWrite();
        break;
    default:
        break;
    }
}

// The backdrop, the mailbox's page and the view's title.
void LumoraStateMessage::PaintPage(int title)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        sprite->PaintFrame(g, 0, 0, 0, 0);
        sprite->PaintFrame(g, 127, 0, 0, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(title), 65, 28, ANCHOR_TOP_LEFT);
}

void LumoraStateMessage::PaintList(bool sent)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    PaintPage(STRING_LIST_TITLE);
    g->SetClip(0, m_listTop, 480, m_listHeight);
    const int count = ListCount();
    // Sent rows are painted 8 pixels lower than inbox rows.
    const int shift = sent ? 8 : 0;
    for (int row = 0; row < count; ++row) {
        const int y = row * m_rowHeight - m_offset;
        // Rows are in order from top to bottom, so the first one below the list ends the loop,
        // while those scrolled off the top are merely skipped.
        if (y >= m_listHeight)
            break;
        if (y + m_rowHeight < 0)
            continue;
        // Sent messages have no read state here, so their rows use the fonts of unread ones and
        // show no envelope picture.
        const bool read = !sent && m_gl_message->getMsgReadState(row) != 0;
        if (row == m_selectedRow && sprite)
            sprite->PaintFrame(g, 271, 0, y + 50 + shift, 0);
        if (!sent && sprite)
            sprite->PaintFrame(g, read ? 150 : 151, 20, y + (read ? 57 : 62), 0);
        CLumoraFont* senderFont = m_handler->GetFont(read ? 7 : 4);
        CLumoraFont* subjectFont = m_handler->GetFont(read ? 8 : 6);
        CLumoraFont* dateFont = m_handler->GetFont(read ? 9 : 3);
        const int textY = y + 74 + shift;
        const char* sender = m_gl_message->getMsgSender(row);
        if (senderFont && sender)
            senderFont->DrawString(g, sender, 65, textY, ANCHOR_LEFT_MIDDLE, 90);
        const char* subject = m_gl_message->getMsgTitle(row);
        const int rowTop = y + 50 + shift;
        if (subjectFont && subject) {
            // As many lines as fit the row, but at least one and at most two. For a row 40 high, a
            // line height of 18 gives 2, and one of 45 gives 0, which is raised to 1.
            const int lines = std::max(1, std::min(INBOX_SUBJECT_LINES, m_rowHeight / subjectFont->GetLineHeight()));
            lumora::ClipBox box(g, INBOX_SUBJECT_X, rowTop, INBOX_SUBJECT_WIDTH, m_rowHeight);
            subjectFont->DrawPageIn(g, subject, INBOX_SUBJECT_X, textY, ANCHOR_LEFT_MIDDLE, INBOX_SUBJECT_WIDTH, lines);
        }
        char date[MessageDate::LONGEST];
        date[0] = '\0';
        GetDateTimeStrByLang(m_gl_message->getMsgCreatedTime(row), date, sizeof date, -1);
        if (dateFont) {
            // The font comes from the handler and is used elsewhere, so the colour changed for
            // read rows is put back after each date.
            const unsigned saved = dateFont->GetFontColor();
            if (read)
                dateFont->SetFontColor(READ_DATE_COLOUR);
            lumora::ClipBox box(g, INBOX_DATE_X - INBOX_DATE_WIDTH / 2, rowTop, INBOX_DATE_WIDTH, m_rowHeight);
            dateFont->InitPage(date, INBOX_DATE_WIDTH);
            dateFont->DrawPage(g, date, INBOX_DATE_X, textY, ANCHOR_CENTRE, 0);
            dateFont->SetFontColor(saved);
        }
        if (sprite)
            sprite->PaintFrame(g, 94, 0, y + m_rowHeight + 47 + shift, 0);
    }
    g->ResetClip();
    // These pictures show that there are more rows above or below. When the rows do not fill the
    // list, the limit in the second test is 0 or negative and neither is painted.
    if (sprite && m_offset > 0)
        sprite->PaintFrame(g, 152, 0, -3, 0);
    if (sprite && m_offset < (count - VISIBLE_ROWS) * m_rowHeight)
        sprite->PaintFrame(g, 154, 0, 0, 0);
    (sent ? m_sentMenu : m_tabsMenu)->Repaint(m_handler);
    LumoraState::Paint();
}

// Shared by the reading and writing pages. Relies on m_pageLines being up to date, so both call
// UpdatePageLines first. The attention flag adds the link's underline and the notice under the
// body.
void LumoraStateMessage::PaintText(const char* body, bool attention)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    CLumoraFont* font = m_handler->GetFont(TEXT_FONT);
    if (!font)
        return;
    g->SetClip(105, 115, 280, 159);
    if (attention)
        PaintUnderline();
    const bool scrolls = m_pageLines > VISIBLE_LINES;
    const int top = scrolls ? BODY_TEXT_Y - m_offset : BODY_TEXT_Y;
    // Laid out again because this text can differ from the one last measured: on the writing page
    // the caret may be hidden now. The line count also places the notice below.
    const int bodyLines = font->InitPage(body, MessageLink::TEXT_WIDTH);
    font->DrawPage(g, body, BODY_TEXT_X, top, ANCHOR_TOP_LEFT, 0);
    CLumoraFont* notice = m_handler->GetFont(ATTENTION_FONT);
    if (attention && notice && m_gl_user && m_gl_user->getAttention()) {
        notice->InitPage(m_gl_user->getAttention(), MessageLink::TEXT_WIDTH);
        // With a body of 4 lines and a line height of 20, the notice starts (4 + 3) * 20 = 140
        // pixels below the body's top.
        notice->DrawPage(g, m_gl_user->getAttention(), BODY_TEXT_X, (bodyLines + 3) * font->GetLineHeight() + top,
                         ANCHOR_TOP_LEFT, 0);
    }
    if (scrolls && sprite) {
        g->SaveClip();
        g->SetClip(105, 120, 280, 154);
        sprite->PaintFrame(g, 182, 376, 110, 0);
        g->LoadClip();
        sprite->PaintFrame(g, 98, 370, m_barPosition + 110, 0);
    }
    // The scroll bar's clip took the one saved slot: the text's clip is removed, not restored.
    g->ResetClip();
}

// Draws from the place ScrollText last stored, in the same coordinates as the text. The drawing
// colour is put back for whatever is painted next.
void LumoraStateMessage::PaintUnderline()
{
    CLumoraFont* font = m_handler->GetFont(TEXT_FONT);
    if (m_linkStart < 0 || !font)
        return;
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    const unsigned saved = g->GetColor();
    g->SetARGBColor(LINK_COLOUR);
    for (const MessageLink::Segment& s : MessageLink::Underline(m_linkPlace, font->GetLineHeight(), font->GetLineSpacing()))
        g->DrawLine(s.x1, s.y1, s.x2, s.y2);
    g->SetARGBColor(saved);
}

void LumoraStateMessage::PaintRead()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    PaintPage(STRING_EDIT_BODY);
    if (sprite)
        sprite->PaintFrame(g, 94, 0, 90, 0);
    if (CLumoraFont* font = m_handler->GetFont(TEXT_FONT)) {
        font->DrawString(g, text(m_readingSent ? STRING_TO : STRING_FROM), 98, 70, ANCHOR_RIGHT_MIDDLE);
        font->DrawString(g, CurrentSender(), INBOX_SENDER_X, 70, ANCHOR_LEFT_MIDDLE, INBOX_SENDER_RIGHT - INBOX_SENDER_X);
    }
    if (sprite)
        sprite->PaintFrame(g, 131, 0, 0, 0);
    // Has to run before PaintText, which decides from the count whether to shift the text and show
    // the scroll bar.
    UpdatePageLines();
    PaintText(ShownBody(), true);
    m_readMenu->Repaint(m_handler);
    LumoraState::Paint();
}

void LumoraStateMessage::PaintWrite()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    PaintPage(STRING_WRITE_TITLE);
    if (sprite)
        sprite->PaintFrame(g, 94, 0, 100, 0);
    CLumoraFont* font = m_handler->GetFont(TEXT_FONT);
    if (font)
        font->DrawString(g, text(STRING_TO), 98, 80, ANCHOR_RIGHT_MIDDLE);
    if (sprite)
        sprite->PaintFrame(g, 130, 0, 0, 0);
    if (font)
        font->DrawString(g, m_recipient, 105, 80, ANCHOR_LEFT_MIDDLE, 205);
    if (sprite)
        sprite->PaintFrame(g, 131, 0, 0, 0);
    // Frames 0 to 14 show the caret, 15 to 29 hide it, and so on.
    const bool caret = (m_frameCount / CARET_HALF_PERIOD) % 2 == 0;
    // The caret is added to a copy, so it never ends up in the body that is edited and sent.
    const std::string shown = std::string(m_body) + (caret ? "|" : "");
    UpdatePageLines();
    PaintText(shown.c_str(), false);
    m_writeMenu->Repaint(m_handler);
    LumoraState::Paint();
}
