#pragma once

// The signed-in player's home page: avatar, name, reputation stars, trophy
// total, friend and new-message counts, the advert, and six tiles that
// fetch what the next screen needs and push it when the reply arrives. It
// refreshes its counters quietly every minute; back signs out and leaves.

#include "client/home/MenuRefresh.h"
#include "client/screens/LumoraState.h"

struct TrophyInfo;

class LumoraStateMenu : public LumoraState
{
public:
    enum View
    {
        VIEW_IDLE = 0,
        VIEW_WAIT = 1,
        VIEW_ERROR = 2,
        VIEW_NEW_MESSAGES = 3,
        VIEW_REPUTATION = 4,
        VIEW_BIND_TROPHIES = 5
    };
    // Tile ids.
    static constexpr int ID_TROPHIES = 1024;
    static constexpr int ID_CHAT = 1025;
    static constexpr int ID_MESSAGES = 1026;
    static constexpr int ID_SWITCH = 1027;
    static constexpr int ID_PROFILE = 1028;
    static constexpr int ID_FRIENDS = 1029;
    static constexpr int ID_LEADER_BOARD = 1030;
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;

    explicit LumoraStateMenu(LumoraStateHandler* handler);
    ~LumoraStateMenu() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_MENU; }
    bool IsProcess() override { return m_view == VIEW_WAIT; }
    void PaintAvatar(lumora::CGLImage* image, int x, int y, int w, int h) override;

    // Unread messages of every kind.
    static int GetNewMsgCount();
    // A hook for an application badge; nothing shows one here.
    static void changeIconBadgeNumber(int) {}

    int GetView() const { return m_view; }
    bool IsRefreshRunning() const { return m_refresh.IsRunning(); }
    LumoraMenu* GetTileMenu() const { return m_tileMenu; }

private:
    // Where the page goes once it has signed out.
    enum Leave
    {
        LEAVE_CLIENT,
        LEAVE_FOR_SIGN_IN,
        LEAVE_FOR_LEADER_BOARD
    };

    void Wait() { m_view = VIEW_WAIT; }
    void SignOut(Leave where);
    void AskToBindTrophies();
    void BindTrophies();
    void TrophyListArrived(const char* data, int length);
    void OpenScreen(LumoraState* screen);
    void ShowError(int code);
    void PaintPage();
    void PaintCount(int count, int x, int tileId);
    void PaintDim();
    void PaintNotice();
    void PaintReputation();

    LumoraMenu* m_tileMenu;
    LumoraMenu* m_confirmMenu;
    lumora::_TouchRect m_avatarRect;
    lumora::_TouchRect m_starsRect;
    lumora::_TouchRect m_advertRect;
    int m_view;
    bool m_friendsRequested;
    bool m_profileRefresh;
    MenuRefresh m_refresh;
    TrophyInfo* m_trophies;
    int m_trophyCount;
};
