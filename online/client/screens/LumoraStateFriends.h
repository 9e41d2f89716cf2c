#pragma once

// The player's friends: a list that scrolls with momentum, each row with
// the friend's picture, flag, stars, trophy score and online state; a card
// per friend from which the player deletes the friend, votes on his
// reputation, plays with him (the client hands over to the game), invites
// him to a chat room (or sends an online message when he is away), writes
// to him or compares trophies; and friends added by name. Opened with a
// 16-byte buffer it is a picker: a tap writes the friend's name there and
// pops the screen.

#include "client/home/FriendListScroll.h"
#include "client/input/_TouchRect.h"
#include "client/screens/LumoraState.h"

class LumoraMenu;

class LumoraStateFriends : public LumoraState
{
public:
    // Sub-states: the views.
    enum View
    {
        VIEW_LIST = 1,
        VIEW_DETAIL = 2,
        VIEW_WAIT = 3,
        VIEW_DELETE = 4,
        VIEW_VOTE = 5,
        VIEW_COMMON_GAMES = 6,
        VIEW_GAME_TROPHIES = 7,
        VIEW_GAME_MODE = 8,
        VIEW_MESSAGE = 9
    };
    // The screen's scrolling lists.
    enum FriendScroll
    {
        SCROLL_FRIENDS = 0,
        SCROLL_COMMON_GAMES = 1,
        SCROLL_GAME_TROPHIES = 2
    };
    // Votes.
    static constexpr int VOTE_NONE = 0;
    static constexpr int VOTE_GOOD = 5;
    static constexpr int VOTE_BAD = 1;
    // Menu ids.
    static constexpr int ID_ADD = 1280;
    static constexpr int ID_DELETE = 1536;
    static constexpr int ID_PLAY = 1537;
    static constexpr int ID_INVITE = 1538;
    static constexpr int ID_WRITE = 1539;
    static constexpr int ID_COMPARE = 1540;
    static constexpr int ID_MODE_ONE = 1541;
    static constexpr int ID_MODE_THREE = 1542;
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;
    static constexpr int ID_NO_TOO = 1794;
    // The picked name's buffer: 15 characters and the terminating zero.
    static constexpr int PICKED_NAME_SIZE = 16;
    static constexpr int NAME_SIZE = 16;
    // A name typed to add: at most this many characters.
    static constexpr int ADD_NAME_LIMIT = 15;
    // The friend in this online state is reached by chat.
    static constexpr int STATE_CHAT_ONLINE = 2;
    // A friend in this online state cannot be opened or picked.
    static constexpr int STATE_CLOSED = 4;

    // A null buffer opens the list; a buffer opens the picker.
    LumoraStateFriends(LumoraStateHandler* handler, char* picked);
    ~LumoraStateFriends() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_FRIENDS; }
    bool IsProcess() override { return m_view == VIEW_WAIT; }

    // A fresh, zeroed avatar per friend; list 0 takes the count.
    void ChangeFriendCount(int count);
    // Every avatar the cache holds.
    void LoadAllFriendAvatar();
    // Downloads the first avatar not loaded yet, if any.
    void UpdateFriendAvatar();
    // Kept: a vote by the side of the panel; nothing calls it.
    void Evaluate(int x);
    // Whether the name is a current friend's, in any letter case.
    static bool CheckExist(const char* name);

    bool IsPicker() const { return m_picked != nullptr; }
    int GetView() const { return m_view; }
    int GetPreviousView() const { return m_previousView; }
    const FriendListScroll& GetList(int list) const { return m_lists[ListIndex(list)]; }
    FriendListScroll& List(int list) { return m_lists[ListIndex(list)]; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetDetailIndex() const { return m_detailIndex; }
    // The buffer the edit screen types an added friend's name into.
    char* GetAddFriendName() { return m_addFriendName; }
    const char* GetFriendName() const { return m_friendName; }
    int GetVote() const { return m_vote; }
    bool IsVotePressed() const { return m_votePressed; }
    int GetGameMode() const { return m_gameMode; }
    int GetAvatarCount() const { return m_avatarCount; }
    // Null while the friend's picture is not loaded; an empty image for none.
    lumora::CGLImage* GetAvatar(int i) const;
    int GetAvatarDownloadIndex() const { return m_avatarIndex; }
    bool AreAllAvatarsLoaded() const { return m_allAvatarsLoaded; }
    LumoraMenu* GetListMenu() const { return m_listMenu; }
    LumoraMenu* GetDetailMenu() const { return m_detailMenu; }
    LumoraMenu* GetModeMenu() const { return m_modeMenu; }

private:
    static int ListIndex(int list) { return list >= 0 && list <= SCROLL_GAME_TROPHIES ? list : 0; }

    void BuildMenus();
    void AddButton(LumoraMenu* menu, int id, int x, int y, int w, int h, int frame, int pressedFrame, int picX,
                   int picY);
    bool HasDetailFriend() const;
    void Wait(int previous);
    void ShowMessage(int title, const char* text, int previous);
    void ShowMessageText(const char* title, const char* text);
    void RequestFriends();
    void ValidateAddFriendName();
    void FriendsArrived();
    bool FindPendingFriend();
    // Back during a wait: the request is given up, and the screen goes where
    // Back goes from the view beneath.
    void BackWhileWaiting();
    void StartPlay(int mode);
    void StartGame();
    void InviteFound();
    void WriteTo();
    void Compare();
    void OpenScreen(LumoraState* screen);
    void AvatarArrived(lumora::CGLImage* image);

    void UpdateAnimationList(int list);
    void HandleEventList(lumora::_event event, int list);
    void TapFriend(int row);
    void HandleEventDetail(lumora::_event event);
    void HandleEventDelete(lumora::_event event);
    void HandleEventEvaluate(lumora::_event event);
    void HandleEventGameMode(lumora::_event event);
    void HandleEventMessage(lumora::_event event);

    void PaintList();
    void PaintFriendRow(int i, int y);
    void PaintDetail();
    // The marker, and its text wrapped into the box (x, y, w, h), centred
    // across it from textY on with the anchor's vertical part.
    void PaintStateMarker(int state, const char* game, int markerX, int markerY, const lumora::_TouchRect& box,
                          int textY, int anchor);
    void PaintFlag(int i, int x, int y);
    void PaintDim();
    void PaintVote();
    void PaintGameMode();

    int m_view;
    int m_previousView;
    int m_selectedIndex;
    int m_detailIndex;
    // The caller's buffer, borrowed.
    char* m_picked;
    lumora::CGLImage** m_avatars;
    int m_avatarCount;
    int m_avatarIndex;
    bool m_avatarPending;
    bool m_allAvatarsLoaded;
    char m_addFriendName[NAME_SIZE];
    char m_friendName[NAME_SIZE];
    int m_vote;
    bool m_votePressed;
    bool m_playPending;
    bool m_invitePending;
    bool m_voted;
    int m_gameMode;
    FriendListScroll m_lists[3];
    LumoraMenu* m_listMenu;
    LumoraMenu* m_detailMenu;
    LumoraMenu* m_confirmMenu;
    LumoraMenu* m_modeMenu;
    lumora::_TouchRect m_reputationRect;
};
