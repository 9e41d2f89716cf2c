#pragma once

// The trophy comparison with a friend, opened from the friend card: the
// games both players have, each with both players' figures, and the trophies
// of one such game that either player has won, marked for both. The own game
// list is fetched once and kept for later comparisons; the friend's list and
// everything common are fetched again each time.

#include "client/screens/LumoraState.h"

struct LumoraGameInfo;

namespace lumora {
class CGLImage;
}

class LumoraStateCompare : public LumoraState
{
public:
    // The friends screen's sub-states that this screen shows.
    enum SubState
    {
        SUB_WAIT = 3,
        SUB_COMMON = 6,
        SUB_DETAIL = 7,
        SUB_MESSAGE = 9
    };
    static const int NAME_SIZE = 16;

    // Starts the comparison with the friend at once. The avatar is borrowed
    // from the friends screen beneath, which outlives this one; null shows the
    // download animation.
    LumoraStateCompare(LumoraStateHandler* handler, const char* friendName, int friendTrophyScore,
                       lumora::CGLImage* friendAvatar);
    ~LumoraStateCompare() override;

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_FRIENDS; }
    bool IsProcess() override { return m_subState == SUB_WAIT; }

    int GetSubState() const { return m_subState; }
    const char* GetFriendName() const { return m_friendName; }

    LumoraStateCompare(const LumoraStateCompare&) = delete;
    LumoraStateCompare& operator=(const LumoraStateCompare&) = delete;

private:
    void Start();

    char m_friendName[NAME_SIZE];
    int m_friendTrophyScore;
    lumora::CGLImage* m_friendAvatar;
    int m_subState;
    int m_previousSubState;

    LumoraGameInfo* m_friendGames;
    int m_friendGameCount;
    int* m_commonIds;
    int m_commonCount;
    LumoraGameInfo* m_commonGames;
    int* m_trophyTotals;
    int* m_shownCounts;
    int m_loadIndex;
    int m_trophyIconIndex;
    bool m_expectOwn;
};
