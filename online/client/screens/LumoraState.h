#pragma once

// The base of every screen of the online client. The first screen built
// creates the shared player-service components and the last one deleted
// destroys them; the screen registered last is the observer of them all.
// The base gives every screen a back and a go button, the counting of
// failed keep-alives that brings up the disconnect screen, the handling of
// chat-room invitations, the country table, the texts of the service's error
// codes, the file cache in "Lumora_Data", the waiting ring and the avatar.

#include "client/input/_TouchRect.h"
#include "client/input/_event.h"
#include "client/ui/CountryFlags.h"

#include "services/korvo/KorvoObserver.h"

class CLumoraMessageBox;
class LumoraMenu;
class LumoraStateHandler;

namespace lumora {
class CGLImage;
class KorvoChat;
class KorvoLogin;
class KorvoMessage;
class KorvoUser;
class KorvoUserFriend;
} // namespace lumora

class LumoraState : public lumora::KorvoObserver
{
public:
    // What State() returns for each kind of screen.
    enum Kind
    {
        STATE_PROFILE = 1,
        STATE_FRIENDS = 2,
        STATE_MENU = 3,
        STATE_LOGIN = 4,
        STATE_CHAT = 6,
        STATE_EDIT = 7,
        STATE_MESSAGE = 8,
        STATE_TROPHY = 9,
        STATE_CHAT_INVITATION = 10,
        STATE_DISCONNECT = 11,
        STATE_BROKEN_PACK = 12
    };
    // Ids of the base menu's buttons.
    static constexpr int ID_BACK = 0;
    static constexpr int ID_GO = 1;
    static constexpr int COUNTRY_COUNT = lumora::CountryFlags::COUNT;
    // The keep-alive request of the login component.
    static constexpr int KEEP_ALIVE_REQUEST = 16;
    // Codes of the client's own failures.
    static constexpr int CODE_TIMEOUT = 41;
    static constexpr int CODE_NETWORK_ERROR = -2;
    static constexpr int CODE_NOT_SENT = -100;
    // The title of every error message.
    static constexpr int STRING_ERROR_TITLE = 22;

    LumoraState(LumoraStateHandler* handler, bool cancelRequests);
    virtual ~LumoraState();

    // Player-service and chat results.
    void OnMenuItemClicked(int itemId) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int requestId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void OnChatConnected() override {}
    void OnChatDisconnect(int error) override;
    void OnChatRoster(const char*, const char*, const char*, int) override {}
    void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
    void OnChatSession(const char*) override {}
    void OnChatMessage(const char*, const char*) override {}
    void OnChatAddBuddy(const char*) override {}
    void OnChatRemoveBuddy(const char*) override {}
    void OnChatBuddyRequest(const char*, const char*) override {}
    void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password,
                              const char* inviterName) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* body) override;
    void OnChatRoomFound(const char*, const char*) override {}
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
    void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
    void OnChatRoomConfigResult(const char*, bool) override {}
    void OnChatRoomLost(const char* room, int why, const char* reason) override;

    // The frame's touch; the base hands it to the menu.
    virtual void HandleEvent(lumora::_event event);
    // The screen is current again after a pop with refresh.
    virtual void SwitchState() = 0;
    virtual void Paint();
    // Once per frame for the top screen: the services, then the menu.
    virtual void UpdateAnimation();
    virtual int State() = 0;
    // True while the screen waits for a reply or must not be covered.
    virtual bool IsProcess() = 0;
    // The waiting ring over the current picture.
    virtual void PaintLoading();
    // A 64 x 64 avatar, scaled to w x h when both are at least 1; a null
    // image is the download animation, an empty one the default avatar.
    virtual void PaintAvatar(lumora::CGLImage* image, int x, int y, int w, int h);
    // Cancels the pending message, user and friends requests.
    virtual void CancelRequest();

    // Makes this screen the observer of every component and the chat.
    void RegisterOnlineObject();
    // Signs the session out without waiting for the service: the sign-out
    // goes on by itself, and the shared login component is free for the
    // next sign-in. False when no session was open.
    static bool SignOutInBackground();
    void EnableGo(bool enabled);
    LumoraMenu* GetMenu() const { return m_menu; }
    CLumoraMessageBox* GetMessageBox() const { return m_messageBox; }
    LumoraStateHandler* GetHandler() const { return m_handler; }

    // Letters, digits and '_' only; the empty text passes.
    static bool CheckInput(const char* text);
    // No space in it; nothing else is checked.
    static bool CheckEmail(const char* text);
    // The code of country 1..83, or "".
    static const char* IndexToCountry(int index);
    // The 1-based index of the code; 1 ("US") for null or an unknown code.
    static int CountryToIndex(const char* code);
    // The text of a service error code in the client's language.
    static const char* GetErrorString(int code);
    // The string id GetErrorString shows for a code.
    static int ErrorStringId(int code);

    // The cache in "Lumora_Data". A name that is empty, holds '/' or '\' or
    // starts with '.' would leave the folder and is refused.
    static bool IsCacheName(const char* name);
    // The whole file into a new block (delete[]); false when it cannot be read.
    static bool LoadFileFromLocal(const char* name, char*& data, int& length);
    // "<name>.png" decoded; an empty image for a null or empty name, null
    // when the file cannot be read. The caller owns it.
    static lumora::CGLImage* LoadPicFromLocal(const char* name);
    // Replaces the file whole through a temporary; false (the old file
    // kept) when that fails, and nothing for no data.
    static bool SaveFileToLocal(const char* name, const char* data, int length);
    static bool SavePicToLocal(const char* name, const char* data, int length);
    // A picture sent as one leading character and base64 PNG, kept in the
    // cache as "<name>.png" (when the name is usable) and returned as a new
    // image, an empty one when nothing decodes. The caller owns it.
    static lumora::CGLImage* PicFromReply(const char* data, int length, const char* name);

    // The components every screen shares while any screen lives.
    static lumora::KorvoLogin* m_gl_login;
    static lumora::KorvoMessage* m_gl_message;
    static lumora::KorvoUser* m_gl_user;
    static lumora::KorvoUserFriend* m_gl_userFriend;
    static lumora::KorvoChat* m_gl_chat;
    // Consecutive keep-alive or network failures.
    static int m_iKeepFailedCount;
    // The chat server closed the connection: the account signed in elsewhere.
    static bool m_bLoginFromOtherPlace;
    // Set while a lost chat connection brings up the disconnect screen.
    static bool m_bChatLost;
    // Frames ticked since the last screen was built; drives every animation.
    static int m_frameCount;
    static int m_instanceCount;
    // The sign-in page's remember choice.
    static bool m_bAutoLogin;

    LumoraState(const LumoraState&) = delete;
    LumoraState& operator=(const LumoraState&) = delete;

protected:
    // Failures in a row that bring up the disconnect screen.
    static constexpr int DISCONNECT_FAILURES = 3;

    LumoraStateHandler* m_handler;
    LumoraMenu* m_menu;
    CLumoraMessageBox* m_messageBox;
    lumora::_TouchRect m_backRect;
    lumora::_TouchRect m_goRect;

private:
    static void CreateComponents();
    static void DeleteComponents();
};
