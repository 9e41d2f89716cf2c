#pragma once

// The chat rooms: up to eight rooms as tabs, the current room's lines as
// speech bubbles in eight colours, who comes and goes, the other player's
// picture when two are alone, a new room, leaving, inviting a friend and
// offering friendship to a stranger by a tap on the name.

#include "client/chat/ChatRoomTabs.h"
#include "client/chat/ChatScroll.h"
#include "client/screens/LumoraState.h"

#include <string>
#include <vector>

namespace lumora {
class KorvoChatRoom;
} // namespace lumora

class LumoraStateChat : public LumoraState
{
public:
    using MsgRecord = ChatRoomTabs::MsgRecord;
    using ChatRoomInfo = ChatRoomTabs::ChatRoomInfo;

    // Sub-states.
    enum View
    {
        VIEW_CHAT = 1,
        VIEW_WAIT = 2,
        VIEW_COLOR = 3,
        VIEW_CONFIRM_EXIT = 4,
        VIEW_CONFIRM_LEAVE = 5,
        VIEW_CONFIRM_FRIEND = 6,
        VIEW_MESSAGE = 7
    };
    // Menu ids.
    static constexpr int ID_SEND = 3072;
    static constexpr int ID_EXIT = 3073;
    static constexpr int ID_COLOR = 3074;
    static constexpr int ID_INVITE = 3075;
    static constexpr int ID_LEAVE = 3076;
    static constexpr int ID_NEW_ROOM = 3077;
    static constexpr int ID_TYPE = 3078;
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;
    static constexpr int INPUT_SIZE = 256;
    static constexpr int NAME_SIZE = 16;
    // Fewer than this many in the room may be invited to.
    static constexpr int MAX_INVITE_PARTICIPANTS = 20;

    LumoraStateChat(LumoraStateHandler* handler, lumora::KorvoChatRoom* room);
    ~LumoraStateChat() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void OnChatDisconnect(int error) override;
    void OnChatRoomMessage(const char* room, const char* nick, const char* body) override;
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
    void OnChatRoomInvitationDecline(const char* room, const char* invitee, const char* reason) override;
    void OnChatRoomConfigResult(const char* room, bool success) override;
    void OnChatRoomLost(const char* room, int why, const char* reason) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_CHAT; }
    bool IsProcess() override { return false; }

    // Takes the room as a new tab and makes it current.
    void AddChatRoom(lumora::KorvoChatRoom* room);
    int RoomCount() const { return m_tabs.Count(); }
    // The address as the chat writes it: an invitation's may differ in case.
    bool IsInRoom(const char* jid) const;

    int GetView() const { return m_view; }
    LumoraMenu* ChatMenu() const { return m_chatMenu; }
    const ChatRoomTabs& Tabs() const { return m_tabs; }
    const ChatScroll& Scroll() const { return m_scroll; }
    int GetOwnColor() const { return m_ownColor; }
    int GetChosenColor() const { return m_chosenColor; }
    // The text typed for the next line (the edit screen fills it).
    char* GetInputBuffer() { return m_input; }
    const char* GetAddFriendName() const { return m_addFriendName; }
    // The friend picker's buffer while it is open, else null.
    char* GetPickedName() const { return m_pickedName; }
    // The talker of a press at y in the names column; "" for none.
    std::string GetPosTalker(int y);

private:
    void SendLine();
    void NewRoom();
    void Invite();
    void InvitePicked();
    void LeaveRoom();
    void ShowMessage(int title, const char* text, bool question, int view);
    void ShowError(int code);
    // The box that tells why the player is not in a room.
    void ShowRoomLost(int why, const char* reason);
    void RoomChanged();
    void UpdateMobileHeight();
    // The pixel height of a line's text, wrapped as it shows.
    int TextHeight(const std::string& line);
    // The current room's, line by line.
    std::vector<int> TextHeights() const;
    void UpdateAnimationChat();
    void FetchAvatar();
    void AvatarArrived(lumora::CGLImage* image);
    void FriendsArrived();
    // A wait has ended: the chat view, unless a question or panel is open.
    void EndWait();
    void HandleEventChat(lumora::_event event);
    void HandleEventSetColor(lumora::_event event);
    bool PressTalker(int x, int y);
    void PaintChat();
    void PaintLines();
    void PaintTabs();
    void PaintMessageRect(int y, int h, bool own);
    void PaintSetColor();

    ChatRoomTabs m_tabs;
    ChatScroll m_scroll;
    int m_view;
    char m_input[INPUT_SIZE];
    int m_ownColor;
    int m_chosenColor;
    bool m_tabPressed;
    bool m_cellPressed;
    bool m_outsidePressed;
    bool m_avatarPending;
    std::string m_avatarRoom;
    char m_addFriendName[NAME_SIZE];
    char* m_pickedName;
    bool m_friendsRequested;
    bool m_inviting;
    bool m_returnAfterList;
    // The exit question covers a wait that has not ended: no returns to it.
    bool m_waitBeneath;
    LumoraMenu* m_chatMenu;
    LumoraMenu* m_confirmMenu;
};
