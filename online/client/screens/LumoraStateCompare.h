#pragma once

// The trophy comparison with a friend, opened from the friend card: the
// games both players have, each with both players' figures, and the trophies
// of one such game that either player has won, marked for both. Each screen
// fetches the own game list once, so a new sign-in never sees an old list;
// the friend's list and everything common are fetched again each time. Icons come from the cache
// or the service and are cached; one that fails keeps its loading animation.

#include "client/home/FriendListScroll.h"
#include "client/screens/LumoraState.h"

struct LumoraGameInfo;
struct TrophyInfo;

namespace lumora {
class CGLImage;
}

class LumoraStateCompare : public LumoraState
{
public:
    // The friends screen's sub-states that this screen shows; the card is
    // the friends screen beneath.
    enum SubState
    {
        SUB_CARD = 2,
        SUB_WAIT = 3,
        SUB_COMMON = 6,
        SUB_DETAIL = 7,
        SUB_MESSAGE = 9
    };
    static constexpr int NAME_SIZE = 16;

    // Starts the comparison with the friend at once. The avatar is borrowed
    // from the friends screen beneath, which outlives this one; null shows the
    // download animation.
    LumoraStateCompare(LumoraStateHandler* handler, const char* friendName, int friendTrophyScore,
                       lumora::CGLImage* friendAvatar);
    ~LumoraStateCompare() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_FRIENDS; }
    bool IsProcess() override { return m_subState == SUB_WAIT; }

    bool HasOwnGames() const { return m_ownGamesKept; }
    int GetOwnGameCount() const { return m_ownGameCount; }

    int GetSubState() const { return m_subState; }
    const char* GetFriendName() const { return m_friendName; }
    int GetCommonCount() const { return m_commonCount; }
    // Common game i: its name, icon and full trophy list.
    const LumoraGameInfo* GetCommonGame(int i) const;
    // Each player's record of common game i (own list or friend's list).
    const LumoraGameInfo* GetOwnRecord(int i) const;
    const LumoraGameInfo* GetFriendRecord(int i) const;
    int GetTrophyTotal(int i) const;
    int GetShownCount(int i) const;
    int GetSelectedGame() const { return m_selectedGame; }
    const FriendListScroll& GetList(int list) const { return list == 1 ? m_gameList : m_trophyList; }
    // Whether either player has won the trophy of the selected game.
    bool IsShownTrophy(const TrophyInfo& trophy) const;

    LumoraStateCompare(const LumoraStateCompare&) = delete;
    LumoraStateCompare& operator=(const LumoraStateCompare&) = delete;

private:
    void Start();
    void Await(int requestId);
    void Wait();
    void ShowFailure(int code);
    void OwnGamesArrived();
    void FriendGamesArrived();
    void PlayerTrophiesArrived(const char* text, int length);
    void GameTrophiesArrived(const char* text, int length);
    void SortCommonGameList();
    void LoadGameIcon();
    void GameIconArrived(const char* text, int length);
    void OpenGame(int row);
    void LoadTrophyIcon();
    void TrophyIconArrived(const char* text, int length);
    void DropCommonData();
    int CommonId(int i) const { return m_commonIds[i]; }

    void HandleEventList(lumora::_event event, FriendListScroll& list, bool tappable);
    void PaintHeader();
    void PaintCompare();
    void PaintCompareDetail();
    void PaintIcon(lumora::CGLImage* icon, float scale, float loadingScale, int x, int y, int w, int h,
                   int loadingX, int loadingY);
    void PaintScrollBar(const FriendListScroll& list, int barFrame);

    char m_friendName[NAME_SIZE];
    int m_friendTrophyScore;
    lumora::CGLImage* m_friendAvatar;
    int m_subState;
    int m_previousSubState;

    LumoraGameInfo* m_ownGames;
    int m_ownGameCount;
    bool m_ownGamesKept;
    LumoraGameInfo* m_friendGames;
    int m_friendGameCount;
    int* m_commonIds;
    int m_commonCount;
    LumoraGameInfo* m_commonGames;
    int* m_trophyTotals;
    int* m_shownCounts;
    int m_loadIndex;
    int m_trophyIconIndex;
    // The trophy whose icon is on its way, or -1.
    int m_pendingTrophyId;
    // The list request whose reply the chain waits for, or 0.
    int m_awaiting;
    bool m_expectOwn;
    int m_selectedGame;

    FriendListScroll m_gameList;
    FriendListScroll m_trophyList;
};
