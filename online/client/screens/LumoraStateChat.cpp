#include "client/screens/LumoraStateChat.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/chat/ChatColorPrefix.h"
#include "client/chat/RoomLossText.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/LumoraStateFriends.h"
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
#include "services/chat/RoomAddress.h"
#include "services/chat/RoomLoss.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "services/korvo/Utf8Text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

const int REQUEST_NONE = 0;

const int STRING_LEFT = 160;
const int STRING_JOINED = 172;
const int STRING_ROOM_FULL = 192;
const int STRING_LEAVE_ROOM = 199;
const int STRING_EXIT = 200;
const int STRING_ADD_FRIEND = 202;
const int STRING_WELCOME = 204;
const int STRING_COLOR_TITLE = 239;
const int STRING_NOT_DELIVERED = 246;

// The edit screen's title for a line: a fixed text, not a string id.
const char* const TYPE_TITLE = "Message";
const int TYPE_LIMIT = ChatColorPrefix::LINE_SIZE - 1;
// A friend who is online in the chat.
const int FRIEND_ONLINE = 2;

struct ChatButton
{
    int id;
    short x, y, width, height;
    int frame;
    int pressedFrame;
};
const ChatButton CHAT_BUTTONS[] = {
    {LumoraStateChat::ID_INVITE, 12, 88, 42, 44, 169, 170},   {LumoraStateChat::ID_NEW_ROOM, 12, 135, 42, 44, 171, 172},
    {LumoraStateChat::ID_LEAVE, 12, 182, 42, 44, 173, 174},   {LumoraStateChat::ID_EXIT, 12, 228, 42, 44, 175, 176},
    {LumoraStateChat::ID_COLOR, 9, 275, 46, 34, 166, 167},    {LumoraStateChat::ID_TYPE, 64, 277, 336, 30, 178, -1},
};

// The lines: font, width, where they show and the names column.
const int LINE_FONT = 9;
const int LINE_WIDTH = 283;
const int LINES_CLIP_TOP = 72;
const int LINES_CLIP_HEIGHT = 196;
const int LINES_TOP = 77;
const int LINES_STOP_Y = 270;
const int LINES_SHOW_FROM = 65;
const int LINE_TEXT_X = 85;
const int NAMES_FONT = 11;
const int NAMES_X = 396;
const int NAMES_TOP = 64;
const int NAMES_BOTTOM = 241;
const int STRANGER_FRAME = 241;

// The colour panel and its 4 x 2 cells.
const lumora::_TouchRect colorPanel()
{
    lumora::_TouchRect rect;
    rect.Set(100, 59, 283, 199);
    return rect;
}
const int CELL_X = 135;
const int CELL_Y = 132;
const int CELL_PITCH = 56;
const int CELL_SIZE = 35;

// A notice keeps its words: a name too long for the line loses whole
// characters and ends in "..".
const int NOTICE_SIZE = 512;

std::string formatted(int id, const char* value)
{
    const std::string format = text(id);
    const std::string name =
        lumora::Utf8Shortened(value ? value : "", NOTICE_SIZE - 1 - static_cast<int>(format.size()));
    std::string line(format.size() + name.size() + 1, '\0');
    const int length = std::snprintf(&line[0], line.size(), format.c_str(), name.c_str());
    line.resize(static_cast<std::size_t>(std::max(0, length)));
    return line;
}

bool inStrip(int x, int y)
{
    return y >= ChatRoomTabs::STRIP_TOP && y <= ChatRoomTabs::STRIP_BOTTOM && x >= ChatRoomTabs::STRIP_X;
}

} // namespace

