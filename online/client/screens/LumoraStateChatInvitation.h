#pragma once

// Room invitations, one card at a time over the dimmed screen beneath:
// accept joins the room in the chat screen (or opens one), decline sends
// the refusal, and an invitation to play signs out and hands the inviter's
// name to the game.

#include "client/chat/ChatInvitationQueue.h"
#include "client/screens/LumoraState.h"

#include <string>

class LumoraStateChatInvitation : public LumoraState
{
public:
    using InvitorInfo = ChatInvitationQueue::InvitorInfo;

    static constexpr int ID_ACCEPT = 1792;
    static constexpr int ID_DECLINE = 1793;
    // The game mode an accepted invitation to play starts.
    static constexpr int GAME_MODE_INVITED = 2;

    LumoraStateChatInvitation(LumoraStateHandler* handler, LumoraState* beneath);
    ~LumoraStateChatInvitation() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_CHAT_INVITATION; }
    bool IsProcess() override { return false; }

    // False when the queue is full and the invitation is dropped.
    bool PushInvitation(const char* room, const char* name, const char* reason, const char* invitor);
    void PopInvitation();
    void SetLastState(LumoraState* state) { m_lastState = state; }
    LumoraState* GetLastState() const { return m_lastState; }
    const ChatInvitationQueue& Queue() const { return m_queue; }
    bool IsNoticeShown() const { return m_noticeShown; }
    lumora::CGLImage* GetAvatar() const { return m_avatar; }
    // The card's title: the kind of invitation and how many wait.
    std::string Title() const;

private:
    void Accept();
    void AcceptGame();
    void AcceptRoom(const InvitorInfo& top);
    void Decline();
    // Removes the answered invitation and leaves when none remains.
    void Answered();
    void StartGame();
    void SetAvatar(lumora::CGLImage* image);
    void PaintCard();
    void PaintTitle();

    ChatInvitationQueue m_queue;
    LumoraState* m_lastState;
    LumoraMenu* m_cardMenu;
    lumora::CGLImage* m_avatar;
    bool m_avatarPending;
    bool m_noticeShown;
};
