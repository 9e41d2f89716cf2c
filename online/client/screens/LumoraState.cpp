/*
 * Runs what the client's screens have in common. The static components live as long as
 * m_instanceCount is above zero, and building a screen makes it their observer. UpdateAnimation
 * ticks them each frame, and network errors, timeouts and a lost chat all end in OnRequestFailure,
 * which counts them towards the disconnect screen. That screen and the invitation screen are not
 * pushed here but left as pending with g_pLumoraInstance. Cached files are read and written
 * through one check of their names.
 */
#include "client/screens/LumoraState.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/chat/ChatInvitationQueue.h"
#include "client/files/LumoraDataFile.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/ScreenBasics.h"
#include "client/text/Base64.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/CountryFlags.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/LumoraClient.h"
#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "io/DurableFile.h"

#include <cstring>
#include <string>

lumora::KorvoLogin* LumoraState::m_gl_login = nullptr;
lumora::KorvoMessage* LumoraState::m_gl_message = nullptr;
lumora::KorvoUser* LumoraState::m_gl_user = nullptr;
lumora::KorvoUserFriend* LumoraState::m_gl_userFriend = nullptr;
lumora::KorvoChat* LumoraState::m_gl_chat = nullptr;
int LumoraState::m_iKeepFailedCount = 0;
bool LumoraState::m_bLoginFromOtherPlace = false;
bool LumoraState::m_bChatLost = false;
int LumoraState::m_frameCount = 0;
int LumoraState::m_instanceCount = 0;
bool LumoraState::m_bAutoLogin = false;

namespace {

// Back and go buttons: normal and pressed frames, their font and labels.
const int BACK_FRAME = 8;
const int BACK_PRESSED_FRAME = 9;
const int GO_FRAME = 10;
const int GO_PRESSED_FRAME = 11;
const int BUTTON_FONT = 3;
const int BACK_LABEL = 0;
const int GO_LABEL = 3;
const int BACK_X = 12;
const int GO_X = 406;
const int BUTTONS_Y = 251;
// Back's label stands right of the button, level with its middle: the
// button's arrow fills it, and a label inside would lie over the arrow. It
// may run this wide before it wraps.
const int BACK_TITLE_ANCHOR = ANCHOR_LEFT_MIDDLE;
const int BACK_TITLE_GAP = 4;
const int BACK_TITLE_WIDTH = 90;
const int GO_TITLE_ANCHOR = ANCHOR_BOTTOM_CENTRE;

// The waiting ring: a backdrop and a trail of three of the ring's 12 frames.
const int LOADING_BACK_FRAME = 195;
const int LOADING_RING_FRAME = 196;
const int LOADING_RING_FRAMES = 12;
const unsigned LOADING_BACK_COLOUR = 0x88F08008u;
// The alpha byte rises from 0x99 to 0xFF, so the trail fades in towards its leading frame.
const unsigned LOADING_TRAIL_COLOURS[3] = {0x99F08008u, 0xCCF08008u, 0xFFF08008u};

const int AVATAR_SIZE = 64;
const int AVATAR_LOADING_FRAME = 232;
const int AVATAR_LOADING_FRAMES = 8;
const int AVATAR_DEFAULT_FRAME = 224;

struct ErrorText
{
    int code;
    int stringId;
};
// Pairs of service code and string id, searched in order. A code without an entry, such as
// CODE_NETWORK_ERROR, gets UNKNOWN_ERROR_STRING.
const ErrorText ERROR_TEXTS[] = {{41, 137},   {46, 138},   {47, 139},   {48, 141},   {49, 142},   {54, 184},
                                 {55, 18},    {60, 144},   {62, 145},   {63, 146},   {65, 147},   {67, 176},
                                 {69, 185},   {70, 207},   {93, 217},   {97, 17},    {1000, 149}, {1001, 154},
                                 {1002, 155}, {1003, 190}, {1004, 140}, {1005, 244}};
const int UNKNOWN_ERROR_STRING = 136;

// The pictures, painted at the button's corner, and the label of the back
// or go button.
void dressButton(LumoraMenuItem* item, int frame, int pressedFrame, int titleX, int titleY, int anchor,
                 int titleWidth = 0)
{
    const lumora::_TouchRect rect = item->GetRect();
    item->SetPic(MENU_SPRITE, frame, rect.x, rect.y);
    item->SetSelPic(MENU_SPRITE, pressedFrame, rect.x, rect.y);
    item->SetFont(BUTTON_FONT, -1);
    item->SetTitlePos(titleX, titleY, anchor, titleWidth);
}

// Loading and saving both get their path here, so a name IsCacheName refuses is not made into a
// path at all.
bool cachePath(const char* name, char* path, int room)
{
    return LumoraState::IsCacheName(name) && lumora::LumoraDataFile::PathOf(name, path, room);
}

} // namespace

