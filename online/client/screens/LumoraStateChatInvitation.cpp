/*
 * Shows queued invitations one at a time as a card over the screen beneath and carries out the
 * player's answer. A button press reaches OnMenuItemClicked, which answers the entry at the top of
 * the queue; Answered then removes it and closes the card once the queue is empty. A room goes to
 * the chat screen, opened here if there is none, while an invitation to play ends in StartGame.
 * The inviter's picture loads on the side: UpdateAnimation asks for it and the request callbacks
 * fill it in.
 */
#include "client/screens/LumoraStateChatInvitation.h"

#include "client/CLumoraobject.h"
#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/graphics/ClipBox.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/korvo/KorvoUser.h"

#include <algorithm>
#include <cstdio>

namespace {

const int CARD_FRAMES[] = {102, 103};
const int AVATAR_X = 118;
const int AVATAR_Y = 93;
const int CARD_AVATAR_SIZE = 45;

const int STRING_ROOM_TITLE = 166;
const int STRING_GAME_TITLE = 189;

const int REASON_WIDTH = 254;
const int INVITER_NAME_WIDTH = 165;
// The boxes the card's texts stay in: the title in the header right of the
// avatar, the name ending where it would at its own place, the reason
// between the name and the buttons.
const int CARD_TITLE_X = 280;
// Half of 208 pixels: around x 280 the title spans 176 to 384, clear of the avatar, which ends at
// 118 + 45 = 163.
const int CARD_TITLE_HALF_WIDTH = 104;
// The fonts the title may take, largest first: it is drawn whole in the
// first it fits in, whatever the language.
const int CARD_TITLE_FONTS[] = {1, 11, 0, 2};
const int CARD_NAME_X = 204;
const int CARD_FROM_X = 170;
const int CARD_FROM_GAP = 6;
const int CARD_NAME_RIGHT = CARD_NAME_X + INVITER_NAME_WIDTH;
const int CARD_REASON_X = 240;
const int CARD_REASON_Y = 177;
const int CARD_REASON_TOP = 145;
// Two pixels above the buttons, which start at y 223.
const int CARD_REASON_BOTTOM = 221;

// One row gives a button its touch area and both its pictures, so a button that moves needs its
// rectangle and its frames changed together.
struct CardButton
{
    int id;
    short x, y, width, height;
    int frame;
    int pressedFrame;
};
const CardButton CARD_BUTTONS[] = {
    {LumoraStateChatInvitation::ID_DECLINE, 107, 223, 63, 45, 104, 105},
    {LumoraStateChatInvitation::ID_ACCEPT, 314, 223, 63, 45, 106, 107},
};

} // namespace

// The screen beneath is borrowed: it is painted, but the destructor does not delete it. The menu
// is owned.
LumoraStateChatInvitation::LumoraStateChatInvitation(LumoraStateHandler* handler, LumoraState* beneath)
    : LumoraState(handler, false), m_lastState(beneath), m_cardMenu(new LumoraMenu(0, 0)), m_avatar(nullptr),
      m_avatarPending(false), m_noticeShown(false)
{
    for (const CardButton& b : CARD_BUTTONS) {
        lumora::_TouchRect rect;
        rect.Set(b.x, b.y, b.width, b.height);
        m_cardMenu->AddMenuItem(this, b.id, nullptr, rect);
        LumoraMenuItem* item = m_cardMenu->GetItemById(b.id);
        item->SetPic(MENU_SPRITE, b.frame, 0, 0);
        item->SetSelPic(MENU_SPRITE, b.pressedFrame, 0, 0);
    }
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
}

LumoraStateChatInvitation::~LumoraStateChatInvitation()
{
    delete m_cardMenu;
    delete m_avatar;
    // The client's reference is cleared so that it does not dangle, but left alone when it already
    // names another card.
    if (g_pLumoraInstance && g_pLumoraInstance->GetPendingInvitation() == this)
        g_pLumoraInstance->SetPendingInvitation(nullptr);
}

bool LumoraStateChatInvitation::PushInvitation(const char* room, const char* name, const char* reason,
                                               const char* invitor)
{
    return m_queue.Push(room, name, reason, invitor);
}