LumoraStateChat::LumoraStateChat(LumoraStateHandler* handler, lumora::KorvoChatRoom* room)
    : LumoraState(handler, true), m_tabs(lumora::RoomAddress::Nick(ownName()).c_str()), m_view(VIEW_WAIT), m_input(), m_ownColor(0), m_chosenColor(0),
      m_tabPressed(false), m_cellPressed(false), m_outsidePressed(false), m_avatarPending(false),
      m_addFriendName(), m_pickedName(nullptr), m_friendsRequested(false), m_inviting(false),
      m_returnAfterList(false), m_waitBeneath(false), m_chatMenu(new LumoraMenu(0, 0)), m_confirmMenu(nullptr)
{
    // The screen draws and feeds its own menus only.
    m_menu->SetAllVisible(false);
    for (const ChatButton& b : CHAT_BUTTONS) {
        lumora::_TouchRect rect;
        rect.Set(b.x, b.y, b.width, b.height);
        m_chatMenu->AddMenuItem(this, b.id, nullptr, rect);
        LumoraMenuItem* item = m_chatMenu->GetItemById(b.id);
        item->SetPic(MENU_SPRITE, b.frame, 0, 0);
        if (b.pressedFrame >= 0)
            item->SetSelPic(MENU_SPRITE, b.pressedFrame, 0, 0);
    }
    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    // Each line is measured once, as it comes: a room's lines are never all
    // measured again.
    m_tabs.SetMeasure([this](const std::string& line) { return TextHeight(line); });
    if (room)
        m_tabs.Add(room, text(STRING_WELCOME));
    else
        ShowRoomLost(lumora::ROOM_NOT_SENT, "");
}

LumoraStateChat::~LumoraStateChat()
{
    delete m_chatMenu;
    delete m_confirmMenu;
    delete[] m_pickedName;
}

void LumoraStateChat::AddChatRoom(lumora::KorvoChatRoom* room)
{
    if (!room)
        return;
    m_tabs.Add(room, text(STRING_WELCOME));
    m_view = VIEW_WAIT;
    m_waitBeneath = false;
    UpdateMobileHeight();
    m_scroll.ToTop();
}

// Actions

void LumoraStateChat::OnMenuItemClicked(int itemId)
{
    switch (itemId) {
    case ID_YES:
        if (m_view == VIEW_CONFIRM_EXIT) {
            m_handler->PopLumoraState(true);
        } else if (m_view == VIEW_CONFIRM_LEAVE) {
            LeaveRoom();
        } else if (m_view == VIEW_CONFIRM_FRIEND && m_addFriendName[0] && m_gl_userFriend) {
            m_view = VIEW_WAIT;
            m_gl_userFriend->sendAddUserFriend(m_addFriendName, text(STRING_FRIEND_REQUEST));
            m_addFriendName[0] = '\0';
        } else {
            m_view = VIEW_CHAT;
        }
        break;
    case ID_NO:
        // A wait the question covered and that has not ended meanwhile goes on.
        m_view = m_waitBeneath ? VIEW_WAIT : VIEW_CHAT;
        m_waitBeneath = false;
        break;
    case ID_EXIT: {
        // Exit answers during a wait too: the question comes at once.
        const bool waiting = m_view == VIEW_WAIT;
        ShowMessage(STRING_NOTICE_TITLE, text(STRING_EXIT), true, VIEW_CONFIRM_EXIT);
        m_waitBeneath = waiting;
        break;
    }
    case ID_LEAVE:
        ShowMessage(STRING_NOTICE_TITLE, text(STRING_LEAVE_ROOM), true, VIEW_CONFIRM_LEAVE);
        break;
    case ID_COLOR:
        m_chosenColor = m_ownColor;
        m_cellPressed = false;
        m_outsidePressed = false;
        m_view = VIEW_COLOR;
        break;
    case ID_NEW_ROOM:
        NewRoom();
        break;
    case ID_INVITE:
        Invite();
        break;
    case ID_TYPE: {
        LumoraStateEdit* edit = new LumoraStateEdit(m_handler, TYPE_TITLE, m_input, false, TYPE_LIMIT);
        if (!m_handler->PushLumoraState(edit)) {
            delete edit;
            RegisterOnlineObject();
        }
        break;
    }
    case ID_SEND:
        SendLine();
        break;
    default:
        break;
    }
}