// Builds the back and go buttons, then joins the screen to the shared components. A null handler
// gives no sprite, so the buttons get zero sizes, but the components are still created and
// observed.
LumoraState::LumoraState(LumoraStateHandler* handler, bool cancelRequests)
    : m_handler(handler), m_menu(nullptr), m_messageBox(nullptr)
{
    CLumoraASprite* sprite = handler ? handler->GetASprite(MENU_SPRITE) : nullptr;
    const int backWidth = sprite ? sprite->GetFrameWidth(BACK_FRAME) : 0;
    const int backHeight = sprite ? sprite->GetFrameHeight(BACK_FRAME) : 0;
    const int goWidth = sprite ? sprite->GetFrameWidth(GO_FRAME) : 0;
    m_backRect = lumora::_TouchRect::Of(BACK_X, BUTTONS_Y, backWidth, backHeight);
    m_goRect = lumora::_TouchRect::Of(GO_X, BUTTONS_Y, goWidth, sprite ? sprite->GetFrameHeight(GO_FRAME) : 0);

    m_menu = new LumoraMenu(0, 0);
    m_menu->AddMenuItem(this, ID_BACK, lumora::GetString(BACK_LABEL, language()), m_backRect);
    // GetItem takes the position in the menu, not the id, so the back button has to be added first
    // and go second.
    dressButton(m_menu->GetItem(0), BACK_FRAME, BACK_PRESSED_FRAME, backWidth + BACK_TITLE_GAP, backHeight / 2,
                BACK_TITLE_ANCHOR, BACK_TITLE_WIDTH);
    m_menu->AddMenuItem(this, ID_GO, lumora::GetString(GO_LABEL, language()), m_goRect);
    dressButton(m_menu->GetItem(1), GO_FRAME, GO_PRESSED_FRAME, goWidth / 2, -3, GO_TITLE_ANCHOR);

    // The components must exist before CancelRequest and RegisterOnlineObject, which do nothing
    // without them.
    if (m_instanceCount == 0)
        CreateComponents();
    // Called from a constructor, this runs the base's CancelRequest even when a derived screen
    // overrides it.
    if (cancelRequests)
        CancelRequest();
    RegisterOnlineObject();
    ++m_instanceCount;
    // Each new screen starts the ring and avatar animations from their first frame.
    m_frameCount = 0;
}

LumoraState::~LumoraState()
{
    delete m_menu;
    delete m_messageBox;
    // The last screen to go takes the components with it, and the next one built creates new ones.
    if (--m_instanceCount == 0)
        DeleteComponents();
}

void LumoraState::CreateComponents()
{
    m_gl_login = new lumora::KorvoLogin();
    m_gl_message = new lumora::KorvoMessage();
    m_gl_user = new lumora::KorvoUser();
    m_gl_userFriend = new lumora::KorvoUserFriend();
    m_gl_chat = new lumora::KorvoChat();
}

void LumoraState::DeleteComponents()
{
    delete m_gl_message;
    delete m_gl_login;
    delete m_gl_user;
    delete m_gl_userFriend;
    m_gl_message = nullptr;
    m_gl_login = nullptr;
    m_gl_user = nullptr;
    m_gl_userFriend = nullptr;
    if (m_gl_chat) {
        // The chat is logged out while its object still exists, before the delete.
        m_gl_chat->Logout();
        delete m_gl_chat;
        m_gl_chat = nullptr;
    }
}

void LumoraState::RegisterOnlineObject()
{
    // The five components are created and deleted together, so the login pointer stands for all of
    // them.
    if (!m_gl_login)
        return;
    m_gl_login->RegisterObserver(this);
    m_gl_message->RegisterObserver(this);
    m_gl_userFriend->RegisterObserver(this);
    m_gl_user->RegisterObserver(this);
    m_gl_chat->RegisterChatObserver(this);
    m_gl_chat->RegisterChatRoomObserver(this);
}

