#pragma once

// The player's trophy cabinet: one card per game of the player's game list,
// a perspective row of cards swiped sideways. Each card shows the game's
// icon, name and score, the selected trophy's name, value and description,
// and the game's trophies four to a row, owned ones with their icons, the
// others locked. Game icons load first, then the owned and the full trophy
// lists, then the owned trophies' icons.

#include "client/screens/LumoraState.h"

struct LumoraGameInfo;

class LumoraStateTrophy : public LumoraState
{
public:
    // Card spacing in pixels; positions rest on multiples of it.
    static constexpr int CARD_STEP = 120;
    static constexpr int GRID_COLUMNS = 4;
    static constexpr int GRID_CELL = 74;

    explicit LumoraStateTrophy(LumoraStateHandler* handler);
    ~LumoraStateTrophy() override;

    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_TROPHY; }
    bool IsProcess() override { return false; }

    // The game shown at a cover position: 0, 2, 4, ... one way and 1, 3, 5,
    // ... the other.
    static int GameOfPosition(int position) { return position >= 0 ? 2 * position : -2 * position - 1; }
    // Rows of four in the game's full list.
    int GetPageLines(int game) const;

    int GetGameCount() const { return m_gameCount; }
    int GetPosition() const { return m_position; }
    int GetDragOffset() const { return m_dragOffset; }
    int GetCurrentGame() const { return m_currentGame; }
    int GetGridScroll(int game) const { return m_gridScroll[game]; }
    int GetSelectedTrophy(int game) const { return m_selectedTrophy[game]; }
    // The game's record with its icon and the player's trophies, and its full list.
    const LumoraGameInfo& GetOwned(int game) const;
    const LumoraGameInfo& GetFull(int game) const;
    bool IsLoadingStopped() const { return m_phase == PHASE_STOPPED; }
    bool IsLoadingDone() const { return m_phase == PHASE_DONE; }
    // Why the lists did not come is shown over the cards until a release.
    bool IsErrorShown() const { return m_errorShown; }

    LumoraStateTrophy(const LumoraStateTrophy&) = delete;
    LumoraStateTrophy& operator=(const LumoraStateTrophy&) = delete;

private:
    enum Phase
    {
        PHASE_IDLE,
        PHASE_GAME_ICONS,
        PHASE_OWNED_LISTS,
        PHASE_FULL_LISTS,
        PHASE_TROPHY_ICONS,
        PHASE_DONE,
        PHASE_STOPPED
    };

    void LoadGameIcons();
    void LoadTrophyIcons();
    void GameIconArrived(const char* text, int length);
    void OwnedListArrived(const char* text, int length);
    void FullListArrived(const char* text, int length);
    void TrophyIconArrived(const char* text, int length);
    // The lists failed: loading stops, and the page says why.
    void ListsFailed(int code);
    // The request a network error belongs to failed, when it was the
    // loading's own (it names none).
    void LoadingRequestFailed(int code);

    void PaintCard(int game, int d, bool centre);
    void PaintCardTexts(int game, float hx, int m);
    void PaintGrid(int game, float hx, int m);
    // The thumb's y on the card for the game's grid scroll.
    int ThumbY(int game) const;
    void ClampGridScroll(int game);
    bool PressOnThumb(int x, int y) const;

    int m_startX;
    bool m_sideways;
    int m_dragOffset;
    int m_position;
    bool m_thumbHeld;
    int m_lastY;
    bool m_gridDrag;
    int* m_gridScroll;
    int m_currentGame;
    int* m_selectedTrophy;
    bool m_armed;
    LumoraGameInfo* m_owned;
    LumoraGameInfo* m_full;
    int m_listGame;
    int m_iconGame;
    int m_iconTrophy;
    bool m_iconsStarted;

    int m_gameCount;
    Phase m_phase;
    bool m_errorShown;
};