void LumoraStateChat::SendLine()
{
    if (!m_input[0])
        return;
    char line[ChatColorPrefix::LINE_SIZE];
    ChatColorPrefix::Write(line, sizeof line, m_ownColor, m_input);
    if (lumora::KorvoChatRoom* room = m_tabs.Current())
        room->SendChatMessage(line);
    m_input[0] = '\0';
}

void LumoraStateChat::NewRoom()
{
    if (m_tabs.IsFull()) {
        ShowMessage(STRING_ERROR_TITLE, text(STRING_TOO_MANY_ROOMS), false, VIEW_MESSAGE);
        return;
    }
    const std::string name = m_tabs.NextRoomName();
    lumora::KorvoChatRoom* room = m_gl_chat ? m_gl_chat->CreateChatRoom(name.c_str(), ownName()) : nullptr;
    if (!room) {
        ShowRoomLost(lumora::ROOM_NOT_SENT, "");
        return;
    }
    AddChatRoom(room);
    m_scroll.ToTop();
}

bool LumoraStateChat::IsInRoom(const char* jid) const
{
    const std::string prepared = lumora::RoomAddress::Bare(jid);
    return m_tabs.IsInRoom(prepared.empty() ? jid : prepared.c_str());
}

void LumoraStateChat::Invite()
{
    lumora::KorvoChatRoom* room = m_tabs.Current();
    if (room && room->GetParticipantCount() >= MAX_INVITE_PARTICIPANTS) {
        ShowMessage(STRING_ERROR_TITLE, text(STRING_ROOM_FULL), false, VIEW_MESSAGE);
        return;
    }
    if (m_gl_userFriend)
        m_gl_userFriend->sendGetUserFriends(0, 0);
    m_view = VIEW_WAIT;
    m_inviting = true;
}

void LumoraStateChat::InvitePicked()
{
    lumora::KorvoChatRoom* room = m_tabs.Current();
    if (!room || !m_pickedName || !m_pickedName[0] || !m_gl_userFriend)
        return;
    for (int i = 0; i < room->GetParticipantCount(); ++i)
        if (strcasecmp(room->GetParticipant(i)->name.c_str(), m_pickedName) == 0)
            return;
    int row = -1;
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount() && row < 0; ++i)
        if (strcasecmp(m_gl_userFriend->GetName(i), m_pickedName) == 0)
            row = i;
    const int language = row >= 0 ? getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(row)) : 0;
    const char* reason = lumora::GetString(STRING_INVITE_REASON, language);
    if (row >= 0 && m_gl_userFriend->GetState(row) == FRIEND_ONLINE) {
        char lower[NAME_SIZE];
        lumora::KorvoChat::ToLower(m_pickedName, lower, sizeof lower);
        room->Invite(lower, reason, ownName());
        return;
    }
    if (!m_gl_message)
        return;
    const std::string title = lumora::base64_text(lumora::GetString(STRING_INVITE_TITLE, language));
    const std::string body = lumora::base64_text(reason);
    m_gl_message->SendOnlineMessage(m_pickedName, ONLINE_MESSAGE_TYPE, title.c_str(), body.c_str(),
                                    static_cast<int>(body.size()));
}

void LumoraStateChat::LeaveRoom()
{
    if (m_tabs.Current() && m_avatarRoom == m_tabs.Current()->GetJid()) {
        m_avatarPending = false;
        m_avatarRoom.clear();
    }
    if (!m_tabs.LeaveCurrent()) {
        m_handler->PopLumoraState(true);
        return;
    }
    CancelRequest();
    // What the cancel dropped is asked for again.
    m_avatarPending = false;
    m_friendsRequested = m_tabs.FriendsKnown() && m_friendsRequested;
    RoomChanged();
    m_view = VIEW_CHAT;
}

void LumoraStateChat::ShowMessage(int title, const char* body, bool question, int view)
{
    m_messageBox->SetTitle(text(title));
    m_messageBox->SetText(body);
    m_messageBox->SetButtonType(question ? 1 : 0);
    m_view = view;
    m_waitBeneath = false;
}