bool LumoraState::SignOutInBackground()
{
    return m_gl_login && lumora::BackgroundSignOut::Start(*m_gl_login);
}

void LumoraState::CancelRequest()
{
    // One pointer answers for the three here too. The login component and the chat are not
    // cancelled.
    if (!m_gl_message)
        return;
    m_gl_message->Cancel();
    m_gl_user->Cancel();
    m_gl_userFriend->Cancel();
}

void LumoraState::EnableGo(bool enabled)
{
    if (LumoraMenuItem* go = m_menu->GetItemById(ID_GO))
        go->SetVisible(enabled);
}

void LumoraState::OnMenuItemClicked(int itemId)
{
    // The base acts on the back button alone; a press of go has no effect here.
    if (itemId == ID_BACK && m_handler)
        m_handler->PopLumoraState(true);
}

// A network error belongs to no request, so it passes 0 as the id. The call is virtual, as is the
// one for timeouts, so a screen that overrides OnRequestFailure receives both.
void LumoraState::OnNetworkError() { OnRequestFailure(0, CODE_NETWORK_ERROR); }

void LumoraState::OnRequestTimeout(int requestId) { OnRequestFailure(requestId, CODE_TIMEOUT); }

void LumoraState::OnRequestSuccess(int requestId, const char*, int)
{
    // Replies to other requests do not reset the count; a keep-alive must get through.
    if (requestId == KEEP_ALIVE_REQUEST)
        m_iKeepFailedCount = 0;
}

// Counts failures in a row and prepares the disconnect screen at the third.
void LumoraState::OnRequestFailure(int requestId, int code)
{
    // Once the count has reached three, further failures are ignored, so they do not make a second
    // disconnect screen.
    if (m_iKeepFailedCount >= DISCONNECT_FAILURES)
        return;
    if (State() == STATE_LOGIN)
        return;
    // Network errors count for any request, other codes for the keep-alive alone. A timeout (41)
    // of request 16 counts, while a timeout of request 5 does not.
    if (code != CODE_NETWORK_ERROR && requestId != KEEP_ALIVE_REQUEST)
        return;
    if (++m_iKeepFailedCount < DISCONNECT_FAILURES)
        return;
    if (!m_handler || !g_pLumoraInstance)
        return;
    LumoraState* top = m_handler->GetCurState();
    // An edit screen is taken off first, so the disconnect screen is built over the one below it.
    // GetCurState is asked again afterwards because the pop changes the top.
    if (top && top->State() == STATE_EDIT)
        m_handler->PopLumoraState(false);
    g_pLumoraInstance->SetPendingDisconnect(new LumoraStateDisconnect(m_handler, m_handler->GetCurState()));
}

// Brings up the disconnect screen at once instead of waiting for three failures.
void LumoraState::OnChatDisconnect(int)
{
    lumora::LumoraClient* client = m_gl_chat ? m_gl_chat->GetClient() : nullptr;
    if (client && client->streamError() == gloox::StreamErrorConflict)
        m_bLoginFromOtherPlace = true;
    // The disconnect screen made now names the chat, not the service.
    m_bChatLost = true;
    // Starting from 2, the single failure reported next makes 3. The keep-alive's id lets it pass
    // the filter although its code is 0. On the sign-in page it still has no effect beyond the
    // count of 2.
    m_iKeepFailedCount = DISCONNECT_FAILURES - 1;
    OnRequestFailure(KEEP_ALIVE_REQUEST, 0);
    m_bChatLost = false;
}

// Collects invitations in one pending screen. They are dropped while the sign-in page is on top,
// and an edit screen is closed first.
void LumoraState::OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char*,
                                       const char* inviterName)
{
    const std::string shown = ChatInvitationQueue::ShownName(room, inviter, inviterName);
    if (!m_handler || !g_pLumoraInstance)
        return;
    LumoraState* top = m_handler->GetCurState();
    if (top && top->State() == STATE_LOGIN)
        return;
    if (top && top->State() == STATE_EDIT)
        m_handler->PopLumoraState(false);
    // A further invitation that comes while the screen is pending is added to it rather than
    // getting a screen of its own.
    if (!g_pLumoraInstance->GetPendingInvitation()) {
        g_pLumoraInstance->SetPendingInvitation(new LumoraStateChatInvitation(m_handler, this));
        // Building the invitation screen made it the observer of every component. This screen
        // registers again to go on receiving the events until the other one is shown.
        RegisterOnlineObject();
    }
    g_pLumoraInstance->GetPendingInvitation()->PushInvitation(room, shown.c_str(), reason, inviter);
}