// Does not close the card: Answered or SwitchState does that once the queue is empty. After the
// last entry the picture is left for the destructor.
void LumoraStateChatInvitation::PopInvitation()
{
    if (m_queue.IsEmpty())
        return;
    m_queue.Pop();
    // The next inviter's picture is fetched anew.
    if (!m_queue.IsEmpty()) {
        SetAvatar(nullptr);
        m_avatarPending = false;
    }
}

void LumoraStateChatInvitation::SwitchState()
{
    if (m_queue.IsEmpty())
        m_handler->PopLumoraState(true);
}

void LumoraStateChatInvitation::UpdateAnimation()
{
    const InvitorInfo* top = m_queue.Top();
    // The pending flag keeps a new request from going out every frame while one is under way, and
    // a picture already set ends the asking.
    if (top && !m_avatar && !m_avatarPending && m_gl_user) {
        m_gl_user->sendGetUserPhoto(top->name.c_str());
        m_avatarPending = true;
    }
    LumoraState::UpdateAnimation();
    m_cardMenu->Update();
}

void LumoraStateChatInvitation::HandleEvent(lumora::_event event)
{
    // The notice takes all events. The refused invitation is still at the top of the queue, so the
    // press that closes the notice also removes it.
    if (m_noticeShown) {
        if (event.type == lumora::_event::TYPE_PRESS) {
            m_noticeShown = false;
            Answered();
        }
        return;
    }
    m_cardMenu->HandleEvent(event);
}

void LumoraStateChatInvitation::OnMenuItemClicked(int itemId)
{
    // Accept and Decline use the top without a null check and rely on this test.
    if (m_queue.IsEmpty() || m_noticeShown)
        return;
    if (itemId == ID_ACCEPT)
        Accept();
    else if (itemId == ID_DECLINE)
        Decline();
}

void LumoraStateChatInvitation::Accept()
{
    const InvitorInfo top = *m_queue.Top();
    if (ChatInvitationQueue::IsGameInvitation(top.room.c_str()))
        AcceptGame();
    else
        AcceptRoom(top);
}

// StartGame reads the inviter's name from the queue, so nothing may be popped on this path before
// it.
void LumoraStateChatInvitation::AcceptGame()
{
    CancelRequest();
    // The game starts at once; the session's sign-out goes on by itself.
    SignOutInBackground();
    StartGame();
}

// With a chat screen open the room becomes a tab there and this card goes on to the next
// invitation. Without one a new chat screen is pushed, and invitations still waiting need a card
// above it.
void LumoraStateChatInvitation::AcceptRoom(const InvitorInfo& top)
{
    lumora::KorvoChat* chat = m_gl_chat;
    LumoraStateChat* chatScreen = g_pLumoraInstance ? g_pLumoraInstance->GetChatState() : nullptr;
    if (chatScreen) {
        if (chatScreen->RoomCount() >= ChatRoomTabs::MAX_ROOMS) {
            if (chat)
                chat->RejectRoomInvitation(top.room.c_str(), top.invitor.c_str(), ownName());
            m_messageBox->SetTitle(text(STRING_NOTICE_TITLE));
            m_messageBox->SetText(text(STRING_TOO_MANY_ROOMS));
            m_noticeShown = true;
            return;
        }
        // A room the player is already in is not joined again; the invitation just counts as
        // answered.
        if (!chatScreen->IsInRoom(top.room.c_str()) && chat) {
            if (lumora::KorvoChatRoom* room = chat->AcceptRoomInvitation(top.room.c_str(), ownName()))
                chatScreen->AddChatRoom(room);
        }
        Answered();
        return;
    }

    lumora::KorvoChatRoom* room = chat ? chat->AcceptRoomInvitation(top.room.c_str(), ownName()) : nullptr;
    if (!room) {
        // Without a chat connection there is nothing to join.
        Answered();
        return;
    }
    // Popped before the screens change, so that what is left decides whether another card is
    // needed: of three invitations, two move on.
    m_queue.Pop();
    LumoraStateChat* opened = new LumoraStateChat(m_handler, room);
    if (m_queue.IsEmpty()) {
        if (g_pLumoraInstance && g_pLumoraInstance->GetPendingInvitation() == this)
            g_pLumoraInstance->SetPendingInvitation(nullptr);
        if (!m_handler->PushLumoraState(opened)) {
            delete opened;
            RegisterOnlineObject();
        }
        return;
    }
    // The rest move to a new card over the new chat screen, and the client's
    // pending reference follows them there: this one stays beneath, empty,
    // until the chat screen closes.
    LumoraStateChatInvitation* next = new LumoraStateChatInvitation(m_handler, m_lastState);
    m_queue.MoveTo(next->m_queue);
    // The client's reference still names this card here, so after a refused push it is enough to
    // delete both new screens and move the queue back.
    if (!m_handler->PushLumoraState(opened)) {
        delete opened;
        next->m_queue.MoveTo(m_queue);
        delete next;
        RegisterOnlineObject();
        return;
    }
    // Built over the old screen beneath, the new card now lies over the chat screen and must paint
    // that one.
    next->SetLastState(opened);
    if (g_pLumoraInstance)
        g_pLumoraInstance->SetPendingInvitation(next);
    // With the stack full the next frame pushes it instead.
    if (m_handler->PushLumoraState(next))
        next->RegisterOnlineObject();
}