void LumoraStateChat::EndWait()
{
    if (m_view == VIEW_WAIT)
        m_view = VIEW_CHAT;
    m_waitBeneath = false;
}

void LumoraStateChat::ShowError(int code)
{
    ShowMessage(STRING_ERROR_TITLE, GetErrorString(code), false, VIEW_MESSAGE);
    m_inviting = false;
}

void LumoraStateChat::ShowRoomLost(int why, const char* reason)
{
    ShowMessage(STRING_ERROR_TITLE, RoomLossText::Message(why, reason, language()).c_str(), false, VIEW_MESSAGE);
}

void LumoraStateChat::SwitchState()
{
    m_avatarPending = false;
    // A friend list asked for before the other screen was cancelled with it.
    if (!m_tabs.FriendsKnown())
        m_friendsRequested = false;
    SendLine();
    InvitePicked();
    delete[] m_pickedName;
    m_pickedName = nullptr;
}

// Replies

void LumoraStateChat::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    case REQUEST_ADD_FRIEND:
        if (m_gl_userFriend)
            m_gl_userFriend->sendGetUserFriends(0, 0);
        m_tabs.ForgetFriends();
        m_friendsRequested = true;
        m_returnAfterList = true;
        break;
    case REQUEST_FRIENDS:
        FriendsArrived();
        if (m_inviting) {
            m_inviting = false;
            m_pickedName = new char[NAME_SIZE]();
            EndWait();
            m_avatarPending = false;
            LumoraStateFriends* picker = new LumoraStateFriends(m_handler, m_pickedName);
            if (!m_handler->PushLumoraState(picker)) {
                delete picker;
                RegisterOnlineObject();
            }
        }
        break;
    case REQUEST_PHOTO: {
        const char* id = m_gl_user->getOtherUserAvatar();
        if (lumora::CGLImage* cached = LoadPicFromLocal(id)) {
            AvatarArrived(cached);
        } else {
            m_gl_user->sendDownloadAvatar(id);
        }
        break;
    }
    case REQUEST_DOWNLOAD_AVATAR:
        AvatarArrived(PicFromReply(data, length, m_gl_user->getOtherUserAvatar()));
        break;
    case REQUEST_ONLINE_MESSAGE:
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, data, length);
        break;
    }
}