// Room events reach whichever screen is the observer, so they are passed on to the chat screen.
// Without one they are dropped. Presence and the loss of a room go the same way.
void LumoraState::OnChatRoomMessage(const char* room, const char* nick, const char* body)
{
    if (LumoraStateChat* chat = g_pLumoraInstance ? g_pLumoraInstance->GetChatState() : nullptr)
        chat->OnChatRoomMessage(room, nick, body);
}

void LumoraState::OnChatRoomPresence(const char* room, const char* nick, int presence)
{
    if (LumoraStateChat* chat = g_pLumoraInstance ? g_pLumoraInstance->GetChatState() : nullptr)
        chat->OnChatRoomPresence(room, nick, presence);
}

void LumoraState::OnChatRoomLost(const char* room, int why, const char* reason)
{
    if (LumoraStateChat* chat = g_pLumoraInstance ? g_pLumoraInstance->GetChatState() : nullptr)
        chat->OnChatRoomLost(room, why, reason);
}

void LumoraState::HandleEvent(lumora::_event event) { m_menu->HandleEvent(event); }

void LumoraState::Paint() { m_menu->Repaint(m_handler); }

void LumoraState::UpdateAnimation()
{
    if (m_gl_login) {
        m_gl_login->Update();
        m_gl_message->Update();
        m_gl_userFriend->Update();
        m_gl_user->Update();
        m_gl_chat->Update();
    }
    // Counted once per tick, so the ring and the loading avatar move on by one frame each time.
    ++m_frameCount;
    m_menu->Update();
}

void LumoraState::PaintLoading()
{
    lumora::CLumoraGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
    CLumoraASprite* sprite = m_handler ? m_handler->GetASprite(MENU_SPRITE) : nullptr;
    if (!g || !sprite)
        return;
    // The 2D drawing in progress is ended and a new one begun at 320 x 480 for the ring. It is
    // still open on return, so whatever is painted next uses that size.
    g->EndDraw2D();
    g->BeginDraw2D(320, 480);
    g->EnableTextureBlend(true);
    g->SetARGBColor(LOADING_BACK_COLOUR);
    sprite->PaintFrame(g, LOADING_BACK_FRAME, 0, 0, 0);
    for (int step = 0; step < 3; ++step) {
        g->SetARGBColor(LOADING_TRAIL_COLOURS[step]);
        // The trail wraps round the ring: at frame count 11 the steps paint frames 207, 196 and
        // 197, the last one fully opaque.
        sprite->PaintFrame(g, LOADING_RING_FRAME + (m_frameCount + step) % LOADING_RING_FRAMES, 0, 0, 0);
    }
    g->EnableTextureBlend(false);
}

void LumoraState::PaintAvatar(lumora::CGLImage* image, int x, int y, int w, int h)
{
    lumora::CLumoraGraphics* g = m_handler ? m_handler->GetGraphics() : nullptr;
    if (!g)
        return;
    // A width or height below 1 means no scaling, and the avatar is painted at its own size. A
    // width of 32 gives a factor of 0.5.
    const bool scaled = w >= 1 && h >= 1;
    if (scaled)
        g->BeginScale(static_cast<float>(w) / AVATAR_SIZE, static_cast<float>(h) / AVATAR_SIZE, x, y);
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    // Null means still loading and runs through frames 232 to 239, so a failed download has to be
    // an empty image, not null.
    if (!image) {
        if (sprite)
            sprite->PaintFrame(g, AVATAR_LOADING_FRAME + m_frameCount % AVATAR_LOADING_FRAMES, x, y, 0);
    } else if (image->IsNull()) {
        if (sprite)
            sprite->PaintFrame(g, AVATAR_DEFAULT_FRAME, x, y, 0);
    } else {
        g->DrawRegion(image, 0, 0, AVATAR_SIZE, AVATAR_SIZE, 1, x, y, 0);
    }
    if (scaled)
        g->EndScale();
}