void LumoraStateChatInvitation::Decline()
{
    // The refusal needs the top's room and sender, so it goes out before Answered pops them.
    // Without a chat connection the invitation is only dropped.
    const InvitorInfo* top = m_queue.Top();
    if (m_gl_chat)
        m_gl_chat->RejectRoomInvitation(top->room.c_str(), top->invitor.c_str(), ownName());
    Answered();
}

void LumoraStateChatInvitation::Answered()
{
    PopInvitation();
    if (m_queue.IsEmpty())
        m_handler->PopLumoraState(true);
}

void LumoraStateChatInvitation::StartGame()
{
    char user[ChatInvitationQueue::USER_NAME_MAX + 1];
    const InvitorInfo* top = m_queue.Top();
    ChatInvitationQueue::UserNameOf(top ? top->name.c_str() : "", user);
    autoStartGame(GAME_MODE_INVITED, user);
    m_handler->TerminateGame();
}

void LumoraStateChatInvitation::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    // The reply names the picture. A local copy is used at once; otherwise a second request
    // fetches it, and the pending flag stays set until that one ends.
    case REQUEST_PHOTO: {
        const char* id = m_gl_user->getOtherUserAvatar();
        if (lumora::CGLImage* cached = LoadPicFromLocal(id)) {
            SetAvatar(cached);
            m_avatarPending = false;
        } else {
            m_gl_user->sendDownloadAvatar(id);
        }
        break;
    }
    case REQUEST_DOWNLOAD_AVATAR:
        SetAvatar(PicFromReply(data, length, m_gl_user->getOtherUserAvatar()));
        m_avatarPending = false;
        break;
    default:
        // Kept: a keep-alive success is ignored here too, so it does not
        // reset the failure count while this card is up.
        break;
    }
}

void LumoraStateChatInvitation::OnRequestFailure(int requestId, int code)
{
    if (requestId == REQUEST_PHOTO || requestId == REQUEST_DOWNLOAD_AVATAR) {
        // An empty image rather than null: null would make UpdateAnimation ask again in the next
        // frame.
        SetAvatar(new lumora::CGLImage());
        m_avatarPending = false;
        return;
    }
    LumoraState::OnRequestFailure(requestId, code);
}

// Takes ownership and deletes the previous picture; null clears it. The current picture must not
// be passed in again, as it would be deleted first.
void LumoraStateChatInvitation::SetAvatar(lumora::CGLImage* image)
{
    delete m_avatar;
    m_avatar = image;
}

void LumoraStateChatInvitation::Paint()
{
    if (m_lastState)
        m_lastState->Paint();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    // An empty card is never drawn: only what it covers.
    if (!g || m_queue.IsEmpty())
        return;
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    g->EnableTextureBlend(true);
    g->SetARGBColor(DIM_COLOUR);
    if (sprite)
        sprite->PaintFrame(g, DIM_FRAME, 0, 0, 0);
    g->EnableTextureBlend(false);
    if (m_noticeShown)
        m_messageBox->Repaint(m_handler);
    else
        PaintCard();
}