void LumoraStateChat::OnRequestFailure(int requestId, int code)
{
    switch (requestId) {
    case REQUEST_NONE:
    case REQUEST_ADD_FRIEND:
    case REQUEST_FRIENDS:
        if (requestId == REQUEST_FRIENDS)
            m_friendsRequested = false;
        ShowError(code);
        break;
    case REQUEST_PHOTO:
    case REQUEST_DOWNLOAD_AVATAR: {
        ChatRoomInfo* info = m_tabs.InfoOf(m_avatarRoom.c_str());
        if (info && !info->avatar)
            AvatarArrived(new lumora::CGLImage());
        else
            m_avatarPending = false;
        break;
    }
    case REQUEST_ONLINE_MESSAGE:
        break;
    default:
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

void LumoraStateChat::AvatarArrived(lumora::CGLImage* image)
{
    ChatRoomInfo* info = m_tabs.InfoOf(m_avatarRoom.c_str());
    if (info) {
        delete info->avatar;
        info->avatar = image;
    } else {
        delete image;
    }
    m_avatarPending = false;
    m_avatarRoom.clear();
}

void LumoraStateChat::FriendsArrived()
{
    std::vector<std::string> names;
    for (int i = 0; m_gl_userFriend && i < m_gl_userFriend->GetFriendsCount(); ++i)
        names.push_back(m_gl_userFriend->GetName(i));
    m_tabs.SetFriends(names);
    m_friendsRequested = false;
    if (m_returnAfterList) {
        m_returnAfterList = false;
        EndWait();
    }
}

// Chat events

void LumoraStateChat::OnChatDisconnect(int error)
{
    // The player's lines the rooms never gave back may never have reached
    // them: each room says which.
    for (int i = 0; i < m_tabs.Count(); ++i) {
        lumora::KorvoChatRoom* room = m_tabs.Room(i);
        for (const std::string& line : room->UnechoedLines()) {
            int colour = 0;
            const char* words = ChatColorPrefix::Read(line.c_str(), &colour);
            m_tabs.AddSystemLine(room->GetJid(), formatted(STRING_NOT_DELIVERED, words).c_str());
        }
    }
    m_tabs.AddSystemLineToAll(text(STRING_CHAT_LOST));
    UpdateMobileHeight();
    m_scroll.ToBottom();
    LumoraState::OnChatDisconnect(error);
}

void LumoraStateChat::OnChatRoomMessage(const char* room, const char* nick, const char* body)
{
    m_tabs.AddMessage(room, nick, body);
    UpdateMobileHeight();
    m_scroll.ToBottom();
}

void LumoraStateChat::OnChatRoomPresence(const char* room, const char* nick, int presence)
{
    lumora::KorvoChatRoom* target = m_tabs.Find(room);
    if (!target)
        return;
    target->OnParticipantPresence(nick, presence);
    if (presence == 1) {
        m_tabs.AddSystemLine(room, formatted(STRING_JOINED, nick ? nick : "").c_str());
        UpdateMobileHeight();
        m_scroll.ToBottom();
        m_tabs.Joined(room, nick);
        // A join ends the wait for the room; an open panel or question stays.
        if (target == m_tabs.Current())
            EndWait();
    } else if (presence == 5) {
        m_tabs.AddSystemLine(room, formatted(STRING_LEFT, nick ? nick : "").c_str());
        UpdateMobileHeight();
        m_scroll.ToBottom();
        m_tabs.Left(room);
    }
}

void LumoraStateChat::OnChatRoomInvitationDecline(const char*, const char*, const char*) {}

void LumoraStateChat::OnChatRoomConfigResult(const char* room, bool success)
{
    if (!success) {
        OnRequestTimeout(REQUEST_NONE);
        return;
    }
    if (m_tabs.Current() && room && std::strcmp(room, m_tabs.Current()->GetJid()) == 0)
        EndWait();
}

void LumoraStateChat::OnChatRoomLost(const char* room, int why, const char* reason)
{
    if (!m_tabs.Find(room))
        return;
    // The room is left already: its tab and input line go, and whatever
    // was asked or waited for gives way to the reason.
    lumora::KorvoChatRoom* current = m_tabs.Current();
    const bool wasCurrent = current && std::strcmp(current->GetJid(), room) == 0;
    m_tabs.Remove(room);
    if (wasCurrent)
        RoomChanged();
    m_addFriendName[0] = '\0';
    ShowRoomLost(why, reason);
}

// Lines and scrolling

int LumoraStateChat::TextHeight(const std::string& line)
{
    CLumoraFont* font = m_handler->GetFont(LINE_FONT);
    return font ? font->InitPage(line.c_str(), LINE_WIDTH) * font->GetLineHeight() : 0;
}

std::vector<int> LumoraStateChat::TextHeights() const
{
    std::vector<int> heights;
    if (const ChatRoomInfo* info = m_tabs.CurrentInfo())
        for (const MsgRecord& line : info->lines)
            heights.push_back(line.height);
    return heights;
}

void LumoraStateChat::UpdateMobileHeight()
{
    const ChatRoomInfo* info = m_tabs.CurrentInfo();
    m_scroll.SetMax(info ? ChatScroll::MaxFor(info->textHeight, info->lines.size()) : 0);
}

void LumoraStateChat::RoomChanged()
{
    UpdateMobileHeight();
    m_scroll.ToBottom();
}

std::string LumoraStateChat::GetPosTalker(int y)
{
    lumora::KorvoChatRoom* room = m_tabs.Current();
    const ChatRoomInfo* info = m_tabs.CurrentInfo();
    if (!room || !info)
        return "";
    if (info->oneToOne && room->GetParticipantCount() == 2)
        return y >= NAMES_TOP && y <= 120 ? m_tabs.OtherParticipant(room) : "";
    const int k = ChatScroll::LineAt(TextHeights(), y, m_scroll.Offset());
    if (k < 0)
        return "";
    const std::string& talker = info->lines[static_cast<size_t>(k)].talker;
    if (talker == ChatRoomTabs::SYSTEM_TALKER || m_tabs.IsOwnName(talker.c_str()))
        return "";
    return talker;
}

void LumoraStateChat::UpdateAnimation()
{
    if (m_view == VIEW_CHAT)
        UpdateAnimationChat();
    else if (m_view == VIEW_WAIT)
        m_chatMenu->Update();
    else if (m_view >= VIEW_CONFIRM_EXIT && m_view <= VIEW_CONFIRM_FRIEND)
        m_confirmMenu->Update();
    LumoraState::UpdateAnimation();
    if (!m_tabs.FriendsKnown() && !m_friendsRequested && m_gl_userFriend) {
        m_gl_userFriend->sendGetUserFriends(0, 0);
        m_friendsRequested = true;
    }
}

void LumoraStateChat::UpdateAnimationChat()
{
    m_scroll.Update();
    m_chatMenu->Update();
    if (!m_avatarPending)
        FetchAvatar();
}

void LumoraStateChat::FetchAvatar()
{
    lumora::KorvoChatRoom* room = m_tabs.RoomNeedingAvatar();
    if (!room || !m_gl_user)
        return;
    m_gl_user->sendGetUserPhoto(m_tabs.OtherParticipant(room).c_str());
    m_avatarPending = true;
    m_avatarRoom = room->GetJid();
}

// Touch

void LumoraStateChat::HandleEvent(lumora::_event event)
{
    switch (m_view) {
    case VIEW_CHAT:
        HandleEventChat(event);
        break;
    case VIEW_COLOR:
        HandleEventSetColor(event);
        break;
    case VIEW_WAIT:
        // Only Exit answers while a room, the friends or a request rings.
        m_chatMenu->HandleEventFor(event, ID_EXIT);
        break;
    case VIEW_CONFIRM_EXIT:
    case VIEW_CONFIRM_LEAVE:
    case VIEW_CONFIRM_FRIEND:
        m_confirmMenu->HandleEvent(event);
        break;
    case VIEW_MESSAGE:
        if (event.type != lumora::_event::TYPE_RELEASE)
            break;
        // Without a room the screen has nothing left to show.
        if (!m_tabs.Current())
            m_handler->PopLumoraState(true);
        else
            m_view = m_tabs.Current()->IsJoinPending() ? VIEW_WAIT : VIEW_CHAT;
        break;
    default:
        break;
    }
}

void LumoraStateChat::HandleEventChat(lumora::_event event)
{
    if (m_chatMenu->HandleEvent(event))
        return;
    const int x = event.x;
    const int y = event.y;
    if (event.type == lumora::_event::TYPE_PRESS) {
        if (m_scroll.GrabThumb(x, y))
            return;
        if (inStrip(x, y)) {
            m_tabPressed = true;
        } else if (x >= NAMES_X && y >= NAMES_TOP && y <= NAMES_BOTTOM) {
            if (!PressTalker(x, y))
                m_scroll.StartDrag(y);
        } else {
            m_scroll.StartDrag(y);
        }
    } else if (event.type == lumora::_event::TYPE_HELD) {
        m_scroll.Held(y);
        if (m_tabPressed && !inStrip(x, y))
            m_tabPressed = false;
    } else if (event.type == lumora::_event::TYPE_RELEASE) {
        if (m_scroll.Release())
            return;
        if (m_tabPressed && inStrip(x, y) && m_tabs.Select(m_tabs.TabAt(x)))
            RoomChanged();
        m_tabPressed = false;
    }
}

bool LumoraStateChat::PressTalker(int, int y)
{
    const std::string talker = GetPosTalker(y);
    if (talker.empty() || m_tabs.IsFriend(talker.c_str()))
        return false;
    // The request takes 15 characters of a name.
    std::snprintf(m_addFriendName, sizeof m_addFriendName, "%s", talker.c_str());
    ShowMessage(STRING_NOTICE_TITLE, formatted(STRING_ADD_FRIEND, m_addFriendName).c_str(), true,
                VIEW_CONFIRM_FRIEND);
    return true;
}

void LumoraStateChat::HandleEventSetColor(lumora::_event event)
{
    const lumora::_TouchRect panel = colorPanel();
    lumora::_TouchPoint point = {event.x, event.y};
    const bool inside = panel.Contain(point);
    if (event.type == lumora::_event::TYPE_PRESS && !inside)
        m_outsidePressed = true;
    if (inside && (event.type == lumora::_event::TYPE_PRESS || (event.type == lumora::_event::TYPE_HELD && m_cellPressed))) {
        const int column = (event.x - CELL_X) / CELL_PITCH;
        const int row = (event.y - CELL_Y) / CELL_PITCH;
        const int cell = column + 4 * row;
        // Kept: the division truncates toward 0, so a strip left of and
        // above the grid counts as its first column and row.
        if ((event.x - CELL_X) % CELL_PITCH < CELL_SIZE && (event.y - CELL_Y) % CELL_PITCH < CELL_SIZE && cell >= 0 &&
            cell < ChatColorPrefix::COLOR_COUNT) {
            m_chosenColor = cell;
            m_cellPressed = true;
        }
    }
    if (event.type == lumora::_event::TYPE_HELD) {
        if (!inside && m_cellPressed)
            m_cellPressed = false;
        else if (inside && m_outsidePressed && !m_cellPressed)
            m_outsidePressed = false;
    }
    if (event.type == lumora::_event::TYPE_RELEASE) {
        if (m_cellPressed)
            m_ownColor = m_chosenColor;
        if (m_cellPressed || m_outsidePressed)
            m_view = VIEW_CHAT;
        m_cellPressed = false;
        m_outsidePressed = false;
    }
}

// Painting

void LumoraStateChat::Paint()
{
    if (m_view == VIEW_COLOR) {
        PaintSetColor();
        return;
    }
    PaintChat();
    switch (m_view) {
    case VIEW_WAIT:
        PaintLoading();
        break;
    case VIEW_CONFIRM_EXIT:
    case VIEW_CONFIRM_LEAVE:
    case VIEW_CONFIRM_FRIEND:
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    case VIEW_MESSAGE:
        m_messageBox->Repaint(m_handler);
        break;
    default:
        break;
    }
}

void LumoraStateChat::PaintChat()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    if (sprite)
        for (int frame : {0, 2, 181})
            sprite->PaintFrame(g, frame, 0, 0, 0);
    PaintAvatar(g_pAvatarImage, 5, 15, 50, 50);
    CLumoraFont* nameFont = m_handler->GetFont(NAMES_FONT);
    if (nameFont)
        nameFont->DrawString(g, ownName(), 60, 36, ANCHOR_TOP_LEFT, 80);
    m_chatMenu->Repaint(m_handler);

    lumora::KorvoChatRoom* room = m_tabs.Current();
    const ChatRoomInfo* info = m_tabs.CurrentInfo();
    if (room && info && info->oneToOne) {
        if (room->GetParticipantCount() == 2) {
            PaintAvatar(info->avatar, 413, 70, 52, 52);
            if (nameFont)
                nameFont->DrawString(g, m_tabs.OtherParticipant(room).c_str(), 438, 127, ANCHOR_TOP_CENTRE, 70);
        }
        if (!info->otherIsFriend && sprite)
            sprite->PaintFrame(g, STRANGER_FRAME, 395, 68, 0);
    }
    PaintLines();
    if (m_scroll.Max() > 0 && sprite) {
        sprite->PaintFrame(g, 182, 388, 75, 0);
        sprite->PaintFrame(g, 98, 382, m_scroll.ThumbY(), 0);
    }
    PaintTabs();
    if ((m_frameCount / 15) % 2 == 0 && sprite)
        sprite->PaintFrame(g, 177, 77, 281, 0);
}

void LumoraStateChat::PaintLines()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    CLumoraFont* font = m_handler->GetFont(LINE_FONT);
    CLumoraFont* nameFont = m_handler->GetFont(NAMES_FONT);
    const ChatRoomInfo* info = m_tabs.CurrentInfo();
    if (!font || !info)
        return;
    g->SaveClip();
    g->SetClip(0, LINES_CLIP_TOP, 480, LINES_CLIP_HEIGHT);
    int y = LINES_TOP - m_scroll.Offset();
    for (const MsgRecord& line : info->lines) {
        if (y > LINES_STOP_Y)
            break;
        const int h = line.height + 5;
        if (y + h >= LINES_SHOW_FROM) {
            // Only a line that shows is broken into its lines again, to be drawn.
            font->InitPage(line.text.c_str(), LINE_WIDTH);
            const bool system = line.talker == ChatRoomTabs::SYSTEM_TALKER;
            const bool own = m_tabs.IsOwnName(line.talker.c_str());
            if (!system)
                PaintMessageRect(y, h, own);
            if (!info->oneToOne && !system && !own) {
                if (nameFont)
                    nameFont->DrawString(g, line.talker.c_str(), 411, y - 7, ANCHOR_TOP_LEFT, 70);
                if (!line.isFriend && sprite)
                    sprite->PaintFrame(g, STRANGER_FRAME, 395, y - 8, 0);
            }
            font->SetFontColor(ChatColorPrefix::ColorWord(line.colour));
            font->DrawPage(g, line.text.c_str(), LINE_TEXT_X, y + h / 2, ANCHOR_LEFT_MIDDLE, 0);
            font->SetFontColor(0xffffffffu);
        }
        y += h + 5;
    }
    g->LoadClip();
}