bool LumoraState::CheckInput(const char* text)
{
    if (!text)
        return true;
    for (const char* c = text; *c; ++c) {
        const char ch = *c;
        // Plain ASCII ranges, independent of the locale: each byte of an accented letter in UTF-8
        // fails the test.
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool LumoraState::CheckEmail(const char* text) { return !text || !std::strchr(text, ' '); }

const char* LumoraState::IndexToCountry(int index) { return lumora::CountryFlags::Code(index); }

int LumoraState::CountryToIndex(const char* code)
{
    const int index = lumora::CountryFlags::Index(code);
    // Index gives 0 when it finds nothing, which is no country in the table, so callers get
    // country 1 instead.
    return index ? index : 1;
}

int LumoraState::ErrorStringId(int code)
{
    for (const ErrorText& entry : ERROR_TEXTS) {
        if (entry.code == code)
            return entry.stringId;
    }
    return UNKNOWN_ERROR_STRING;
}

const char* LumoraState::GetErrorString(int code) { return lumora::GetString(ErrorStringId(code), language()); }

bool LumoraState::IsCacheName(const char* name)
{
    // The leading dot rules out "." and ".." and also a bare ".png"; a dot further on, as in
    // "a.png", is fine.
    return name && name[0] && name[0] != '.' && !std::strchr(name, '/') && !std::strchr(name, '\\');
}

// When the file cannot be opened, data and length are left as they were, so the caller sets them
// beforehand.
bool LumoraState::LoadFileFromLocal(const char* name, char*& data, int& length)
{
    char path[lumora::LumoraDataFile::PATH_SIZE + 64];
    if (!cachePath(name, path, sizeof path))
        return false;
    const int file = lumora::KV_API_FILE_OPEN(path, "rb");
    if (file == 0)
        return false;
    length = lumora::KV_API_FILE_GET_LENGTH(file);
    // A length that cannot be found is treated as an empty file, which still succeeds.
    if (length < 0)
        length = 0;
    // The extra byte is for the '\0' and is not counted in length. An empty file gives a block of
    // one byte, which the caller must delete too.
    data = new char[length + 1];
    const int read = length > 0 ? lumora::KV_API_FILE_READ(data, 1, length, file) : 0;
    data[length] = '\0';
    lumora::KV_API_FILE_CLOSE(file);
    // A file cut short while it was read holds only what arrived.
    if (read >= 0 && read < length)
        length = read;
    return true;
}

lumora::CGLImage* LumoraState::LoadPicFromLocal(const char* name)
{
    if (!name || !name[0])
        return new lumora::CGLImage();
    char* data = nullptr;
    int length = 0;
    if (!LoadFileFromLocal((std::string(name) + ".png").c_str(), data, length))
        return nullptr;
    lumora::CGLImage* image = new lumora::CGLImage(data, length);
    // The block goes as soon as the image is built, so the image must not depend on it later.
    delete[] data;
    return image;
}

lumora::CGLImage* LumoraState::PicFromReply(const char* data, int length, const char* name)
{
    unsigned char* bytes = nullptr;
    int size = 0;
    // The leading character is skipped, so a reply of one character has nothing to decode and ends
    // as the empty image.
    if (data && length > 1)
        lumora::base64_decode(data + 1, length - 1, bytes, size);
    lumora::CGLImage* image = nullptr;
    if (bytes && size > 0) {
        image = new lumora::CGLImage(reinterpret_cast<char*>(bytes), size);
        // The result is not checked: with an unusable name or a failed write the caller still gets
        // the picture, just not a cached one.
        SavePicToLocal(name, reinterpret_cast<const char*>(bytes), size);
    } else {
        // Empty rather than null, as PaintAvatar would show null as a download still running.
        image = new lumora::CGLImage();
    }
    delete[] bytes;
    return image;
}

bool LumoraState::SaveFileToLocal(const char* name, const char* data, int length)
{
    char path[lumora::LumoraDataFile::PATH_SIZE + 64];
    if (!data || length <= 0 || !cachePath(name, path, sizeof path))
        return false;
    // Whole or not at all, as the client's other files: the next start reads
    // what is here, and a cut picture is worse than the old one.
    return vuz::io::replaceFileDurably(path, data, static_cast<size_t>(length));
}

bool LumoraState::SavePicToLocal(const char* name, const char* data, int length)
{
    // Building a std::string from null is undefined, so null is refused here. An empty name turns
    // into ".png", which IsCacheName then refuses for its leading dot.
    if (!name)
        return false;
    return SaveFileToLocal((std::string(name) + ".png").c_str(), data, length);
}