void LumoraStateChatInvitation::PaintTitle()
{
    const std::string whole = Title();
    const int width = 2 * CARD_TITLE_HALF_WIDTH;
    CLumoraFont* font = nullptr;
    // Fonts that are missing are skipped. When none fits, font is left at the last one found, and
    // the count and the words below are measured in that one.
    for (int index : CARD_TITLE_FONTS) {
        CLumoraFont* candidate = m_handler->GetFont(index);
        if (!candidate)
            continue;
        font = candidate;
        font->UpdateStringSizeEN(whole.c_str());
        if (font->GetStringSize() <= width)
            break;
    }
    if (!font)
        return;
    // Too long even in the smallest: the count stays whole, and the words
    // before it give way.
    const InvitorInfo* top = m_queue.Top();
    const bool game = ChatInvitationQueue::IsGameInvitation(top->room.c_str());
    const std::string count = std::to_string(m_queue.Count());
    font->UpdateStringSizeEN(count.c_str());
    const int countWidth = font->GetStringSize();
    std::string words = text(game ? STRING_GAME_TITLE : STRING_ROOM_TITLE);
    // A count 16 pixels wide leaves 208 - 16 = 192 pixels for the words.
    const std::string title = font->CutEnd(&words[0], width - countWidth) + count;
    font->DrawString(m_handler->GetGraphics(), title.c_str(), CARD_TITLE_X, 96, ANCHOR_CENTRE);
}

std::string LumoraStateChatInvitation::Title() const
{
    const InvitorInfo* top = m_queue.Top();
    if (!top)
        return "";
    char title[256];
    const bool game = ChatInvitationQueue::IsGameInvitation(top->room.c_str());
    std::snprintf(title, sizeof title, "%s%d", text(game ? STRING_GAME_TITLE : STRING_ROOM_TITLE), m_queue.Count());
    return title;
}

void LumoraStateChatInvitation::PaintCard()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    const InvitorInfo* top = m_queue.Top();
    if (sprite)
        for (int frame : CARD_FRAMES)
            sprite->PaintFrame(g, frame, 0, 0, 0);
    PaintAvatar(m_avatar, AVATAR_X, AVATAR_Y, CARD_AVATAR_SIZE, CARD_AVATAR_SIZE);

    PaintTitle();
    int nameX = CARD_NAME_X;
    if (CLumoraFont* font = m_handler->GetFont(3)) {
        font->DrawString(g, text(STRING_FROM), CARD_FROM_X, 139, ANCHOR_BOTTOM_LEFT, CARD_NAME_RIGHT - CARD_FROM_X - 40);
        // The name moves right only for a long label: one 20 pixels wide ends at 190 and the name
        // stays at 204, while 60 pixels give 170 + 60 + 6 = 236 and leave 369 - 236 = 133 for the
        // name.
        nameX = std::max(CARD_NAME_X, CARD_FROM_X + font->GetStringSize() + CARD_FROM_GAP);
    }
    if (CLumoraFont* font = m_handler->GetFont(12))
        font->DrawString(g, top->name.c_str(), nameX, 139, ANCHOR_BOTTOM_LEFT, CARD_NAME_RIGHT - nameX);
    if (CLumoraFont* font = m_handler->GetFont(6)) {
        // A line height of 20 gives 76 / 20 = 3 lines; a font taller than the box still gets one.
        const int lines = std::max(1, (CARD_REASON_BOTTOM - CARD_REASON_TOP) / font->GetLineHeight());
        lumora::ClipBox box(g, CARD_REASON_X - REASON_WIDTH / 2, CARD_REASON_TOP, REASON_WIDTH, CARD_REASON_BOTTOM - CARD_REASON_TOP);
        font->DrawPageIn(g, top->reason.c_str(), CARD_REASON_X, CARD_REASON_Y, ANCHOR_CENTRE, REASON_WIDTH, lines);
    }
    m_cardMenu->Repaint(m_handler);
}