void LumoraStateChat::PaintMessageRect(int y, int h, bool own)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!sprite)
        return;
    sprite->PaintFrame(g, own ? 285 : 286, 0, y - 2, 0);
    const int bottom = own ? 287 : 288;
    if (h < 24) {
        sprite->PaintFrame(g, bottom, 0, y - 2, 0);
        return;
    }
    for (int covered = 0; covered < h - 23; covered += 9)
        sprite->PaintFrame(g, own ? 289 : 290, 0, y - 2 + covered, 0);
    sprite->PaintFrame(g, bottom, 0, y + h - 25, 0);
}

void LumoraStateChat::PaintTabs()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    const int current = m_tabs.CurrentIndex();
    for (int i = 0; i < m_tabs.Count(); ++i) {
        float x = 0;
        float width = 0;
        m_tabs.TabSpan(i, &x, &width);
        CLumoraFont* font = m_handler->GetFont(i == current ? 1 : 10);
        const int left = static_cast<int>(x);
        const int w = static_cast<int>(width);
        if (font)
            font->DrawString(g, m_tabs.Room(i)->GetName(), left + 16 + (w - 16) / 2, 35, ANCHOR_CENTRE, w - 32);
        if (i + 1 < m_tabs.Count() && sprite)
            sprite->PaintFrame(g, 168, static_cast<int>(x + width), 19, 0);
    }
}

void LumoraStateChat::PaintSetColor()
{
    PaintChat();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g || !sprite)
        return;
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    g->EnableTextureBlend(true);
    g->SetARGBColor(0x80000000u);
    sprite->PaintFrame(g, 0, 0, 0, 0);
    g->EnableTextureBlend(false);
    sprite->PaintFrame(g, 284, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(STRING_COLOR_TITLE), 190, 83, ANCHOR_CENTRE);
    sprite->PaintFrame(g, 259, 129 + 56 * (m_chosenColor % 4), 127 + 56 * (m_chosenColor / 4), 0);
    for (int i = 0; i < ChatColorPrefix::COLOR_COUNT; ++i)
        sprite->PaintFrame(g, 260 + i, CELL_X + CELL_PITCH * (i % 4), CELL_Y + CELL_PITCH * (i / 4), 0);
}
